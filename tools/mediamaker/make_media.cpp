/*
 * Makes test sound and film files in memory with FFmpeg's libavcodec and libavformat. Each output
 * stream is a TTrack: its setup lambda configures the encoder and its produce lambda fills frames
 * one by one. Encode opens every encoder, writes the header, encodes each track to its end in
 * turn, writes the trailer and returns the file's bytes. ToneTrack builds a sine-wave track that
 * keeps its position in shared state, and MakeWmv adds a video track filled by PaintFrame or by a
 * flat grey level. The public Make functions choose the muxer, encoder and sample format.
 */
#include "tools/mediamaker/make_media.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace vesk::maker {

namespace {

// Any negative FFmpeg result becomes a runtime_error naming the step. The error code itself is not
// kept in the message.
void Check(int result, const char* what) {
    if (result < 0) throw std::runtime_error(std::string("making media: ") + what);
}

// One stream of a file being made: its encoder, the encoder's settings,
// and produce, which fills an allocated frame and returns false when there
// are no more.
struct TTrack {
    const char* encoder;
    std::function<void(AVCodecContext&)> setup;
    std::function<bool(AVFrame&, std::int64_t index, const AVCodecContext&)> produce;
};

// Encodes every track's frames into one file of muxer, in memory.
std::vector<std::uint8_t> Encode(const char* muxer, const std::vector<TTrack>& tracks) {
    AVFormatContext* format = nullptr;
    Check(avformat_alloc_output_context2(&format, nullptr, muxer, nullptr), "muxer");
    std::vector<AVCodecContext*> contexts;
    std::vector<AVStream*> streams;
    for (const TTrack& track : tracks) {
        const AVCodec* codec = avcodec_find_encoder_by_name(track.encoder);
        if (!codec) throw std::runtime_error(std::string("no encoder ") + track.encoder);
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        track.setup(*ctx);
        // Muxers with global headers need the encoder's extradata, and this flag must be set
        // before avcodec_open2 for the encoder to produce it.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ctx->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
        Check(avcodec_open2(ctx, codec, nullptr), "encoder");
        AVStream* stream = avformat_new_stream(format, nullptr);
        Check(avcodec_parameters_from_context(stream->codecpar, ctx), "parameters");
        // The stream starts with the encoder's time base. avformat_write_header may change it,
        // which is why drain rescales every packet's timestamps.
        stream->time_base = ctx->time_base;
        contexts.push_back(ctx);
        streams.push_back(stream);
    }
    // Some muxers (ASF) write a broken file to an output they cannot seek
    // back in, so the file is written to disk and read back.
    static std::atomic<int> serial{0};
    // The process id and the atomic serial keep temporary names distinct between processes and
    // between concurrent calls.
    const auto path = (std::filesystem::temp_directory_path() /
                       ("vesk-media-" + std::to_string(::getpid()) + "-" + std::to_string(serial++)))
                          .string();
    Check(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), "output file");
    Check(avformat_write_header(format, nullptr), "header");

    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Tracks are encoded one after another, not side by side. av_interleaved_write_frame buffers
    // the packets and orders them by timestamp across streams.
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        AVCodecContext* ctx = contexts[t];
        auto drain = [&] {
            // Takes every packet the encoder has ready, converts its timestamps from the encoder's
            // time base to the stream's, and writes it.
            while (avcodec_receive_packet(ctx, packet) == 0) {
                av_packet_rescale_ts(packet, ctx->time_base, streams[t]->time_base);
                packet->stream_index = streams[t]->index;
                Check(av_interleaved_write_frame(format, packet), "write");
            }
        };
        for (std::int64_t i = 0;; ++i) {
            // The one frame is reused, so unref releases the previous buffers before produce
            // allocates new ones.
            av_frame_unref(frame);
            if (!tracks[t].produce(*frame, i, *ctx)) break;
            Check(avcodec_send_frame(ctx, frame), "encode");
            drain();
        }
        // A null frame flushes the encoder, and the drain that follows writes the packets it was
        // still holding.
        avcodec_send_frame(ctx, nullptr);
        drain();
    }
    Check(av_write_trailer(format), "trailer");
    // The output is closed before being read back, so all buffered bytes are in the file. The file
    // is removed once its bytes are in out.
    avio_closep(&format->pb);
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> out((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    av_frame_free(&frame);
    av_packet_free(&packet);
    for (AVCodecContext* ctx : contexts) avcodec_free_context(&ctx);
    avformat_free_context(format);
    return out;
}

// Sample n is amplitude·sin(2π·frequency·n/rate). With the defaults of 441 Hz at 44100 Hz, one
// period is 100 samples.
double Sample(const TTone& t, std::int64_t n) {
    return t.amplitude * std::sin(2 * std::numbers::pi * t.frequency * static_cast<double>(n) / t.rate);
}

TTrack ToneTrack(const TTone& t, const char* encoder, AVSampleFormat fmt) {
    // The sample count is rounded to the nearest whole sample, e.g. 1.0 s at 44100 Hz gives 44100.
    const std::int64_t total = std::llround(t.seconds * t.rate);
    // done and chunk live in shared_ptrs because std::function copies the lambda, and every copy
    // must advance the same position.
    auto done = std::make_shared<std::int64_t>(0);
    auto chunk = std::make_shared<int>(1024);
    return TTrack{
        encoder,
        [t, fmt](AVCodecContext& c) {
            c.sample_rate = t.rate;
            c.sample_fmt = fmt;
            av_channel_layout_default(&c.ch_layout, t.channels);
            c.time_base = {1, t.rate};
            // 32000 bits per second per channel, so 64000 for the default stereo tone.
            c.bit_rate = 32000 * t.channels;
        },
        [t, fmt, total, done, chunk](AVFrame& f, std::int64_t, const AVCodecContext& c) {
            // Encoders of fixed frames take exactly their frame size.
            if (c.frame_size > 0) *chunk = c.frame_size;
            if (*done >= total) return false;
            // The last frame takes only what is left. For example, 44100 samples in 1024-sample
            // frames end with a frame of 44100 − 43·1024 = 68 samples.
            const int n = static_cast<int>(std::min<std::int64_t>(*chunk, total - *done));
            f.nb_samples = n;
            f.format = fmt;
            f.sample_rate = t.rate;
            av_channel_layout_default(&f.ch_layout, t.channels);
            // pts counts samples, which matches the 1/rate time base chosen in setup.
            f.pts = *done;
            Check(av_frame_get_buffer(&f, 0), "frame");
            for (int i = 0; i < n; ++i) {
                const double s = Sample(t, *done + i);
                for (int c = 0; c < t.channels; ++c) {
                    // S16 and U8 samples are interleaved, so channel c of sample i sits at
                    // i·channels + c in plane 0. The default branch writes planar float, with each
                    // channel in its own plane.
                    switch (fmt) {
                    case AV_SAMPLE_FMT_S16: reinterpret_cast<std::int16_t*>(f.data[0])[i * t.channels + c] =
                                                static_cast<std::int16_t>(std::lrint(s * 32767)); break;
                    // Unsigned 8-bit audio centres silence at 128: s = 0 gives 128, s = 1 gives
                    // 255 and s = −1 gives 1.
                    case AV_SAMPLE_FMT_U8: f.data[0][i * t.channels + c] =
                                               static_cast<std::uint8_t>(std::lrint(128 + s * 127)); break;
                    default: reinterpret_cast<float*>(f.data[c])[i] = static_cast<float>(s); break;
                    }
                }
            }
            *done += n;
            return true;
        }};
}

std::vector<std::uint8_t> EncodeTone(const TTone& t, const char* muxer, const char* encoder, AVSampleFormat fmt) {
    return Encode(muxer, {ToneTrack(t, encoder, fmt)});
}

// Fills a YUV 4:2:0 frame with picture n of the film's painter (BT.601
// studio range; each chroma sample from the top-left pixel of its square).
void PaintFrame(AVFrame& f, const TFilm& film, const TFilmPainter& paint, int n) {
    // Rounds and clamps to a byte. For example, white (255, 255, 255) gives luma 16 + 0.859·255 ≈
    // 235.
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    for (int y = 0; y < film.height; ++y)
        for (int x = 0; x < film.width; ++x) {
            const std::uint32_t c = paint(n, x, y);
            // Unpacks 0xRRGGBB into its three 8-bit components.
            const double r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
            f.data[0][y * f.linesize[0] + x] = byte(16 + 0.257 * r + 0.504 * g + 0.098 * b);
            // 4:2:0 keeps one chroma sample per 2×2 square, written only when x and y are both
            // even.
            if (x % 2 == 0 && y % 2 == 0) {
                f.data[1][y / 2 * f.linesize[1] + x / 2] = byte(128 - 0.148 * r - 0.291 * g + 0.439 * b);
                f.data[2][y / 2 * f.linesize[2] + x / 2] = byte(128 + 0.439 * r - 0.368 * g - 0.071 * b);
            }
        }
}

}  // namespace

