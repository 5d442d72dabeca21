/*
 * Collects platform input between frames and turns it into per-frame key, mouse, wheel and
 * text-field state. Apply records edges into raw buffers, while held flags change at once.
 * BeginFrame is called once per frame; it moves the raw buffers into what the queries read and
 * runs key repeat. Deactivating releases everything held, and while inactive, new presses, wheel
 * turns and field input are ignored.
 */
#include "components/registry/input_state.h"

#include <algorithm>
#include <utility>

namespace vesk {

using platform::TPlatformEvent;

void TInputState::SetActive(bool active) {
    // Only the change from active to inactive releases keys; setting the same state again does
    // nothing extra.
    if (active_ && !active) ReleaseAll();
    active_ = active;
}

// Losing the window also loses the key-up and button-up messages: nothing
// stays held while the window is away.
void TInputState::ReleaseAll() {
    for (int vk = 1; vk < 256; ++vk)
        if (keys_[vk].held) KeyUp(vk);
    lHeld_ = rHeld_ = false;
}

void TInputState::Apply(const TPlatformEvent& e) {
    switch (e.kind) {
        case TPlatformEvent::Kind::Activate: SetActive(true); break;
        case TPlatformEvent::Kind::Deactivate: SetActive(false); break;
        case TPlatformEvent::Kind::KeyDown:
            if (!IsKey(e.key)) break;
            // A field sees the system's repeats: a held Backspace goes on
            // deleting.
            FieldEvent({TFieldInput::Kind::Key, e.key, keys_[16].held, keys_[17].held, {}});
            if (!e.repeat) KeyDown(e.key);
            break;
        case TPlatformEvent::Kind::TextInput:
            FieldEvent({TFieldInput::Kind::Text, 0, false, false, e.text});
            break;
        case TPlatformEvent::Kind::TextComposition:
            FieldEvent({TFieldInput::Kind::Composition, 0, false, false, e.text,
                        static_cast<std::size_t>(std::max(e.x, 0))});
            break;
        case TPlatformEvent::Kind::KeyUp: KeyUp(e.key); break;
        case TPlatformEvent::Kind::MouseDown:
            // The position is updated first, so the press is seen at the event's location.
            MouseMove(e.x, e.y);
            MouseDown(e.button);
            break;
        case TPlatformEvent::Kind::MouseUp:
            MouseMove(e.x, e.y);
            MouseUp();
            break;
        case TPlatformEvent::Kind::MouseMove: MouseMove(e.x, e.y); break;
        case TPlatformEvent::Kind::WheelDown: Wheel(true); break;
        case TPlatformEvent::Kind::WheelUp: Wheel(false); break;
        default: break;
    }
}

void TInputState::FieldEvent(TFieldInput input) {
    // Field input past kMaxFieldInputs in one frame is dropped.
    if (!active_ || rawField_.size() >= kMaxFieldInputs) return;
    rawField_.push_back(std::move(input));
}

void TInputState::SetTextInput(bool on, const platform::TScreenRect& caret) {
    const bool moved = caret.Left != textCaret_.Left || caret.Top != textCaret_.Top ||
                       caret.Width != textCaret_.Width || caret.Height != textCaret_.Height;
    // Staying on with the same caret, or staying off, does nothing; a caret change while off is
    // not stored either.
    if (on == textInput_ && (!on || !moved)) return;
    textInput_ = on;
    textCaret_ = caret;
    if (TextInputChanged) TextInputChanged(on, caret);
}

void TInputState::KeyDown(int vk) {
    if (!active_ || !IsKey(vk)) return;
    // A second down without an up in between is a repeat, whoever sent it.
    if (keys_[vk].held) return;
    keys_[vk].held = true;
    rawDown_.push_back(vk);
}

void TInputState::KeyUp(int vk) {
    // There is no active check: a held key can be released at any time, and a key that is not held
    // never queues an up.
    if (!IsKey(vk) || !keys_[vk].held) return;
    keys_[vk].held = false;
    rawUp_.push_back(vk);
}

void TInputState::MouseDown(TPlatformEvent::Button button) {
    if (!active_) return;
    if (button == TPlatformEvent::Button::Left) {
        lHeld_ = true;
        // Left and right are exclusive: pressing one clears the other's held flag.
        rHeld_ = false;
        rawLPress_ = true;
    } else if (button == TPlatformEvent::Button::Right) {
        rHeld_ = true;
        lHeld_ = false;
        rawRPress_ = true;
    }
}

void TInputState::MouseUp() { lHeld_ = rHeld_ = false; }

void TInputState::MouseMove(std::int32_t x, std::int32_t y) {
    mouseX_ = x;
    mouseY_ = y;
}

void TInputState::Wheel(bool down) {
    if (!active_) return;
    (down ? rawWheelDown_ : rawWheelUp_) = true;
}

void TInputState::BeginFrame(std::int32_t elapsedMs) {
    lClick_ = std::exchange(rawLPress_, false);
    rClick_ = std::exchange(rawRPress_, false);
    wheelDown_ = std::exchange(rawWheelDown_, false);
    wheelUp_ = std::exchange(rawWheelUp_, false);
    wentDown_.clear();
    wentUp_.clear();
    repeated_.clear();

    for (int vk = 1; vk < 256; ++vk) {
        TKey& k = keys_[vk];
        k.pressed = false;
        k.repeat = false;
        if (!k.held) continue;
        // Example: a countdown of 30 with 50 ms elapsed goes to -20, so the key repeats and the
        // countdown becomes -20 plus kKeyRepeatInterval.
        k.countdown -= elapsedMs;
        if (k.countdown <= 0) {
            k.repeat = true;
            k.countdown += kKeyRepeatInterval;
            repeated_.push_back(vk);
        }
    }
    // A key that went down (even when already released again) is pressed
    // and repeating in this frame and starts its repeat delay.
    for (int vk : rawDown_) {
        TKey& k = keys_[vk];
        // A key that went down twice in one frame counts once.
        if (k.pressed) continue;
        k.pressed = true;
        k.countdown = kKeyRepeatDelay;
        wentDown_.push_back(vk);
        if (!k.repeat) {
            k.repeat = true;
            repeated_.push_back(vk);
        }
    }
    // The moved-from buffers are cleared below, so the next frame starts empty.
    wentUp_ = std::move(rawUp_);
    fieldInput_ = std::move(rawField_);
    rawField_.clear();
    rawDown_.clear();
    rawUp_.clear();
}

void TInputState::ForgetKeys() {
    // Held flags and wheel flags stay; only this frame's key edges are forgotten.
    for (TKey& k : keys_) k.pressed = k.repeat = false;
    wentDown_.clear();
    wentUp_.clear();
    repeated_.clear();
}

void TInputState::SetMouseX(std::int32_t x) {
    mouseX_ = x;
    // The cursor is moved with both coordinates, the other one as last known.
    if (MoveCursor) MoveCursor(mouseX_, mouseY_);
}

void TInputState::SetMouseY(std::int32_t y) {
    mouseY_ = y;
    if (MoveCursor) MoveCursor(mouseX_, mouseY_);
}

bool TInputState::KeyPush(int k) {
    // Codes 256 and 257 are the wheel, which has no held state: push, click and repeat all answer
    // this frame's turn.
    if (k == 256) return wheelDown_;
    if (k == 257) return wheelUp_;
    return IsKey(k) && keys_[k].held;
}

bool TInputState::KeyClick(int k) {
    if (k == 256) return wheelDown_;
    if (k == 257) return wheelUp_;
    return IsKey(k) && keys_[k].pressed;
}

bool TInputState::KeyRepeat(int k) {
    if (k == 256) return wheelDown_;
    if (k == 257) return wheelUp_;
    return IsKey(k) && keys_[k].repeat;
}

}  // namespace vesk
