// Sound and film: the plug-in decoding and mixing 8 Ogg streams for a second
// of sound, against FFmpeg decoding the same streams alone; a film frame at
// 800x600 decoded and handed out as a picture, against bare decoding.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/ratio_reporter.h"
#include "common/stream.h"
#include "media/veskdll.h"
#include "tests/plugin/maker/make_media.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace vesk {
namespace {

constexpr int kStreams = 8;

// The eight encoded streams are built on the first call and kept in a function-local static, so
// both Ogg benchmarks work on the same bytes. Only the fourth MakeOgg field changes between
// streams, 220 + 110 * i, going from 220 for i = 0 to 990 for i = 7.
const std::vector<std::vector<std::uint8_t>>& OggFiles() {
    static const auto files = [] {
        std::vector<std::vector<std::uint8_t>> f;
        for (int i = 0; i < kStreams; ++i) f.push_back(test::MakeOgg({44100, 2, 1.0, 220.0 + 110 * i, 0.1}));
        return f;
    }();
    return files;
}

// The film is built once, like the Ogg files. Both film benchmarks count it as 25 frames: 25 items
// per iteration, and 25 clock steps in the plug-in run.
const std::vector<std::uint8_t>& Film() {
    static const auto film = test::MakeWmv({800, 600, 25, 25, {}});
    return film;
}

// Plain FFmpeg over a memory buffer: every frame of the file's first stream
// of type decoded, nothing else. Returns the frames.
int BareDecode(const std::vector<std::uint8_t>& bytes, AVMediaType type) {
    // This is the read position into the byte vector. It is passed to the read callback as the
    // opaque pointer, so it must outlive the format context.
    struct TCursor {
        const std::vector<std::uint8_t>* bytes;
        std::size_t at = 0;
    } cursor{&bytes};
    // The callback copies min(size, bytes left) from the cursor and moves the cursor on. It
    // returns AVERROR_EOF once nothing is left. For a 40,000-byte file with a 32,768-byte request,
    // the calls return 32,768, then 7,232, then AVERROR_EOF.
    auto read = [](void* opaque, std::uint8_t* buf, int size) -> int {
        auto& c = *static_cast<TCursor*>(opaque);
        const int n = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(size), c.bytes->size() - c.at));
        std::copy_n(c.bytes->data() + c.at, n, buf);
        c.at += static_cast<std::size_t>(n);
        return n > 0 ? n : AVERROR_EOF;
    };
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(32768));
    AVIOContext* io = avio_alloc_context(buffer, 32768, 0, &cursor, read, nullptr, nullptr);
    AVFormatContext* format = avformat_alloc_context();
    format->pb = io;
    // An empty name with a custom pb makes FFmpeg probe the container format from the bytes read
    // through the callback.
    avformat_open_input(&format, "", nullptr, nullptr);
    avformat_find_stream_info(format, nullptr);
    const AVCodec* codec = nullptr;
    // This picks the stream of the asked type and its decoder. The index is used to skip packets
    // from other streams.
    const int index = av_find_best_stream(format, type, -1, -1, &codec, 0);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(ctx, format->streams[index]->codecpar);
    // One decoder thread means the measured work runs on the calling thread, as a single-core
    // figure.
    ctx->thread_count = 1;
    avcodec_open2(ctx, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int frames = 0;
    // After each packet, every frame the decoder can give is taken and counted. One packet may
    // yield none or several frames.
    auto drain = [&] {
        while (avcodec_receive_frame(ctx, frame) == 0) ++frames;
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index) avcodec_send_packet(ctx, packet);
        av_packet_unref(packet);
        drain();
    }
    // A null packet puts the decoder into draining mode. Without it, frames still held inside the
    // decoder would go uncounted.
    avcodec_send_packet(ctx, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&ctx);
    avformat_close_input(&format);
    // FFmpeg may replace the buffer given to the AVIO context while reading, so the code frees the
    // context's current buffer through io->buffer rather than the original pointer, then frees the
    // context itself.
    av_freep(&io->buffer);
    avio_context_free(&io);
    return frames;
}

