/*
 * Implements the HTTP component's download. SetSource resolves the address, taking it from another
 * component's body for "!name", and Start builds a TDownload holding a client and a worker thread.
 * Update runs on the main thread and polls Done; Finish then joins the thread, takes the body over
 * and raises the end event. The destructor sets Abort and joins, so the thread never outlives the
 * TDownload it refers to.
 */
#include "components/kinds/vhttp.h"

#include <system_error>

#include "common/eucjp.h"
#include "common/quit.h"
#include "common/text_lines.h"
#include "components/properties/propids.h"
#include "components/registry/vbaselist.h"
#include "platform/null/null_http_client.h"

namespace vesk {

TVeskHttp::~TVeskHttp() {
    // A joinable std::thread that is destroyed calls std::terminate, and the thread also refers to
    // *download_, so it must be joined first.
    if (download_ && download_->Thread.joinable()) {
        download_->Abort.store(true);
        download_->Thread.join();
    }
}

void TVeskHttp::SetSource(const std::string& v) {
    if (download_) return;
    source_ = v;
    body_.clear();
    std::string url = v;
    if (!v.empty() && v[0] == '!') {
        const std::string name = v.substr(1);
        // Empty names and system names are not looked up. A name that is not an HTTP component
        // gives an empty address, and Start ends that download at once.
        const TVeskObject* named = Owner() && !name.empty() && !IsSystemName(name) ? Owner()->FindByName(name) : nullptr;
        const auto* from = dynamic_cast<const TVeskHttp*>(named);
        url = from ? from->Body() : std::string();
    }
    Start(url);
}

void TVeskHttp::Start(const std::string& url) {
    // The TDownload lives on the heap, so the address the thread captures by reference stays valid
    // while download_ owns it.
    download_ = std::make_unique<TDownload>();
    TDownload& d = *download_;
    d.Url = url;
    // Anything but http and https ends at once, without a thread.
    if (!platform::IsHttpAddress(url)) {
        d.Done.store(true);
        return;
    }
    if (Owner() && Owner()->HttpClientFactory()) d.Client = Owner()->HttpClientFactory()();
    // Without a factory, or when the factory yields nothing, the null client is used.
    if (!d.Client) d.Client = std::make_unique<platform::TNullHttpClient>();
    try {
        d.Thread = std::thread([&d] {
            try {
                d.Result = d.Client->Get(d.Url, d.Abort);
            } catch (...) {
                // A client does not throw; should one, the body stays as it is.
            }
            // The release store pairs with the acquire load in Update, so Result is visible once
            // Done reads true.
            d.Done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        // The std::thread constructor throws std::system_error when no thread can be started.
        d.Done.store(true);  // no thread to be had: the download fails
    }
}

void TVeskHttp::Finish() {
    // There is no thread to join when the download ended without one.
    if (download_->Thread.joinable()) download_->Thread.join();
    body_ = std::move(download_->Result.Body);
    download_.reset();
    // The event is raised only while QuitRequested reads 0.
    if (QuitRequested.load() == 0) RaiseEvent(onPlayEnd_, PR_ONPLAYEND, {}, false);
}

bool TVeskHttp::Update(std::int32_t) {
    if (download_ && download_->Done.load(std::memory_order_acquire)) Finish();
    return false;
}

std::string TVeskHttp::GetText() const {
    if (download_) return {};
    const std::vector<std::string> lines = SplitTextLines(EucJpToSjis(body_));
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text.push_back('\x01');
        text += lines[i];
    }
    return text;
}

}  // namespace vesk
