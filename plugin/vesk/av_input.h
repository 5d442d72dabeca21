#pragma once

#include <chrono>
#include <memory>

#include "plugin/vesk/byte_source.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace vesk::plugin {

// Limits that keep a damaged or hostile file from costing more than a
// sound or film can: how much is read to tell the format, the largest single
// allocation FFmpeg may make, and how long one open or one read may take.
inline constexpr std::int64_t kProbeBytes = 1 << 20;
inline constexpr std::int64_t kAnalyzeMicroseconds = 5'000'000;
inline constexpr std::size_t kMaxAllocation = 64u << 20;
inline constexpr std::chrono::milliseconds kOpenTimeLimit{5000};
inline constexpr std::chrono::milliseconds kReadTimeLimit{2000};
// The packets one read may go through without a decoded sample or picture
// before the stream counts as ended.
inline constexpr int kMaxBarrenPackets = 4096;

// The decoders the library opens; others are refused.
inline constexpr const char* kCodecs =
    "vorbis,pcm_s16le,pcm_u8,pcm_s24le,pcm_s32le,pcm_f32le,pcm_alaw,pcm_mulaw,adpcm_ms,adpcm_ima_wav,"
    "wmav1,wmav2,wmapro,wmavoice,mp1,mp2,mp3,mp1float,mp2float,mp3float,"
    "wmv1,wmv2,wmv3,vc1,msmpeg4v1,msmpeg4v2,msmpeg4,mpeg1video,mpeg2video,mpeg4";

// A demuxer reading a byte source: the source, the FFmpeg I/O context over
// it and the opened format context, freed together.
class TAvInput {
public:
    // Opens source as a media file; nameHint (may be null) helps to tell the
    // format. nullptr when FFmpeg cannot read it.
    static std::unique_ptr<TAvInput> Open(std::unique_ptr<TByteSource> source, const char* nameHint);
    ~TAvInput();

    AVFormatContext* Format() const { return format_; }
    // av_read_frame under the read time limit; negative at the end or on
    // an error.
    int ReadPacket(AVPacket* packet);
    // Seeks the stream to the key point at or before ts (its time base).
    bool SeekBefore(int streamIndex, std::int64_t ts);

    TAvInput(const TAvInput&) = delete;
    TAvInput& operator=(const TAvInput&) = delete;

private:
    TAvInput() = default;
    static int ReadBytes(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t SeekBytes(void* opaque, std::int64_t offset, int whence);
    static int Interrupt(void* opaque);

    std::unique_ptr<TByteSource> source_;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    std::chrono::steady_clock::time_point deadline_;
};

// Frees FFmpeg objects with their own free functions.
struct TAvFrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct TAvPacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using TAvFramePtr = std::unique_ptr<AVFrame, TAvFrameFree>;
using TAvPacketPtr = std::unique_ptr<AVPacket, TAvPacketFree>;

}  // namespace vesk::plugin

namespace vesk::plugin {

struct TAvCodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using TAvCodecPtr = std::unique_ptr<AVCodecContext, TAvCodecFree>;

// The stamp of a stream's first decoded sample or picture. A negative start
// marks priming samples that the decoder drops itself, so output starts at 0.
inline std::int64_t StartOf(const AVStream& stream) {
    return stream.start_time != AV_NOPTS_VALUE && stream.start_time > 0 ? stream.start_time : 0;
}

// Opens the decoder of the input's best stream of type, one of the allowed
// codecs, single-threaded; *streamIndex receives the stream. nullptr when
// there is none.
TAvCodecPtr OpenDecoder(AVFormatContext* format, AVMediaType type, int* streamIndex);

// Gives the decoder the next packet of its stream (other streams' packets
// are passed over), or at the end of the input the signal to drain, once
// (*draining remembers it). False when there is nothing left to give.
bool FeedDecoder(TAvInput& input, AVCodecContext& codec, int streamIndex, AVPacket& packet, bool* draining);

}  // namespace vesk::plugin
