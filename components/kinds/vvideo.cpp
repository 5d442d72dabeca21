/*
 * Plays a film through the owner's video manager and draws it as an image. SetPlayState creates
 * the item for states 0 and 1 and releases it for 2. State 3 runs a fade-out, and Update then asks
 * for destruction. Each Draw copies the current film picture into frame_, a surface sized to the
 * film at the owner's depth, before the image base class draws it. The volume, balance, repeat and
 * pause setters forward to the item when there is one. The save code writes the play state and the
 * live position, and loading replays them through the setters.
 */
#include "components/kinds/vvideo.h"

#include <algorithm>
#include <cstring>

#include "common/stream_io.h"
#include "components/properties/propids.h"
#include "components/registry/vbaselist.h"

namespace vesk {

namespace {

// The film's picture (32-bit BGRA rows) into a surface of the same size at
// any depth; the part that both cover.
void CopyFrame(const TVeskFrame& frame, TDIBX& dest) {
    // Copies only the overlap: a 320x240 film into a 300x200 surface copies 300 pixels of each of
    // 200 rows.
    const int w = std::min(frame.width, dest.Width()), h = std::min(frame.height, dest.Height());
    if (w <= 0 || h <= 0 || !frame.pixels) return;
    // A 32-bit surface takes each row in one copy; other depths convert pixel by pixel.
    const bool direct = dest.StorageBitCount() == 32;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch;
        if (direct) {
            std::memcpy(dest.Lock(0, y), src, static_cast<std::size_t>(w) * 4);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = src + x * 4;
            // Reorders the BGRA bytes into a color value with red in the low byte, then lets the
            // surface map it to its format.
            dest.SetPixel(x, y, dest.ColorToPixel(p[2] | p[1] << 8 | p[0] << 16));
        }
    }
    dest.Unlock();
}

}  // namespace

TVeskVideo::~TVeskVideo() { ReleaseItem(); }

std::int64_t TVeskVideo::Now() const { return Owner() ? Owner()->FrameClock() : 0; }

void TVeskVideo::ReleaseItem() {
    // The mixer is dropped first because it was built on the item that is about to be removed.
    fade_.reset();
    if (item_ && Owner() && Owner()->Media().Video) Owner()->Media().Video->RemoveItem(item_);
    item_ = nullptr;
}

void TVeskVideo::SetSource(const std::string& v) {
    // Setting the same source keeps playback. Any other source releases the item and surface and
    // returns to stopped with position and pause cleared.
    if (v == source_) return;
    Invalidate();
    ReleaseItem();
    frame_.reset();
    SetShownSize(0, 0);
    source_ = v;
    state_ = 2;
    paused_ = false;
    savedPos_ = 0;
}

void TVeskVideo::SetVolume(const std::int32_t& v) {
    if (v == volume_) return;
    volume_ = v;
    if (!item_) return;
    item_->SetVolume(Mapped());
    // A fade-in aims at the new volume; a fade-out keeps fading to its own end.
    if (fade_ && !fade_->FadesOut()) fade_->SetEndVolume(Mapped());
}

void TVeskVideo::SetBalance(const std::int32_t& v) {
    // Out-of-range balance is clamped, so 20000 is stored as 10000.
    const std::int32_t b = std::clamp(v, -10000, 10000);
    if (b == balance_) return;
    balance_ = b;
    if (item_) item_->SetPan(balance_);
}

void TVeskVideo::SetRepeat(const bool& v) {
    repeat_ = v;
    if (!item_) return;
    item_->SetAutoRepeat(v);
    // Turning repeat on while running at the last frame rewinds to 0 so playback continues.
    if (v && Running() && item_->GetPosition() >= item_->GetLength() - 1) item_->SetPosition(0);
}

void TVeskVideo::FadeIn() { fade_ = std::make_unique<TVeskMixerFadein>(*item_, Mapped(), delay_); }

void TVeskVideo::SetPaused(const bool& v) {
    // Running depends on both pause flags, so the state before the change is kept to see whether
    // it really flipped.
    const bool was = Running();
    paused_ = v;
    PauseChanged(was);
}

void TVeskVideo::SetAniPaused(const bool& v) {
    const bool was = Running();
    TVeskCustomImage::SetAniPaused(v);
    PauseChanged(was);
}

void TVeskVideo::PauseChanged(bool was) {
    if (!item_ || Running() == was) return;
    // Resuming while in state 1 restarts the fade-in instead of playing at full volume.
    if (!Running())
        item_->Pause();
    else if (state_ == 1)
        FadeIn();
    else
        item_->Play();
}

