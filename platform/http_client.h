#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

// HTTP downloads for the engine: a GET of one address into memory.
namespace vesk::platform {

// What one download may take. A body larger than MaxBody is cut at MaxBody
// bytes; a download that has not finished after Total (or has not connected
// after Connect) ends with what arrived so far.
struct THttpLimits {
    std::size_t MaxBody = 16u << 20;                // 16 MiB
    std::chrono::milliseconds Total{30000};         // 30 s for the whole download
    std::chrono::milliseconds Connect{10000};       // 10 s to connect
};

// How a download ended.
enum class THttpOutcome {
    Done,       // the server answered; Body holds its body (whatever the status)
    Refused,    // not an http:// or https:// address: nothing was sent
    Failed,     // no connection, a broken transfer or an unusable answer
    TimedOut,   // the time limit ended it
    Capped,     // the body reached MaxBody and was cut there
    Aborted,    // the caller asked it to stop
};

struct THttpResult {
    THttpOutcome Outcome = THttpOutcome::Failed;
    long Status = 0;    // the HTTP status of the last answer; 0 without one
    std::string Body;   // what arrived, at most MaxBody bytes
};

// Whether the address is one a client may fetch: it begins with "http://"
// or "https://" (the scheme in any letter case).
bool IsHttpAddress(const std::string& url);

// One client. Get blocks the calling thread until the download ends; it
// never throws. Redirects are followed (at most 5, to http and https only).
// abort is polled during the transfer: once it is true the download stops
// soon after with THttpOutcome::Aborted. A client serves one Get at a time.
class THttpClient {
public:
    virtual ~THttpClient() = default;
    virtual THttpResult Get(const std::string& url, const std::atomic<bool>& abort) = 0;
};

// The system's client (libcurl) with these limits.
std::unique_ptr<THttpClient> OpenHttpClient(const THttpLimits& limits = {});

}  // namespace vesk::platform
