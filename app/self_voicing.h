#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "components/registry/input_state.h"
#include "components/registry/speech_feed.h"
#include "components/registry/vbaselist.h"
#include "platform/speech.h"

namespace vesk {

// The player's self-voicing, for readers who cannot see the screen. Off
// until the player presses V; while on, the message pages are said as they
// come to be shown and the items of lists, menus and buttons as they come
// under the pointer or the keys. What comes within one frame step is said
// as one utterance, in order (a name box and its message box filled
// together are both heard); each frame's utterance cuts off the one before.
// Turning it on says "Speech on" ("読み上げオン" under a Japanese locale);
// turning it off silences it at once. V is left alone while a text field
// holds the keyboard (it is typed there) and with Ctrl or Alt held (Ctrl+V
// pastes). The game's scripts see the key as well.
class TSelfVoicing final : public TSpeechFeed {
public:
    static constexpr int kToggleKey = 'V';

    // Opens the speech port when it is first needed (never fails: the null
    // port stands in).
    using TOpenSpeech = std::function<std::unique_ptr<platform::TSpeech>()>;
    // Keeps the new state so that the next run starts with it.
    using TStoreState = std::function<void(bool on)>;
    // Told of the port once opened and again with nullptr before it goes
    // (the player mixes a port that speaks through its own sound).
    using TAttachSpeech = std::function<void(platform::TSpeech*)>;

    TSelfVoicing(bool on, TOpenSpeech open, TStoreState store, TAttachSpeech attach = {});
    ~TSelfVoicing() override;
    TSelfVoicing(const TSelfVoicing&) = delete;
    TSelfVoicing& operator=(const TSelfVoicing&) = delete;

    bool On() const { return on_; }
    void SetOn(bool on);
    // After the registry's input pass: V toggles, unless a text field holds
    // the keyboard or Ctrl or Alt is held with it (Ctrl+V pastes).
    void FrameInput(const TVeskBaseList& registry, TInputState& input);

    // TSpeechFeed: kept for the end of the frame step while on.
    void Say(const std::string& sjisText) override;
    // The end of a frame step: what was said in it goes to the port.
    void FrameDone();

private:
    platform::TSpeech& Speech();

    bool on_;
    TOpenSpeech open_;
    TStoreState store_;
    TAttachSpeech attach_;
    std::unique_ptr<platform::TSpeech> speech_;
    std::vector<std::string> pending_;  // this frame step's texts
};

}  // namespace vesk
