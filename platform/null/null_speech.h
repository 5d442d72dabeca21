#pragma once

#include "platform/speech.h"

namespace vesk::platform {

// The port of a machine that cannot speak: every utterance is dropped.
class TNullSpeech final : public TSpeech {
public:
    const char* Name() const override { return "null"; }
    void Say(const TUtterance&) override {}
    void Stop() override {}
};

}  // namespace vesk::platform
