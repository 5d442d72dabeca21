/*
 * Serves a TAudioDecoder as a PCM byte stream: sizes and positions are frame counts times the
 * block alignment (channels times two bytes), and every call but Format holds the lock, so one
 * decoder is never used by two threads at once.
 */
#include "plugin/vesk/decoding_stream.h"

#include <algorithm>
#include <limits>

namespace vesk::plugin {

namespace {

std::int32_t ToInt32(std::int64_t v) {
    // Clamps to 0..INT32_MAX, so a very long sound reports the largest size instead of wrapping
    // negative.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

TVeskWaveFormat TDecodingStream::Format() const {
    TVeskWaveFormat f{};
    f.formatTag = 1;
    f.channels = static_cast<std::uint16_t>(decoder_->Channels());
    f.samplesPerSec = static_cast<std::uint32_t>(decoder_->Rate());
    f.blockAlign = static_cast<std::uint16_t>(BlockAlign());
    f.avgBytesPerSec = f.samplesPerSec * f.blockAlign;
    f.bitsPerSample = 16;
    f.extraSize = 0;
    return f;
}

std::int32_t TDecodingStream::Read(void* buffer, std::int32_t count) {
    if (!buffer || count <= 0) return 0;
    std::lock_guard<std::mutex> guard(lock_);
    // Reads stop at the stated size, so the size and the bytes read agree.
    const std::int64_t left = std::max<std::int64_t>(0, decoder_->Length() - decoder_->Position());
    // With stereo (block align 4) a count of 1001 asks for 250 frames, so a trailing part frame is
    // never filled.
    const std::int64_t frames = std::min<std::int64_t>(count / BlockAlign(), left);
    return ToInt32(decoder_->Read(static_cast<std::int16_t*>(buffer), frames) * BlockAlign());
}

std::int32_t TDecodingStream::Size() {
    std::lock_guard<std::mutex> guard(lock_);
    return ToInt32(decoder_->Length() * BlockAlign());
}

std::int32_t TDecodingStream::Position() {
    std::lock_guard<std::mutex> guard(lock_);
    return ToInt32(decoder_->Position() * BlockAlign());
}

void TDecodingStream::SetPosition(std::int32_t bytes) {
    std::lock_guard<std::mutex> guard(lock_);
    // Bytes round down to a whole frame: 1003 bytes in stereo seek to frame 250.
    decoder_->Seek(std::max(bytes, 0) / BlockAlign());
}

std::int32_t TDecodingStream::LengthMs() {
    std::lock_guard<std::mutex> guard(lock_);
    // 88200 frames at 44100 give 2000 ms; an unknown length of 0 gives 0.
    return ToInt32(decoder_->Length() * 1000 / decoder_->Rate());
}

}  // namespace vesk::plugin