// Each Make function fixes the muxer, encoder and sample format of one file type. The Vorbis and
// WMA encoders take planar float.
std::vector<std::uint8_t> MakeWav(const TTone& t) { return EncodeTone(t, "wav", "pcm_s16le", AV_SAMPLE_FMT_S16); }
std::vector<std::uint8_t> MakeWav8(const TTone& t) { return EncodeTone(t, "wav", "pcm_u8", AV_SAMPLE_FMT_U8); }
std::vector<std::uint8_t> MakeOgg(const TTone& t) { return EncodeTone(t, "ogg", "libvorbis", AV_SAMPLE_FMT_FLTP); }
std::vector<std::uint8_t> MakeWma(const TTone& t) { return EncodeTone(t, "asf", "wmav2", AV_SAMPLE_FMT_FLTP); }

// Luma runs 32, 40, … 216 and then repeats every 24 frames, which stays inside the studio range of
// 16 to 235.
int TestPatternLuma(int frame) { return 32 + (frame * 8) % 192; }

std::vector<std::uint8_t> MakeWmv(const TFilm& film, const TFilmPainter& paint) {
    std::vector<TTrack> tracks{{
        "wmv2",
        [&](AVCodecContext& c) {
            c.width = film.width;
            c.height = film.height;
            c.pix_fmt = AV_PIX_FMT_YUV420P;
            c.time_base = {1, film.fps};
            c.framerate = {film.fps, 1};
            // One intra frame in every 5.
            c.gop_size = 5;
            c.bit_rate = 400000;
        },
        [&](AVFrame& f, std::int64_t index, const AVCodecContext&) {
            if (index >= film.frames) return false;
            f.width = film.width;
            f.height = film.height;
            f.format = AV_PIX_FMT_YUV420P;
            f.pts = index;
            Check(av_frame_get_buffer(&f, 0), "frame");
            if (paint) {
                PaintFrame(f, film, paint, static_cast<int>(index));
                return true;
            }
            for (int y = 0; y < film.height; ++y)
                std::fill_n(f.data[0] + y * f.linesize[0], film.width,
                            static_cast<std::uint8_t>(TestPatternLuma(static_cast<int>(index))));
            // Both chroma planes at the neutral value 128 make the picture grey. Each plane is
            // half the width and half the height.
            for (int p = 1; p < 3; ++p)
                for (int y = 0; y < film.height / 2; ++y) std::fill_n(f.data[p] + y * f.linesize[p], film.width / 2, 128);
            return true;
        }}};
    // The optional soundtrack becomes a second track in the same ASF file.
    if (film.sound) tracks.push_back(ToneTrack(*film.sound, "wmav2", AV_SAMPLE_FMT_FLTP));
    return Encode("asf", tracks);
}

}  // namespace vesk::maker
