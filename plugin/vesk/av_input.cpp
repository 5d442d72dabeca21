/*
 * Turns a byte source into an FFmpeg demuxer and feeds a decoder from it. Open builds a custom I/O
 * context whose read and seek callbacks go to the source, then opens the format context under
 * whitelists, probe limits, a refusal of nested opens and an interrupt callback. Open, ReadPacket
 * and SeekBefore each set a deadline that Interrupt compares with the clock, so a blocking library
 * call that overruns is aborted. OpenDecoder opens the decoder of the best stream, and FeedDecoder
 * pushes that stream's packets into it until the input runs out.
 */
#include "plugin/vesk/av_input.h"

#include <cstdio>

namespace vesk::plugin {

namespace {

// The buffer is made with av_malloc because the I/O context and the destructor release it through
// the library.
constexpr int kIoBufferSize = 32768;

// Only the containers and codecs the player's media come in are read: the
// others are code that a hostile file could reach for nothing.
constexpr const char* kFormats = "ogg,wav,asf,mpeg,mpegvideo,mp3";

// A file never makes the library open another one (playlists, references).
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    // Installed as io_open, so a demuxer that tries to open a second file gets this error instead.
    return AVERROR(EPERM);
}

}  // namespace

// A zero or negative count from the source becomes AVERROR_EOF, the end signal the library expects
// from a read callback.
int TAvInput::ReadBytes(void* opaque, std::uint8_t* buffer, int size) {
    const int n = static_cast<TAvInput*>(opaque)->source_->Read(buffer, size);
    return n > 0 ? n : AVERROR_EOF;
}

std::int64_t TAvInput::SeekBytes(void* opaque, std::int64_t offset, int whence) {
    auto& source = *static_cast<TAvInput*>(opaque)->source_;
    // AVSEEK_FORCE is only a hint and is masked off; AVSEEK_SIZE asks for the length without
    // moving.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return source.Size();
    case SEEK_SET: break;
    case SEEK_CUR: offset += source.Position(); break;
    case SEEK_END: offset += source.Size(); break;
    default: return -1;
    }
    // Offsets are made absolute first, e.g. SEEK_CUR with 100 at position 400 gives 500; a target
    // outside 0..Size is refused, not clamped.
    if (offset < 0 || offset > source.Size()) return -1;
    return source.Seek(offset);
}

int TAvInput::Interrupt(void* opaque) {
    return std::chrono::steady_clock::now() > static_cast<TAvInput*>(opaque)->deadline_ ? 1 : 0;
}

std::unique_ptr<TAvInput> TAvInput::Open(std::unique_ptr<TByteSource> source, const char* nameHint) {
    if (!source) return nullptr;
    std::unique_ptr<TAvInput> input(new TAvInput);
    input->source_ = std::move(source);
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
    if (!buffer) return nullptr;
    input->io_ = avio_alloc_context(buffer, kIoBufferSize, 0, input.get(), &ReadBytes, nullptr, &SeekBytes);
    if (!input->io_) {
        av_free(buffer);
        return nullptr;
    }
    AVFormatContext* format = avformat_alloc_context();
    if (!format) return nullptr;
    format->pb = input->io_;
    // With the custom-I/O flag set, closing the format context leaves pb open, which is why the
    // destructor frees io_ itself.
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->probesize = kProbeBytes;
    format->format_probesize = static_cast<int>(kProbeBytes);
    format->max_analyze_duration = kAnalyzeMicroseconds;
    format->interrupt_callback = {&Interrupt, input.get()};
    format->format_whitelist = av_strdup(kFormats);
    format->codec_whitelist = av_strdup(kCodecs);
    format->io_open = &RefuseNestedOpen;
    // The deadline is not renewed before stream analysis, so opening and analysis share this one
    // limit.
    input->deadline_ = std::chrono::steady_clock::now() + kOpenTimeLimit;
    // On failure avformat_open_input frees the context itself.
    if (avformat_open_input(&format, nameHint ? nameHint : "", nullptr, nullptr) < 0) return nullptr;
    // Stored only after success, since a failed open has already freed the context; a later
    // failure is cleaned up by the destructor.
    input->format_ = format;
    if (avformat_find_stream_info(format, nullptr) < 0) return nullptr;
    return input;
}

TAvInput::~TAvInput() {
    avformat_close_input(&format_);
    if (io_) {
        // Freed through io_->buffer rather than the pointer from Open, since the library may have
        // replaced the buffer.
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
}

int TAvInput::ReadPacket(AVPacket* packet) {
    deadline_ = std::chrono::steady_clock::now() + kReadTimeLimit;
    return av_read_frame(format_, packet);
}

bool TAvInput::SeekBefore(int streamIndex, std::int64_t ts) {
    deadline_ = std::chrono::steady_clock::now() + kReadTimeLimit;
    return av_seek_frame(format_, streamIndex, ts, AVSEEK_FLAG_BACKWARD) >= 0;
}

}  // namespace vesk::plugin

namespace vesk::plugin {

TAvCodecPtr OpenDecoder(AVFormatContext* format, AVMediaType type, int* streamIndex) {
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(format, type, -1, -1, &codec, 0);
    if (index < 0 || !codec) return nullptr;
    TAvCodecPtr context(avcodec_alloc_context3(codec));
    if (!context) return nullptr;
    if (avcodec_parameters_to_context(context.get(), format->streams[index]->codecpar) < 0) return nullptr;
    // Giving the decoder the stream's time base keeps the stamps of its frames in that base.
    context->pkt_timebase = format->streams[index]->time_base;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "codec_whitelist", kCodecs, 0);
    av_dict_set(&options, "threads", "1", 0);
    const int opened = avcodec_open2(context.get(), codec, &options);
    av_dict_free(&options);
    if (opened < 0) return nullptr;
    *streamIndex = index;
    return context;
}

bool FeedDecoder(TAvInput& input, AVCodecContext& codec, int streamIndex, AVPacket& packet, bool* draining) {
    if (input.ReadPacket(&packet) < 0) {
        if (*draining) return false;
        *draining = true;
        // The null packet asks the decoder to give up what it still holds; returning true lets the
        // caller collect that output, and only the next failed read returns false.
        avcodec_send_packet(&codec, nullptr);
        return true;
    }
    if (packet.stream_index == streamIndex) avcodec_send_packet(&codec, &packet);
    av_packet_unref(&packet);
    return true;
}

}  // namespace vesk::plugin