// The plug-in started with an output the benchmark pulls itself.
struct TPlugin {
    std::unique_ptr<TVeskDll> dll = TVeskDll::Bind(VESK_BINARY_DIR);
    // The output's open callback stores fill and user. The benchmark then calls fill(user, buffer,
    // frames) itself to pull mixed sound. The close callback resets fill to null.
    TVeskAudioFill fill = nullptr;
    void* user = nullptr;
    // The output's clock callback returns this value. The film benchmark sets it to each frame's
    // time in place of a real clock.
    std::int64_t now = 0;
    // The third callback receives this object as its context, so each callback casts it back to
    // TPlugin to reach fill, user and now.
    TVeskSoundOutput output{this,
                            [](void* c, TVeskAudioFill f, void* u) {
                                static_cast<TPlugin*>(c)->fill = f;
                                static_cast<TPlugin*>(c)->user = u;
                            },
                            [](void* c, void*) { static_cast<TPlugin*>(c)->fill = nullptr; },
                            [](void* c) { return static_cast<TPlugin*>(c)->now; }};
    TPlugin() {
        // The sound output is installed before Init, so the plug-in finds it when it starts.
        dll->SoundDevice() = &output;
        dll->Init(nullptr, nullptr);
    }
    ~TPlugin() { dll->Final(); }
    // The bytes are wrapped in a memory stream and ownership passes to the plug-in. The returned
    // pointer is what the Add calls take.
    static void* Stream(const std::vector<std::uint8_t>& bytes) {
        return TVeskDll::HandOverStream(std::make_unique<TMemoryStream>(bytes));
    }
};

// One item is one pass over all eight files, opening and decoding each.
void BM_OggBareDecode8(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& f : OggFiles()) benchmark::DoNotOptimize(BareDecode(f, AVMEDIA_TYPE_AUDIO));
    state.SetItemsProcessed(state.iterations());
}

// A second of 8 sounds decoded, resampled, levelled and mixed, pulled in
// device buffers of 4096 frames (the opening of the items included, as in
// the bare decoding).
void BM_OggPluginMix8(benchmark::State& state) {
    TPlugin p;
    const TVeskApi& api = p.dll->Api();
    // The buffer holds 4096 frames of two interleaved 16-bit channels.
    std::vector<std::int16_t> out(4096 * 2);
    for (auto _ : state) {
        std::vector<TVeskHandle> items;
        for (const auto& f : OggFiles()) {
            items.push_back(api.veskOggmanAdd(TPlugin::Stream(f), -1));
            api.veskOggSetVol(items.back(), -300);
            api.veskOggPlay(items.back());
        }
        // Eleven pulls happen, at 0, 4096, …, 40960, giving 45,056 frames. That is a little over
        // the 44,100 of one second.
        for (int at = 0; at < 44100; at += 4096) {
            // Each pull starts from a silent buffer.
            std::fill(out.begin(), out.end(), std::int16_t{0});
            p.fill(p.user, out.data(), 4096);
        }
        benchmark::DoNotOptimize(out.data());
        // Deleting the items each iteration means the next iteration opens all eight again, as the
        // bare decoding does.
        for (TVeskHandle h : items) api.veskOggmanDel(h);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FilmBareDecode800x600(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(BareDecode(Film(), AVMEDIA_TYPE_VIDEO));
    state.SetItemsProcessed(state.iterations() * 25);
}

// Every frame of the film decoded in time and handed out as a 32-bit picture
// at 800x600.
void BM_FilmPluginFrames800x600(benchmark::State& state) {
    TPlugin p;
    const TVeskApi& api = p.dll->Api();
    for (auto _ : state) {
        // The clock goes back to 0 before Add, so every iteration plays the film from its start.
        p.now = 0;
        const TVeskHandle h = api.veskVidmanAdd("film.wmv", TPlugin::Stream(Film()), -1);
        api.veskVideoPlay(h);
        for (int i = 0; i < 25; ++i) {
            // The clock steps 40 ms a frame, 0 to 960, which gives 25 frames in one second. A
            // picture is fetched only when the plug-in reports that one is due.
            p.now = i * 40;
            if (api.veskVideoNeedPaint(h)) benchmark::DoNotOptimize(api.veskVideoGetDC(h));
        }
        api.veskVidmanDel(h);
    }
    state.SetItemsProcessed(state.iterations() * 25);
}

BENCHMARK(BM_OggBareDecode8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OggPluginMix8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilmBareDecode800x600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilmPluginFrames800x600)->Unit(benchmark::kMillisecond);

void PrintRatios(bench::RatioReporter& rep) {
    const double bare = rep.time["BM_OggBareDecode8"], mixed = rep.time["BM_OggPluginMix8"];
    std::printf("\n8 Ogg streams, 1 s of sound: bare decoding %.2f ms, plug-in decode+mix %.2f ms "
                "(%.2f%% of one core; %.2fx bare)\n",
                bare, mixed, mixed / 10.0, bare > 0 ? mixed / bare : 0.0);
    const double fb = rep.time["BM_FilmBareDecode800x600"], fp = rep.time["BM_FilmPluginFrames800x600"];
    std::printf("800x600 film, 25 frames: bare decoding %.2f ms, plug-in frames %.2f ms (%.2fx bare, "
                "%.2f ms a frame)\n",
                fb, fp, fb > 0 ? fp / fb : 0.0, fp / 25);
}

}  // namespace
}  // namespace vesk

int main(int argc, char** argv) { return vesk::bench::RunWithRatios(argc, argv, vesk::PrintRatios); }