std::int32_t TVeskVideo::GetIndex() const { return item_ ? item_->GetPosition() : 0; }

void TVeskVideo::SetIndex(const std::int32_t& v) {
    savedPos_ = v;
    if (!item_) return;
    item_->SetPosition(v);
    // Seeking while running restarts an item that had stopped, such as one that reached the end.
    if (Running() && !item_->IsPlaying()) item_->Play();
}

std::int32_t TVeskVideo::GetCountProp() const {
    if (item_) return item_->GetLength();
    TVideoManager* videos = Owner() ? Owner()->Media().Video : nullptr;
    TVrFileManager* files = Owner() ? Owner()->Media().Files : nullptr;
    // Without an item, the length comes from a temporary item opened on the source and removed at
    // once. A missing file or manager gives 0.
    if (!videos || !files || !files->Exists(source_)) return 0;
    TVideoItem& probe = videos->AddItem(source_, true);
    const std::int32_t length = probe.GetLength();
    videos->RemoveItem(&probe);
    return length;
}

bool TVeskVideo::GetPlaying() const {
    // Position length-1 counts as the end, so a non-repeating film there is not playing.
    return item_ && Running() && (repeat_ || item_->GetPosition() < item_->GetLength() - 1);
}

void TVeskVideo::SetOverlay(const bool& v) {
    if (v == overlay_) return;
    overlay_ = v;
    if (!item_) return;
    const std::int32_t position = item_->GetPosition();
    // The overlay mode is passed to AddItem only when the item is created, so the item is
    // recreated through stop and start. The position is carried over in savedPos_ because stopping
    // clears it.
    SetPlayState(2);
    savedPos_ = position;
    SetPlayState(0);
}

void TVeskVideo::MakeFrameSurface() {
    // Without an owner the surface is 32-bit; a film reporting no size still gets a 1x1 surface.
    const int bits = Owner() ? Owner()->BitCount() : 32;
    frame_ = std::make_unique<TDIBX>(std::max(1, item_->GetSourceWidth()), std::max(1, item_->GetSourceHeight()),
                                     bits);
    frame_->Fill(0);
}

void TVeskVideo::ReloadSurfaces() {
    if (item_) MakeFrameSurface();
}

void TVeskVideo::PlaceOverlay() {
    if (!item_ || !overlay_) return;
    // Shown only when not fading out, on a base, outside any cabinet and visible along the whole
    // parent chain.
    bool shown = !FadingOut() && OwnerBase() != nullptr && !InsideCabinet();
    for (const TVeskControl* c = this; shown && c; c = c->Parent()) shown = c->GetVisible();
    TRect area = ScreenBounds();
    if (const TVeskControl* p = Parent()) area = Intersect(area, p->HitRect());
    if (HasClip()) area = Intersect(area, ClipRectangle());
    item_->SetVisible(shown && !area.IsEmpty());
}

void TVeskVideo::SetPlayState(int request) {
    // Requests outside 0 to 3 are ignored. A valid request always cancels the running fade and
    // stores the new state, even if no item can be made.
    if (request < 0 || request > 3) return;
    fade_.reset();
    state_ = request;
    // An item is made only for running or starting. A missing file or manager leaves the state set
    // with no item.
    if (state_ <= 1 && !item_) {
        const TMediaManagerSet* media = Owner() ? &Owner()->Media() : nullptr;
        if (!media || !media->Video || !media->Files || !media->Files->Exists(source_)) return;
        item_ = &media->Video->AddItem(source_, !overlay_);
        item_->SetAutoRepeat(repeat_);
        MakeFrameSurface();
        RecomputeSize();
        PlaceOverlay();
        Invalidate();
        item_->SetPan(balance_);
    }
    switch (state_) {
        case 0:
            if (!item_) return;
            item_->SetVolume(Mapped());
            item_->Play();
            // The item is started and then paused at once when a pause flag is set, so it exists
            // at its place without running.
            if (!Running()) item_->Pause();
            // A saved position of 0 means the start, so no seek is done.
            if (savedPos_ >= 1) item_->SetPosition(savedPos_);
            return;
        case 1:
            if (item_ && Running()) FadeIn();
            return;
        case 2:
            if (!item_) return;
            Invalidate();
            ReleaseItem();
            frame_.reset();
            SetShownSize(0, 0);
            savedPos_ = 0;
            return;
        case 3:
            // With nothing to fade out, ending destroys the video at once.
            if (!item_) {
                MarkForDestruction();
                return;
            }
            // The picture is hidden now; Update reports destruction when this fade finishes.
            fade_ = std::make_unique<TVeskMixerFadeout>(*item_, delay_);
            item_->SetVisible(false);
            Invalidate();
            savedPos_ = 0;
            return;
        default:
            return;
    }
}

