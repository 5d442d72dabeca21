// The video entry points.

#include "plugin/vesk/library_items.h"
#include "plugin/vesk/sound_mixer.h"
#include "plugin/vesk/vesk_api.h"

using namespace vesk::plugin;

namespace {

THandleTable<TVideoItem>& Videos() { return Items().videos; }

// Runs f on the video of h through WithItem and casts its answer to the int32_t the C entry points
// return. This lets f give a flag from Flag or a plain count.
template <typename F>
int32_t Ask(TVeskHandle h, F f) {
    return WithItem(Videos(), h, [&](TVideoItem& v) { return static_cast<int32_t>(f(v)); });
}

// Yes-or-no answers take the form the sound entry points use: -1 for true, 0 for false.
int32_t Flag(bool b) { return b ? -1 : 0; }

}  // namespace

extern "C" {

TVeskHandle veskVidmanAdd(const char* fileName, void* stream, int32_t grabFrames) {
    if (!stream) return 0;
    // Films keep time with the player's clock, which comes with its output.
    TSoundMixer::Instance().Connect();
    // The pictures and the sound are read through two views of the stream,
    // the sound on the output's thread.
    auto [pictures, sound] = SplitSource(PlayerStreamSource(stream));
    // Stays null when the sound view holds no audio the decoder can open. The film is then opened
    // without sound rather than refused.
    std::shared_ptr<TSoundItem> soundtrack;
    if (auto decoder = TAudioDecoder::Open(TAvInput::Open(std::move(sound), fileName), kOutputRate, kOutputChannels))
        soundtrack = std::make_shared<TSoundItem>(std::move(decoder));
    // The video item is given the soundtrack too, and grabFrames becomes a bool.
    auto item = TVideoItem::Open(TAvInput::Open(std::move(pictures), fileName), grabFrames != 0, soundtrack);
    // A film whose pictures cannot be opened gives 0. Its soundtrack has not reached the mixer
    // yet, so no sound of it starts.
    if (!item) return 0;
    if (soundtrack) TSoundMixer::Instance().Add(soundtrack);
    return Videos().Add(std::move(item));
}

void veskVidmanDel(TVeskHandle h) { Videos().Remove(h); }

// Suspend and resume reach every video in the table.
void veskVidmanSuspend(void) {
    Videos().ForEach([](TVideoItem& v) { v.Suspend(); });
}

void veskVidmanResume(void) {
    Videos().ForEach([](TVideoItem& v) { v.Resume(); });
}

// Frames are taken by the player when it draws (NeedPaint, GetDC); no window
// message is needed for them.
void veskVidmanProcessEvent(const TVeskMessage*) {}

// Commands on an unknown handle do nothing.
void veskVideoPlay(TVeskHandle h) {
    if (auto v = Videos().Get(h)) v->Play();
}
void veskVideoPause(TVeskHandle h) {
    if (auto v = Videos().Get(h)) v->Pause();
}
int32_t veskVideoIsPlaying(TVeskHandle h) { return Ask(h, [](TVideoItem& v) { return Flag(v.IsPlaying()); }); }
int32_t veskVideoIsPaused(TVeskHandle h) { return Ask(h, [](TVideoItem& v) { return Flag(v.IsPaused()); }); }
int32_t veskVideoIsEnd(TVeskHandle h) { return Ask(h, [](TVideoItem& v) { return Flag(v.IsEnd()); }); }
int32_t veskVideoGetLen(TVeskHandle h) { return Ask(h, [](TVideoItem& v) { return v.LengthMs(); }); }
int32_t veskVideoGetPosition(TVeskHandle h) { return Ask(h, [](TVideoItem& v) { return v.PositionMs(); }); }
void veskVideoSetPosition(TVeskHandle h, int32_t ms) {
    if (auto v = Videos().Get(h)) v->SetPositionMs(ms);
}
int32_t veskVideoGetVol(TVeskHandle h) { return Ask(h, [](TVideoItem& v) { return v.Volume(); }); }
void veskVideoSetVol(TVeskHandle h, int32_t volume) {
    if (auto v = Videos().Get(h)) v->SetVolume(volume);
}
int32_t veskVideoGetPan(TVeskHandle h) { return Ask(h, [](TVideoItem& v) { return v.Pan(); }); }
void veskVideoSetPan(TVeskHandle h, int32_t pan) {
    if (auto v = Videos().Get(h)) v->SetPan(pan);
}
int32_t veskVideoGetAutoRepeat(TVeskHandle h) { return Ask(h, [](TVideoItem& v) { return Flag(v.AutoRepeat()); }); }
void veskVideoSetAutoRepeat(TVeskHandle h, int32_t flag) {
    if (auto v = Videos().Get(h)) v->SetAutoRepeat(flag != 0);
}
int32_t veskVideoGetSourceWidth(TVeskHandle h) { return Ask(h, [](TVideoItem& v) { return v.SourceWidth(); }); }
int32_t veskVideoGetSourceHeight(TVeskHandle h) { return Ask(h, [](TVideoItem& v) { return v.SourceHeight(); }); }
int32_t veskVideoGetVisible(TVeskHandle h) { return Ask(h, [](TVideoItem& v) { return Flag(v.Visible()); }); }
void veskVideoSetVisible(TVeskHandle h, int32_t flag) {
    if (auto v = Videos().Get(h)) v->SetVisible(flag != 0);
}
void veskVideoSetRect(TVeskHandle h, const TVeskRect* source, const TVeskRect* destination) {
    if (auto v = Videos().Get(h)) v->SetRect(source, destination);
}
// NeedPaint tells whether a picture is due, and the player then takes it with veskVideoGetDC.
int32_t veskVideoNeedPaint(TVeskHandle h) { return Ask(h, [](TVideoItem& v) { return Flag(v.NeedPaint()); }); }
// The frame pointer comes from the item. An unknown handle gives nullptr.
const TVeskFrame* veskVideoGetDC(TVeskHandle h) {
    const auto v = Videos().Get(h);
    return v ? v->Frame() : nullptr;
}

}  // extern "C"
