#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "plugin/vesk/av_input.h"

struct SwrContext;

namespace vesk::plugin {

// The sound of a media file decoded to interleaved signed 16-bit samples at
// one rate and channel count. Positions count frames (one sample of every
// channel) of that output from the start of the sound.
class TAudioDecoder {
public:
    // rate 0 keeps the source's rate when it is 44100 or 22050 (else 44100);
    // channels 0 keeps mono or stereo as the source has it (more become
    // stereo). nullptr when the file has no sound that can be decoded.
    static std::unique_ptr<TAudioDecoder> Open(std::unique_ptr<TAvInput> input, int rate, int channels);
    ~TAudioDecoder();

    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    // The length in frames as the file states it, or as far as it could be
    // decoded when it ended early; 0 when unknown.
    std::int64_t Length() const { return length_; }
    std::int64_t Position() const { return position_; }
    bool Ended() const { return ended_ && pendingAt_ >= pending_.size(); }

    // Decodes up to frames frames into out; fewer only at the end of the
    // sound (or where a damaged file stops).
    std::int64_t Read(std::int16_t* out, std::int64_t frames);
    // Moves to frame (clamped at 0), exactly: the decoder starts at the key
    // point before it and drops what lies before the frame.
    void Seek(std::int64_t frame);

    TAudioDecoder(const TAudioDecoder&) = delete;
    TAudioDecoder& operator=(const TAudioDecoder&) = delete;

private:
    TAudioDecoder() = default;
    bool DecodeMore();
    bool Convert(const AVFrame& frame);
    void Restart();

    std::unique_ptr<TAvInput> input_;
    TAvCodecPtr codec_;
    SwrContext* swr_ = nullptr;
    int swrRate_ = 0, swrFormat_ = -1, swrChannels_ = 0;
    TAvFramePtr frame_;
    TAvPacketPtr packet_;
    int stream_ = -1;
    int rate_ = 0, channels_ = 0;
    std::int64_t length_ = 0;
    // Frames delivered by Read so far (the next frame Read gives).
    std::int64_t position_ = 0;
    // The output frame that the next decoded sample stands for, and the
    // frame before which decoded samples are dropped after a seek.
    std::int64_t decodedTo_ = 0;
    std::int64_t dropBefore_ = 0;
    bool timeFromNextFrame_ = false;
    // The counted place of the frames decoded in order, by their stamps.
    std::map<std::int64_t, std::int64_t> trueFrameOf_;
    bool draining_ = false;
    bool ended_ = false;
    std::vector<std::int16_t> pending_;
    std::size_t pendingAt_ = 0;
};

}  // namespace vesk::plugin
