// The HTTP client on libcurl: one easy handle per download, run to its end
// on the calling thread.
#include <curl/curl.h>

#include "platform/http_client.h"

namespace vesk::platform {

namespace {

// libcurl's process-wide state, set up before the first handle and kept
// until exit.
void EnsureCurlGlobal() {
    // This object is built on the first call and torn down with other statics at exit, so
    // curl_global_init runs once however many clients are made.
    struct TGlobal {
        TGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
        ~TGlobal() { curl_global_cleanup(); }
    };
    static TGlobal global;
}

// The transfer state is shared by WriteBody and Progress: the body being filled, its cap and the
// caller's abort flag. Capped tells a stop at the cap apart from other write errors.
struct TTransfer {
    std::string& Body;
    std::size_t MaxBody;
    const std::atomic<bool>& Abort;
    bool Capped = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<TTransfer*>(user);
    const std::size_t bytes = size * count;
    // Body never grows past MaxBody, so this cannot wrap. With MaxBody 100, 90 bytes held and 30
    // offered, 10 are kept and the transfer stops.
    const std::size_t room = t.MaxBody - t.Body.size();
    if (bytes > room) {
        // Taking less than offered ends the transfer.
        t.Body.append(data, room);
        t.Capped = true;
        return 0;
    }
    t.Body.append(data, bytes);
    return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return makes libcurl abandon the transfer with CURLE_ABORTED_BY_CALLBACK, so the
    // abort flag is seen at each progress callback.
    return static_cast<TTransfer*>(user)->Abort.load() ? 1 : 0;
}

class TCurlHttpClient final : public THttpClient {
public:
    explicit TCurlHttpClient(const THttpLimits& limits) : limits_(limits) { EnsureCurlGlobal(); }

    THttpResult Get(const std::string& url, const std::atomic<bool>& abort) override {
        THttpResult result;
        // An address that IsHttpAddress rejects is refused before any handle is made.
        if (!IsHttpAddress(url)) {
            result.Outcome = THttpOutcome::Refused;
            return result;
        }
        CURL* curl = curl_easy_init();
        // Without a handle, the result goes back as it was default-constructed.
        if (!curl) return result;
        TTransfer transfer{result.Body, limits_.MaxBody, abort};
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        // Only http and https are allowed, for the first request and for every redirect, with at
        // most five redirects.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.Total.count()));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.Connect.count()));
        // Signals belong to the main thread; time limits work without them.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // The machine itself is never reached through a proxy.
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "vesk");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        // Progress callbacks are off by default; they are turned on here so that Progress can
        // check the abort flag during the transfer.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        const CURLcode code = curl_easy_perform(curl);
        // The status is read whatever the outcome; libcurl leaves it 0 when no response arrived.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.Status);
        curl_easy_cleanup(curl);
        switch (code) {
            case CURLE_OK: result.Outcome = THttpOutcome::Done; break;
            case CURLE_WRITE_ERROR:
                // WriteBody's short return shows up as a write error. It counts as Capped only
                // when the cap caused it, and any other write error counts as Failed.
                result.Outcome = transfer.Capped ? THttpOutcome::Capped : THttpOutcome::Failed;
                break;
            case CURLE_ABORTED_BY_CALLBACK: result.Outcome = THttpOutcome::Aborted; break;
            case CURLE_OPERATION_TIMEDOUT: result.Outcome = THttpOutcome::TimedOut; break;
            case CURLE_UNSUPPORTED_PROTOCOL: result.Outcome = THttpOutcome::Refused; break;
            default: result.Outcome = THttpOutcome::Failed; break;
        }
        return result;
    }

private:
    THttpLimits limits_;
};

}  // namespace

std::unique_ptr<THttpClient> OpenHttpClient(const THttpLimits& limits) {
    return std::make_unique<TCurlHttpClient>(limits);
}

}  // namespace vesk::platform