void TVeskVideo::Replay() {
    savedPos_ = 0;
    paused_ = false;
    SetPlayState(1);
    if (!item_) return;
    fade_.reset();
    // With a delay the film restarts silent from 0 and fades in. Without one it jumps to 0 at full
    // volume and resumes if paused.
    if (delay_ > 0) {
        item_->Pause();
        item_->SetVolume(kSilentVolume);
        item_->SetPosition(0);
        FadeIn();
    } else {
        item_->SetVolume(Mapped());
        item_->SetPosition(0);
        if (item_->IsPaused()) item_->Play();
    }
}

bool TVeskVideo::Update(std::int32_t elapsedMs) {
    TVeskCustomImage::Update(elapsedMs);
    if (item_) {
        if (overlay_) PlaceOverlay();
        // The item is asked whether it needs painting at most once every 32 ms of frame clock.
        if (Now() - lastPaintCheckMs_ >= 32) {
            lastPaintCheckMs_ = Now();
            if (item_->NeedPaint()) Invalidate();
        }
        // The end page is raised with once left true, so no second entry is queued while the first
        // still waits.
        if (item_->IsEnded() && !repeat_) {
            if (autoScrap_) return true;
            RaiseEvent(onPlayEnd_, PR_ONPLAYEND);
        }
    }
    // Only a finished fade-out asks for destruction; a finished fade-in just drops its mixer.
    if (fade_ && fade_->Step(Now())) {
        const bool out = fade_->FadesOut();
        fade_.reset();
        if (out) {
            Invalidate();
            return true;
        }
    }
    return false;
}

void TVeskVideo::Draw(TCustomDIBX& dest) {
    // Without a picture, or while fading out, only the children are drawn.
    if (!item_ || !frame_ || FadingOut()) {
        DrawChildren(dest);
        return;
    }
    if (const TVeskFrame* frame = item_->GetFrame()) CopyFrame(*frame, *frame_);
    TVeskCustomImage::Draw(dest);
}

void TVeskVideo::SaveOwnState(TStream& s) const {
    TVeskCustomImage::SaveOwnState(s);
    WriteString(s, source_);
    WriteFlag(s, repeat_);
    WriteFlag(s, autoScrap_);
    WriteFlag(s, paused_);
    WriteInt32(s, volume_);
    WriteInt32(s, balance_);
    WriteInt32(s, delay_);
    // A playing item's live position is saved; otherwise the remembered one.
    WriteInt32(s, item_ ? item_->GetPosition() : savedPos_);
    WriteByte(s, static_cast<std::uint8_t>(state_));
    WriteString(s, onPlayEnd_);
    WriteString(s, onIdle_);
    WriteFlag(s, rewindOnLoad_);
    WriteFlag(s, overlay_);
    WriteFlag(s, muteOnLoad_);
}

void TVeskVideo::LoadOwnState(TStream& s, int version) {
    TVeskCustomImage::LoadOwnState(s, version);
    const std::string source = ReadString(s);
    repeat_ = ReadFlag(s);
    autoScrap_ = ReadFlag(s);
    const bool paused = ReadFlag(s);
    volume_ = ReadInt32(s);
    balance_ = std::clamp(ReadInt32(s), -10000, 10000);
    const std::int32_t delay = ReadInt32(s);
    const std::int32_t position = ReadInt32(s);
    const int state = ReadByte(s);
    onPlayEnd_ = ReadString(s);
    onIdle_ = ReadString(s);
    // Fields added in later layouts are read only when the stream's version has them; older
    // streams default to off, with overlay on.
    rewindOnLoad_ = version > 107 && ReadFlag(s);
    overlay_ = version >= 112 ? ReadFlag(s) : true;
    muteOnLoad_ = version > 128 && ReadFlag(s);

    // Mute on load overrides the saved volume before any item is made.
    if (muteOnLoad_) volume_ = 0;
    // SetSource clears the position and pause, so the saved ones are applied after it.
    SetSource(source);
    savedPos_ = rewindOnLoad_ ? 0 : position;
    paused_ = paused;
    // A video saved while ending is first started so that an item exists for the fade-out to act
    // on.
    if (state == 3) SetPlayState(0);
    // The delay is set before the final request so a loaded fade uses the saved length.
    delay_ = delay;
    SetPlayState(state);
}

}  // namespace vesk
