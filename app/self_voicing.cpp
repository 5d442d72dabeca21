/*
 * Collects the texts said during a frame step and, at FrameDone, joins them into one utterance for
 * a speech port that is opened on first use. FrameInput toggles the state on the V key, and SetOn
 * stores the state and either announces it or silences the port.
 */
#include "app/self_voicing.h"

#include <algorithm>

#include "common/cp932.h"
#include "components/kinds/vedit.h"
#include "platform/locale.h"

namespace vesk {

TSelfVoicing::TSelfVoicing(bool on, TOpenSpeech open, TStoreState store, TAttachSpeech attach)
    : on_(on), open_(std::move(open)), store_(std::move(store)), attach_(std::move(attach)) {}

TSelfVoicing::~TSelfVoicing() {
    if (speech_ && attach_) attach_(nullptr);
}

// The port opens only when something is first spoken; attach_ hears of it once, and the destructor
// tells it nullptr only when a port was opened.
platform::TSpeech& TSelfVoicing::Speech() {
    if (!speech_) {
        speech_ = open_();
        if (attach_) attach_(speech_.get());
    }
    return *speech_;
}

void TSelfVoicing::SetOn(bool on) {
    if (on == on_) return;
    on_ = on;
    if (store_) store_(on);
    if (on) {
        Say(platform::SystemLanguageIsJapanese() ? Sj("読み上げオン") : std::string("Speech on"));
        return;
    }
    // Texts already pending in this step are dropped as well, so FrameDone speaks nothing from it.
    pending_.clear();
    if (speech_) speech_->Stop();
}

void TSelfVoicing::FrameInput(const TVeskBaseList& registry, TInputState& input) {
    constexpr int kCtrl = 17, kAlt = 18;
    const auto& down = input.WentDown();
    if (std::find(down.begin(), down.end(), kToggleKey) == down.end()) return;
    if (input.KeyPush(kCtrl) || input.KeyPush(kAlt)) return;
    const auto* field = dynamic_cast<const TVeskCustomEdit*>(registry.Focused());
    if (field && field->HoldsKeyboard()) return;
    SetOn(!on_);
}

void TSelfVoicing::Say(const std::string& sjisText) {
    // A text said twice in a step (a page set and then turned to) is heard once.
    if (on_ && (pending_.empty() || pending_.back() != sjisText)) pending_.push_back(sjisText);
}

void TSelfVoicing::FrameDone() {
    if (pending_.empty()) return;
    std::string text;
    // Texts are joined with newlines: "A" and "B" become "A\nB".
    for (const std::string& t : pending_) text += (text.empty() ? "" : "\n") + t;
    pending_.clear();
    const platform::TUtterance u = platform::MakeUtterance(text);
    if (!u.Text.empty()) Speech().Say(u);
}

}  // namespace vesk
