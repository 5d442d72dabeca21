#pragma once

#include "platform/http_client.h"

namespace vesk::platform {

// The client without a network: every address is refused or fails at once,
// with an empty body.
class TNullHttpClient final : public THttpClient {
public:
    THttpResult Get(const std::string& url, const std::atomic<bool>&) override {
        THttpResult r;
        r.Outcome = IsHttpAddress(url) ? THttpOutcome::Failed : THttpOutcome::Refused;
        return r;
    }
};

}  // namespace vesk::platform
