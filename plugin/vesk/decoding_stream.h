#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "plugin/vesk/audio_decoder.h"
#include "plugin/vesk/vesk_api.h"

namespace vesk::plugin {

// A sound read as PCM bytes (the decoding-only streams): 16-bit samples at
// the decoder's rate and channel count. Positions are bytes, aligned down to
// whole frames.
class TDecodingStream {
public:
    explicit TDecodingStream(std::unique_ptr<TAudioDecoder> decoder) : decoder_(std::move(decoder)) {}

    TVeskWaveFormat Format() const;
    std::int32_t Read(void* buffer, std::int32_t count);
    std::int32_t Size();
    std::int32_t Position();
    void SetPosition(std::int32_t bytes);
    std::int32_t LengthMs();

private:
    int BlockAlign() const { return decoder_->Channels() * 2; }

    std::mutex lock_;
    std::unique_ptr<TAudioDecoder> decoder_;
};

}  // namespace vesk::plugin
