// The sound entry points: Ogg and WAV sounds played by the library, the
// decoding-only streams, and Windows Media audio from memory.

#include <cstring>
#include <vector>

#include "plugin/vesk/library_items.h"
#include "plugin/vesk/sound_mixer.h"
#include "plugin/vesk/vesk_api.h"

using namespace vesk::plugin;

namespace {

// Opens the container over the bytes, then its audio decoder. A source that is not valid sound
// gives nullptr. A rate or channel count of 0 leaves the choice to the decoder: a 44100 or 22050
// Hz source keeps its rate, any other rate becomes 44100, and the channels are the source's, at
// most two.
std::unique_ptr<TAudioDecoder> OpenSound(std::unique_ptr<TByteSource> source, const char* hint, int rate,
                                         int channels) {
    return TAudioDecoder::Open(TAvInput::Open(std::move(source), hint), rate, channels);
}

// The same item goes both to the mixer, which plays it, and to the table, which gives the handle
// the caller uses. A source that cannot be decoded adds nothing and gives handle 0.
TVeskHandle AddPlayed(THandleTable<TSoundItem>& table, std::unique_ptr<TByteSource> source, const char* hint) {
    auto decoder = OpenSound(std::move(source), hint, kOutputRate, kOutputChannels);
    if (!decoder) return 0;
    auto item = std::make_shared<TSoundItem>(std::move(decoder));
    TSoundMixer::Instance().Add(item);
    return table.Add(std::move(item));
}

// The item leaves the table first, so no entry point finds the handle any more. It then leaves the
// mixer by address, while the returned item still holds it. An unknown handle does nothing.
void DelPlayed(THandleTable<TSoundItem>& table, TVeskHandle h) {
    if (auto item = table.Remove(h)) TSoundMixer::Instance().Remove(item.get());
}

// The name only hints at the format; the contents decide.
const char* HintOf(int32_t isOgg) { return isOgg ? "sound.ogg" : "sound.wav"; }

// Ogg and Windows Media sounds live in separate tables, so a handle from one family is not found
// by the other family's entry points.
THandleTable<TSoundItem>& Ogg() { return Items().ogg; }
THandleTable<TSoundItem>& Wmp() { return Items().wmp; }

}  // namespace

// One entry point per operation of a played sound, for the Ogg and the
// Windows Media tables alike.
#define VESK_SOUND_OPERATIONS(PREFIX, TABLE)                                                             \
    void PREFIX##Play(TVeskHandle h) {                                                                   \
        if (auto i = TABLE().Get(h)) i->Play();                                                          \
    }                                                                                                    \
    void PREFIX##Pause(TVeskHandle h) {                                                                  \
        if (auto i = TABLE().Get(h)) i->Pause();                                                         \
    }                                                                                                    \
    int32_t PREFIX##IsPlaying(TVeskHandle h) {                                                           \
        return WithItem(TABLE(), h, [](TSoundItem& i) { return i.IsPlaying() ? -1 : 0; });               \
    }                                                                                                    \
    int32_t PREFIX##IsPaused(TVeskHandle h) {                                                            \
        return WithItem(TABLE(), h, [](TSoundItem& i) { return i.IsPaused() ? -1 : 0; });                \
    }                                                                                                    \
    int32_t PREFIX##IsEnd(TVeskHandle h) {                                                               \
        return WithItem(TABLE(), h, [](TSoundItem& i) { return i.IsEnd() ? -1 : 0; });                   \
    }                                                                                                    \
    int32_t PREFIX##GetLen(TVeskHandle h) {                                                              \
        return WithItem(TABLE(), h, [](TSoundItem& i) { return i.LengthMs(); });                         \
    }                                                                                                    \
    int32_t PREFIX##GetPosition(TVeskHandle h) {                                                         \
        return WithItem(TABLE(), h, [](TSoundItem& i) { return i.PositionMs(); });                       \
    }                                                                                                    \
    void PREFIX##SetPosition(TVeskHandle h, int32_t ms) {                                                \
        if (auto i = TABLE().Get(h)) i->SetPositionMs(ms);                                               \
    }                                                                                                    \
    int32_t PREFIX##GetVol(TVeskHandle h) {                                                              \
        return WithItem(TABLE(), h, [](TSoundItem& i) { return i.Volume(); });                           \
    }                                                                                                    \
    void PREFIX##SetVol(TVeskHandle h, int32_t v) {                                                      \
        if (auto i = TABLE().Get(h)) i->SetVolume(v);                                                    \
    }                                                                                                    \
    int32_t PREFIX##GetPan(TVeskHandle h) {                                                              \
        return WithItem(TABLE(), h, [](TSoundItem& i) { return i.Pan(); });                              \
    }                                                                                                    \
    void PREFIX##SetPan(TVeskHandle h, int32_t p) {                                                      \
        if (auto i = TABLE().Get(h)) i->SetPan(p);                                                       \
    }                                                                                                    \
    int32_t PREFIX##GetAutoRepeat(TVeskHandle h) {                                                       \
        return WithItem(TABLE(), h, [](TSoundItem& i) { return i.AutoRepeat() ? -1 : 0; });              \
    }                                                                                                    \
    void PREFIX##SetAutoRepeat(TVeskHandle h, int32_t flag) {                                            \
        if (auto i = TABLE().Get(h)) i->SetAutoRepeat(flag != 0);                                        \
    }

