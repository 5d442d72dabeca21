/*
 * Plays one sound file as a component: its settings are kept in fields, and the media item is
 * created from source_ only when SetPlayState starts it, then given pan, repeat, position and
 * volume. SetPlayState takes a request from 0 to 3: 0 plays, 1 fades in over delay_, 2 releases
 * the item and marks the component for destruction, and 3 starts a fade-out. Update is polled with
 * the elapsed time, handles the end of the sound and steps the fade, and returns true when an
 * ended sound is auto-scrapped or a fade-out finishes. Pausing through either pause flag keeps the
 * item paused and silent, and save and load restore position and state.
 */
#include "components/kinds/vsound.h"

#include <algorithm>

#include "common/stream_io.h"
#include "components/properties/propids.h"
#include "components/registry/vbaselist.h"

namespace vesk {

namespace {

// Used when there is no owner, so Media() always has a set to return.
const TMediaManagerSet kNoMedia;

}  // namespace

TVeskSound::~TVeskSound() {
    // The fade is dropped before the item it was built on.
    fade_.reset();
    item_.Release();
}

const TMediaManagerSet& TVeskSound::Media() const { return Owner() ? Owner()->Media() : kNoMedia; }

std::int64_t TVeskSound::Now() const { return Owner() ? Owner()->FrameClock() : 0; }

// False when the media set has no file manager.
bool TVeskSound::FileExists() const { return Media().Files && Media().Files->Exists(source_); }

std::int32_t TVeskSound::Mapped() const { return MappedVolume(volume_, item_ && item_->IsMidi()); }

// Needs item_ set: every caller checks it or has just created it.
void TVeskSound::FadeIn() { fade_ = std::make_unique<TVeskMixerFadein>(*item_.Item, Mapped(), delay_); }

void TVeskSound::SetSource(const std::string& v) {
    if (v == source_) return;
    fade_.reset();
    item_.Release();
    source_ = v;
    // A new source stops playback; only SetPlayState creates the item again, starting from the
    // beginning.
    state_ = 2;
    paused_ = false;
    savedPos_ = 0;
    ended_ = false;
}

void TVeskSound::SetVolume(const std::int32_t& v) {
    if (v == volume_) return;
    volume_ = v;
    // With no item the volume is only stored; SetPlayState applies it later.
    if (!item_) return;
    item_->SetVolume(Mapped());
    // A fade-in under way ends at the new volume, as a video's does: left
    // at the old one, its end would undo the change.
    if (fade_ && !fade_->FadesOut()) fade_->SetEndVolume(Mapped());
}

void TVeskSound::SetBalance(const std::int32_t& v) {
    // Clamped before comparing, so 20000 and 10000 count as the same balance.
    const std::int32_t b = std::clamp(v, -10000, 10000);
    if (b == balance_) return;
    balance_ = b;
    if (item_) item_->SetPan(balance_);
}

void TVeskSound::SetRepeat(const bool& v) {
    repeat_ = v;
    if (!item_) return;
    item_->SetAutoRepeat(v);
    // Turning repeat on for an item standing at its last position rewinds it.
    if (v && !paused_ && item_->GetPosition() >= item_->GetLength() - 1) {
        item_->SetPosition(0);
        ended_ = false;
    }
}

void TVeskSound::SetRepeatPos(const std::int32_t& v) {
    if (v == repeatPos_) return;
    repeatPos_ = v;
    if (item_) item_->SetRepeatPos(v);
}

void TVeskSound::SetPause(bool& flag, bool v) {
    if (flag == v) return;
    flag = v;
    if (!item_) return;
    // Either pause flag pauses the item and silences it; only when both are clear does it play
    // again.
    if (paused_ || aniPaused_) {
        item_->Pause();
        item_->SetVolume(kSilentVolume);
    } else if (state_ == 1) {
        FadeIn();
    } else {
        item_->SetVolume(Mapped());
        item_->Play();
    }
}

std::int32_t TVeskSound::GetIndex() const { return item_ ? item_->GetPosition() : 0; }

void TVeskSound::SetIndex(const std::int32_t& v) {
    // Kept so an item created later starts here.
    savedPos_ = v;
    if (!item_) return;
    item_->SetPosition(v);
    ended_ = false;
    if (!paused_ && !aniPaused_ && !item_->IsPlaying()) item_->Play();
}

std::int32_t TVeskSound::GetCountProp() const {
    if (item_) return item_->GetLength();
    // With no item, one is made only to read the length and is then released.
    TMediaItemRef probe = MakeSoundItem(Media(), source_);
    const std::int32_t length = probe ? probe->GetLength() : 0;
    probe.Release();
    return length;
}

bool TVeskSound::GetPlaying() const { return item_ && item_->IsPlaying(); }

void TVeskSound::SetPlayState(int request) {
    if (request < 0 || request > 3) return;
    fade_.reset();
    ended_ = false;
    // A fade-in with no delay becomes plain play, so state_ reads 0.
    state_ = request == 1 && delay_ <= 0 ? 0 : request;
    switch (state_) {
        case 0:
        case 1:
            if (!item_) {
                // A missing file that is not a CD name starts nothing; with auto scrap the
                // component is marked for destruction.
                if (!FileExists() && !IsCdName(source_)) {
                    if (autoScrap_) MarkForDestruction();
                    return;
                }
                item_ = MakeSoundItem(Media(), source_);
                if (!item_) return;
                item_->SetPan(balance_);
                if (savedPos_ > 0) item_->SetPosition(savedPos_);
            }
            item_->SetAutoRepeat(repeat_);
            item_->SetRepeatPos(repeatPos_);
            if (state_ == 1) {
                // A paused fade-in starts no fade; SetPause starts it on resume because state_ is
                // 1.
                if (!paused_) FadeIn();
                return;
            }
            item_->SetVolume(Mapped());
            if (paused_ || aniPaused_)
                item_->Pause();
            else
                item_->Play();
            // The position is set again after Play as well as before it.
            if (savedPos_ > 0) item_->SetPosition(savedPos_);
            return;
        case 2:
            // Stopping with no item returns without marking the component.
            if (!item_) return;
            item_.Release();
            savedPos_ = 0;
            MarkForDestruction();
            return;
        case 3:
            if (!item_) {
                MarkForDestruction();
                return;
            }
            // Update returns true when this fade ends.
            fade_ = std::make_unique<TVeskMixerFadeout>(*item_.Item, delay_);
            savedPos_ = 0;
            // A system name: the name is free for a new sound at once, and
            // the fading one is neither found by scripts nor saved.
            SetRawName(std::string(1, kSystemNameMark) + "SCRAP_" + Name());
            return;
        default:
            return;
    }
}

void TVeskSound::Replay() {
    savedPos_ = 0;
    paused_ = false;
    ended_ = false;
    SetPlayState(1);
    if (!item_) return;
    // SetPlayState may have built a fade; it is dropped and rebuilt after the rewind.
    fade_.reset();
    if (delay_ > 0) {
        item_->Pause();
        item_->SetVolume(kSilentVolume);
        item_->SetPosition(0);
        FadeIn();
    } else {
        item_->SetVolume(Mapped());
        item_->SetPosition(0);
        if (!item_->IsPlaying()) item_->Play();
    }
}

bool TVeskSound::Update(std::int32_t) {
    if (item_ && item_->IsEnded()) {
        if (repeat_) {
            item_->SetPosition(0);
        } else {
            ended_ = true;
            // With auto scrap an ended sound returns true before PR_ONPLAYEND would be raised.
            if (autoScrap_) return true;
            RaiseEvent(onPlayEnd_, PR_ONPLAYEND);
        }
    }
    if (fade_ && fade_->Step(Now())) {
        const bool out = fade_->FadesOut();
        // A finished fade-in is simply dropped; only a finished fade-out returns true.
        fade_.reset();
        if (out) return true;
    }
    return false;
}

void TVeskSound::SaveToStream(TStream& s) const {
    TVeskComponent::SaveToStream(s);
    WriteString(s, source_);
    WriteFlag(s, repeat_);
    WriteFlag(s, autoScrap_);
    WriteFlag(s, paused_);
    WriteFlag(s, aniPaused_);
    WriteFlag(s, ended_);
    WriteInt32(s, volume_);
    WriteInt32(s, balance_);
    WriteInt32(s, delay_);
    // A live item's position wins over the stored one.
    WriteInt32(s, item_ ? item_->GetPosition() : savedPos_);
    // A short sound that does not loop is not worth resuming.
    const bool shortOnce = !repeat_ && (item_ ? item_->GetLength() : 0) < 3000 && (state_ == 0 || state_ == 1);
    // Example: a non-repeating sound shorter than 3000 that is playing or fading in is saved as
    // state 2.
    WriteByte(s, static_cast<std::uint8_t>(shortOnce ? 2 : state_));
    WriteString(s, onPlayEnd_);
    WriteFlag(s, rewindOnLoad_);
    WriteFlag(s, muteOnLoad_);
    WriteInt32(s, repeatPos_);
}

void TVeskSound::LoadFromStream(TStream& s, int version) {
    TVeskComponent::LoadFromStream(s, version);
    const std::string source = ReadString(s);
    repeat_ = ReadFlag(s);
    autoScrap_ = ReadFlag(s);
    const bool paused = ReadFlag(s);
    const bool aniPaused = ReadFlag(s);
    const bool ended = ReadFlag(s);
    volume_ = ReadInt32(s);
    balance_ = std::clamp(ReadInt32(s), -10000, 10000);
    const std::int32_t delay = ReadInt32(s);
    const std::int32_t position = ReadInt32(s);
    const int state = ReadByte(s);
    onPlayEnd_ = ReadString(s);
    // Each later field exists only in records newer than its version; older ones read false or 0.
    rewindOnLoad_ = version > 107 && ReadFlag(s);
    muteOnLoad_ = version > 128 && ReadFlag(s);
    repeatPos_ = version > 137 ? ReadInt32(s) : 0;

    if (muteOnLoad_) volume_ = 0;
    // SetSource resets paused_, savedPos_ and state_, so the loaded values are set after it.
    SetSource(source);
    savedPos_ = rewindOnLoad_ ? 0 : position;
    paused_ = paused;
    aniPaused_ = aniPaused;
    // A record saved mid fade-out is first played, so the SetPlayState(3) below has an item to
    // fade.
    if (state == 3) SetPlayState(0);
    delay_ = delay;
    if (ended) {
        ended_ = true;
        // An ended sound creates no item; only its state is restored.
        if (state <= 3) state_ = state;
    } else {
        SetPlayState(state);
    }
    // Applied last, because SetPlayState may have just created and started the item.
    if ((paused_ || aniPaused_) && item_) {
        item_->Pause();
        item_->SetVolume(kSilentVolume);
    }
}

}  // namespace vesk
