#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/stream.h"
#include "platform/speech.h"

namespace vesk::platform {

// The speech port of a scripted run: it says nothing and writes each
// utterance's text (UTF-8) as a line of the stream, in order, so a test
// reads what the player would have said. A failed write stops the text and
// leaves its reason in WriteError; the utterances are kept all the same.
class TRecordingSpeech final : public TSpeech {
public:
    explicit TRecordingSpeech(std::unique_ptr<TStream> text) : text_(std::move(text)) {}

    const char* Name() const override { return "record"; }
    void Say(const TUtterance& utterance) override;
    void Stop() override {}

    const std::vector<TUtterance>& Said() const { return said_; }
    const std::string& WriteError() const { return writeError_; }

private:
    std::unique_ptr<TStream> text_;
    std::vector<TUtterance> said_;
    std::string writeError_;
};

}  // namespace vesk::platform