extern "C" {

// Gives veskOggPlay through veskOggSetAutoRepeat on the Ogg table, and the same set named veskWmp
// on the Windows Media table. Yes-or-no answers come back as -1 for true and 0 for false. A setter
// given a handle that is not in the table does nothing.
VESK_SOUND_OPERATIONS(veskOgg, Ogg)
VESK_SOUND_OPERATIONS(veskWmp, Wmp)

// Decoding runs on the sound output's thread as it mixes, so there is no
// thread of the library's own to switch on or off.
int32_t veskOggmanSetUseThread(int32_t) { return -1; }

// A null stream is refused before any source is made over it. isOgg only picks the name hint given
// to the container.
TVeskHandle veskOggmanAdd(void* stream, int32_t isOgg) {
    if (!stream) return 0;
    return AddPlayed(Ogg(), PlayerStreamSource(stream), HintOf(isOgg));
}

// Takes the sound out of the mixer as well as the table, so it stops being played.
void veskOggmanDel(TVeskHandle h) { DelPlayed(Ogg(), h); }

// Nothing to restore: the player's sound output does not lose its buffers.
void veskOggmanRestore(void) { TSoundMixer::Instance().Connect(); }

// The repeat position is offered for Ogg sounds only.
int32_t veskOggGetRepeatPos(TVeskHandle h) {
    return WithItem(Ogg(), h, [](TSoundItem& i) { return i.RepeatPosMs(); });
}

void veskOggSetRepeatPos(TVeskHandle h, int32_t ms) {
    if (auto i = Ogg().Get(h)) i->SetRepeatPosMs(ms);
}

// A decoding-only stream is never given to the mixer, so it plays nothing; the caller reads its
// samples with veskOggStrRead. Rate and channels of 0 let the decoder keep a 44100 or 22050 Hz
// source at its rate, turn other rates into 44100 and keep at most two channels.
TVeskHandle veskOggStrmanAdd(void* stream, int32_t isOgg) {
    if (!stream) return 0;
    auto decoder = OpenSound(PlayerStreamSource(stream), HintOf(isOgg), 0, 0);
    if (!decoder) return 0;
    return Items().streams.Add(std::make_shared<TDecodingStream>(std::move(decoder)));
}

void veskOggStrmanDel(TVeskHandle h) { Items().streams.Remove(h); }

// A null format gives 0 without the handle being looked up. A stream that is found copies its
// format and answers -1.
int32_t veskOggStrGetFormat(TVeskHandle h, TVeskWaveFormat* format) {
    if (!format) return 0;
    return WithItem(Items().streams, h, [&](TDecodingStream& s) {
        *format = s.Format();
        return -1;
    });
}

int32_t veskOggStrRead(TVeskHandle h, void* buffer, int32_t count) {
    return WithItem(Items().streams, h, [&](TDecodingStream& s) { return s.Read(buffer, count); });
}

int32_t veskOggStrGetSize(TVeskHandle h) {
    return WithItem(Items().streams, h, [](TDecodingStream& s) { return s.Size(); });
}

int32_t veskOggStrGetPos(TVeskHandle h) {
    return WithItem(Items().streams, h, [](TDecodingStream& s) { return s.Position(); });
}

void veskOggStrSetPos(TVeskHandle h, int32_t position) {
    if (auto s = Items().streams.Get(h)) s->SetPosition(position);
}

int32_t veskOggStrGetLen(TVeskHandle h) {
    return WithItem(Items().streams, h, [](TDecodingStream& s) { return s.LengthMs(); });
}

// Windows Media sound comes as a block of memory, not a stream. The bytes are copied into a vector
// at once, so the caller's block is not needed after the call. Null memory or a size of 0 or below
// gives handle 0.
TVeskHandle veskWmpmanAdd(const void* memory, int32_t size) {
    if (!memory || size <= 0) return 0;
    const auto* bytes = static_cast<const std::uint8_t*>(memory);
    return AddPlayed(Wmp(), MemorySource(std::vector<std::uint8_t>(bytes, bytes + size)), "sound.wma");
}

void veskWmpmanDel(TVeskHandle h) { DelPlayed(Wmp(), h); }

// Calls the mixer's Connect, as veskOggmanRestore does for the Ogg sounds.
void veskWmpmanRestore(void) { TSoundMixer::Instance().Connect(); }

// The player's sound output reports nothing through window messages.
void veskWmpmanProcessEvent(const TVeskMessage*) {}

}  // extern "C"
