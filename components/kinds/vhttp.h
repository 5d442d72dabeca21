#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "components/kinds/kinds.h"
#include "components/objects/vcomponent.h"
#include "platform/http_client.h"

namespace vesk {

// The HTTP download (kind HTTP): setting PR_SOURCE fetches an address into
// memory on a thread of its own; when the download has ended, the next
// update pass queues PR_ONPLAYEND (code 43) and PR_TEXT reads the body.
//
// Only http:// and https:// addresses are fetched; any other ends the
// download at once with an empty body, and still notifies. The registry's
// client factory sets the limits: by default a body is cut at 16 MiB and a
// download ends after 30 s in all or 10 s without a connection, keeping
// what arrived until then. Every failure gives an empty or partial body,
// never an error.
//
// The download thread writes only its own result; the component takes the
// result over on the main thread once the thread has ended, so the body is
// never read while it is written. Destroying the component stops a running
// download and waits for its thread (about a second at most).
class TVeskHttp : public TVeskComponent {
public:
    using TVeskComponent::TVeskComponent;
    ~TVeskHttp() override;
    std::uint8_t CompoType() const override { return LT_HTTP; }

    // Ignored while a download runs. Otherwise the body is emptied and a
    // download starts: of the value, or for "!name" of the address held as
    // body by the HTTP component of that name.
    std::string GetSource() const override { return source_; }
    void SetSource(const std::string& v) override;
    // The body read as EUC-JP, in Shift-JIS, its lines joined by the byte
    // 0x01; empty while a download runs.
    std::string GetText() const override;
    std::string GetOnPlayEnd() const override { return onPlayEnd_; }
    void SetOnPlayEnd(const std::string& v) override { onPlayEnd_ = v; }

    // Whether a download has started and its end has not been taken over.
    bool Downloading() const { return download_ != nullptr; }
    // The received body as it came; empty while a download runs.
    const std::string& Body() const { return body_; }

    bool Update(std::int32_t elapsedMs) override;

private:
    struct TDownload {
        std::unique_ptr<platform::THttpClient> Client;
        std::string Url;
        platform::THttpResult Result;  // written by the thread alone until Done
        std::atomic<bool> Done{false};
        std::atomic<bool> Abort{false};
        std::thread Thread;
    };
    void Start(const std::string& url);
    void Finish();

    std::string source_, onPlayEnd_;
    std::string body_;
    std::unique_ptr<TDownload> download_;
};

}  // namespace vesk
