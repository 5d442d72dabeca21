// The media plug-in's stream opening: any bytes, read as a sound and as a
// film, give a sound that decodes to its end, a film that hands out its
// pictures, or nothing; never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plugin/vesk/audio_decoder.h"
#include "plugin/vesk/video_item.h"

extern "C" {
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

using namespace vesk::plugin;

namespace {

std::unique_ptr<TAvInput> Open(const std::uint8_t* data, std::size_t size, const char* name) {
    return TAvInput::Open(MemorySource(std::vector<std::uint8_t>(data, data + size)), name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    av_log_set_level(AV_LOG_QUIET);
    av_max_alloc(kMaxAllocation);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const char* name : {"f.ogg", "f.wav", "f.wma"}) {
        auto sound = TAudioDecoder::Open(Open(data, size, name), 0, 0);
        if (!sound) continue;
        std::vector<std::int16_t> buffer(4096 * 2);
        // Bounded: a damaged sound may claim hours.
        for (int i = 0; i < 64 && sound->Read(buffer.data(), 4096) > 0; ++i) {
        }
        sound->Seek(sound->Length() / 2);
        sound->Read(buffer.data(), 4096);
    }
    if (auto film = TVideoItem::Open(Open(data, size, "f.wmv"), true)) {
        film->Play();
        for (int i = 0; i < 16 && !film->IsEnd(); ++i) {
            film->SetPositionMs(i * 100);
            film->Frame();
        }
    }
    return 0;
}
