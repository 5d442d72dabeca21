/*
 * Plays an Ogg or WAV sound through the plug-in's decoder and the player's wave-out engine. The
 * constructor opens the named source, hands it to the plug-in, reads the decoded format and
 * registers a buffer that pulls the decoded data through a TOggStream, which owns the decoding
 * handle. Millisecond positions become byte offsets through bytesPerMs_. A source that cannot be
 * opened leaves buffer_ null, so the item stays silent.
 */
#include "media/ogg_wave_item.h"

#include <algorithm>
#include <cmath>

#include "common/cp932.h"
#include "common/error.h"
#include "media/media_source.h"

namespace vesk {

std::int64_t TOggStream::Read(void* buffer, std::int64_t count) {
    // The count is clamped to 0..2^30 to fit the plug-in's 32-bit argument; a negative result from
    // the plug-in counts as 0 bytes read.
    const auto n = static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, 1 << 30));
    return std::max(0, api_.veskOggStrRead(handle_, buffer, n));
}

std::int64_t TOggStream::Seek(std::int64_t offset, SeekOrigin origin) {
    std::int64_t base = 0;
    if (origin == SeekOrigin::Current) base = api_.veskOggStrGetPos(handle_);
    if (origin == SeekOrigin::End) base = Size();
    // A Current seek by 0 only asks for the position and leaves the plug-in's position alone;
    // other targets are clamped to 0..INT32_MAX.
    if (origin != SeekOrigin::Current || offset != 0)
        api_.veskOggStrSetPos(handle_, static_cast<std::int32_t>(std::clamp<std::int64_t>(base + offset, 0, INT32_MAX)));
    return api_.veskOggStrGetPos(handle_);
}

TOggWaveItem::TOggWaveItem(TOggManager& manager, const std::string& name) : manager_(manager) {
    const TVeskApi& api = manager.Context().Dll->Api();
    std::unique_ptr<TStream> source;
    try {
        source = OpenMediaSource(*manager.Context().Files, name);
    } catch (const std::exception&) {
        return;  // a missing source gives a silent item
    }
    const TVeskHandle h = handle_ =
        api.veskOggStrmanAdd(TVeskDll::HandOverStream(std::move(source)), MediaExtension(name) == ".ogg" ? -1 : 0);
    auto stream = std::make_unique<TOggStream>(api, h);
    TVeskWaveFormat format{};
    if (!h || !api.veskOggStrGetFormat(h, &format)) throw EVeskError(Sj("サウンドデータが不正です"));
    // Decoded bytes per millisecond: 16 bits, 2 channels and 44100 Hz give 16*2*44100/8000 =
    // 176.4.
    bytesPerMs_ = static_cast<double>(format.bitsPerSample) * format.channels * format.samplesPerSec / 8000.0;
    buffer_ = &manager.WavOut().AddBuffer(format, std::move(stream));
}

TOggWaveItem::~TOggWaveItem() {
    if (buffer_) manager_.WavOut().RemoveBuffer(*buffer_);
}

std::int64_t TOggWaveItem::BytesOf(std::int32_t ms) const {
    return static_cast<std::int64_t>(std::nearbyint(ms * bytesPerMs_));
}

void TOggWaveItem::SetAutoRepeat(bool on) {
    if (buffer_) buffer_->SetLoop(on);
}

void TOggWaveItem::SetRepeatPos(std::int32_t ms) {
    repeatMs_ = ms;
    if (buffer_) buffer_->SetRepeatPosition(BytesOf(ms));
}

void TOggWaveItem::SetVolume(std::int32_t v) {
    volume_ = v;
    // Maps -5000..0 onto the engine's level 0..256: -5000 gives 0, -2500 gives 128 and 0 gives
    // 256. Values below -5000 count as -5000.
    if (buffer_) buffer_->SetLevel((std::max(v, -5000) + 5000) * 256 / 5000);
}

std::int32_t TOggWaveItem::GetPosition() {
    if (!buffer_ || bytesPerMs_ <= 0) return 0;
    // Played bytes divided by bytes per millisecond: 176400 bytes at 176.4 give 1000 ms.
    return static_cast<std::int32_t>(static_cast<double>(buffer_->PlayedPosition()) / (bytesPerMs_ * 1000) * 1000);
}

void TOggWaveItem::SetPosition(std::int32_t ms) {
    if (buffer_) buffer_->SetReadPosition(BytesOf(std::max(ms, 0)));
}

std::int32_t TOggWaveItem::GetLength() {
    return buffer_ ? manager_.Context().Dll->Api().veskOggStrGetLen(handle_) : 0;
}

bool TOggWaveItem::IsEnded() {
    if (!buffer_) return true;
    if (!buffer_->IsDone()) return false;
    // Looping switched on after the sound ran out starts it again.
    if (buffer_->Loop()) {
        buffer_->Start();
        return false;
    }
    return true;
}

bool TOggWaveItem::IsPlaying() { return buffer_ && buffer_->Started() && !buffer_->Paused() && !buffer_->Finished(); }

void TOggWaveItem::Play() {
    // While the manager is disabled, the request is only marked for a later resume.
    if (!manager_.Enabled()) ResumeMark = true;
    else if (buffer_) buffer_->Start();
}

void TOggWaveItem::Pause() {
    if (buffer_) buffer_->PauseBuffer();
}

}  // namespace vesk
