/*
 * Plays one decoded sound into a shared stereo mix. Settings calls from the main thread and
 * MixInto from the output thread all take the item's lock. Volume and pan are kept in hundredths
 * of a decibel and turned into fixed-point gains whenever either changes, so mixing needs only
 * integer multiplies and adds. MixInto reads the decoder into a scratch buffer, seeks back to the
 * repeat position at the end when repeating, and adds the result into the output with saturation.
 */
#include "plugin/vesk/sound_item.h"

#include <algorithm>
#include <cmath>

namespace vesk::plugin {

namespace {

constexpr std::int32_t kSilence = -10000;

float DecibelGain(std::int32_t hundredths) {
    if (hundredths <= kSilence) return 0.0f;
    // Amplitude decibels are 20·log10, so the ratio is 10^(h/2000): -600 gives about 0.501, 0 or
    // more give 1, and -10000 or less give 0.
    return hundredths >= 0 ? 1.0f : static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

// 1500 ms is 66150 frames at 44100; the integer division in FramesToMs rounds down.
std::int64_t MsToFrames(std::int64_t ms) { return ms * kOutputRate / 1000; }
std::int32_t FramesToMs(std::int64_t frames) { return static_cast<std::int32_t>(frames * 1000 / kOutputRate); }

}  // namespace

TGains GainsOf(std::int32_t volume, std::int32_t pan) {
    const float v = DecibelGain(volume);
    auto fixed = [](float g) { return static_cast<std::int32_t>(std::lrint(g * 32768.0f)); };
    // A pan lowers only the opposite side: pan 300 scales the left by about 0.708 and leaves the
    // right at the volume gain alone. Full gain becomes 32768.
    return {fixed(v * DecibelGain(pan > 0 ? -pan : 0)), fixed(v * DecibelGain(pan < 0 ? pan : 0))};
}

void AddScaled(std::int16_t* out, const std::int16_t* source, int frames, TGains gains) {
    // Integer arithmetic, written for the vectoriser: this runs for every
    // sample of every playing sound.
    for (int i = 0; i < frames; ++i) {
        // A sample times a gain of at most 32768 fits in 32 bits, and the shift divides by 32768;
        // the sum is clamped, so 20000 plus 20000 gives 32767.
        const std::int32_t l = out[2 * i] + ((source[2 * i] * gains.left) >> 15);
        const std::int32_t r = out[2 * i + 1] + ((source[2 * i + 1] * gains.right) >> 15);
        out[2 * i] = static_cast<std::int16_t>(std::clamp(l, -32768, 32767));
        out[2 * i + 1] = static_cast<std::int16_t>(std::clamp(r, -32768, 32767));
    }
}

TSoundItem::TSoundItem(std::unique_ptr<TAudioDecoder> decoder) : decoder_(std::move(decoder)) {}

void TSoundItem::Play() {
    std::lock_guard<std::mutex> guard(lock_);
    playing_ = true;
    paused_ = false;
    // Play on a decoder already at its end marks the item ended at once, so IsPlaying stays false
    // until a seek.
    ended_ = decoder_->Ended();
}

void TSoundItem::Pause() {
    std::lock_guard<std::mutex> guard(lock_);
    // Pause has effect only after Play.
    if (playing_) paused_ = true;
}

bool TSoundItem::IsPlaying() {
    std::lock_guard<std::mutex> guard(lock_);
    return playing_ && !paused_ && !ended_;
}

bool TSoundItem::IsPaused() {
    std::lock_guard<std::mutex> guard(lock_);
    return paused_;
}

bool TSoundItem::IsEnd() {
    std::lock_guard<std::mutex> guard(lock_);
    return ended_;
}

std::int32_t TSoundItem::LengthMs() {
    std::lock_guard<std::mutex> guard(lock_);
    return FramesToMs(decoder_->Length());
}

std::int32_t TSoundItem::PositionMs() {
    std::lock_guard<std::mutex> guard(lock_);
    return FramesToMs(decoder_->Position());
}

void TSoundItem::SetPositionMs(std::int32_t ms) {
    std::lock_guard<std::mutex> guard(lock_);
    decoder_->Seek(MsToFrames(std::max(ms, 0)));
    // Clearing the end lets a finished sound that is still set to play be heard again from the new
    // place.
    ended_ = false;
}

std::int32_t TSoundItem::Volume() {
    std::lock_guard<std::mutex> guard(lock_);
    return volume_;
}

void TSoundItem::SetVolume(std::int32_t volume) {
    std::lock_guard<std::mutex> guard(lock_);
    volume_ = std::clamp(volume, kSilence, 0);
    gains_ = GainsOf(volume_, pan_);
}

std::int32_t TSoundItem::Pan() {
    std::lock_guard<std::mutex> guard(lock_);
    return pan_;
}

void TSoundItem::SetPan(std::int32_t pan) {
    std::lock_guard<std::mutex> guard(lock_);
    // Pan is clamped to -10000..10000; volume above to -10000..0.
    pan_ = std::clamp(pan, kSilence, -kSilence);
    gains_ = GainsOf(volume_, pan_);
}

bool TSoundItem::AutoRepeat() {
    std::lock_guard<std::mutex> guard(lock_);
    return repeat_;
}

void TSoundItem::SetAutoRepeat(bool on) {
    std::lock_guard<std::mutex> guard(lock_);
    repeat_ = on;
}

std::int32_t TSoundItem::RepeatPosMs() {
    std::lock_guard<std::mutex> guard(lock_);
    return repeatMs_;
}

void TSoundItem::SetRepeatPosMs(std::int32_t ms) {
    std::lock_guard<std::mutex> guard(lock_);
    repeatMs_ = std::max(ms, 0);
}

void TSoundItem::MixInto(std::int16_t* out, int frames) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!playing_ || paused_ || ended_) return;
    // Resizing keeps capacity, so memory is allocated only when a larger block than before is
    // asked for.
    scratch_.resize(static_cast<std::size_t>(frames) * kOutputChannels);
    int done = 0;
    // A loop whose repeat position lies at or past the end yields nothing;
    // two empty turns in a row end the sound instead of spinning.
    int emptyTurns = 0;
    while (done < frames) {
        // Offsets count samples, so done frames sit done times two samples in.
        const auto got = static_cast<int>(decoder_->Read(scratch_.data() + done * kOutputChannels, frames - done));
        done += got;
        if (done == frames) break;
        emptyTurns = got == 0 ? emptyTurns + 1 : 0;
        if (!repeat_ || emptyTurns >= 2) {
            ended_ = true;
            break;
        }
        // With repeatMs_ at 1000 the decoder goes back to frame 44100 and the loop fills the rest
        // of the block from there.
        decoder_->Seek(MsToFrames(repeatMs_));
    }
    // Only the frames read are added; when the sound ended early, the rest of out is left as it
    // was.
    AddScaled(out, scratch_.data(), done, gains_);
}

}  // namespace vesk::plugin
