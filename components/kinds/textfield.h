#pragma once

#include <cstdint>
#include <string>

#include "gfx/rect.h"

namespace vesk {

// The text-input field of an edit or a memo: the text the player types
// (Shift-JIS) with its caret, the look the scripts give it, and where on
// the game screen it lies and whether it shows and holds the keyboard. A
// single-line field drops Enter, Escape and Tab; a multi-line one starts a
// new line ("\r\n") on Enter. A read-only or disabled field takes no
// typing.
class TTextField {
public:
    explicit TTextField(bool multiLine) : multiLine_(multiLine) {}

    bool MultiLine() const { return multiLine_; }

    const std::string& Text() const { return text_; }
    // The caret goes to the end of the new text.
    void SetText(const std::string& text);
    // Byte offset of the caret, always at the start of a character.
    std::size_t Caret() const { return caret_; }

    std::string FontName;
    std::int32_t FontHeight = 0;  // as set; readers take its absolute value
    std::uint8_t FontStyle = 0;   // the font-style bits
    std::int32_t FontColor = 0;
    std::int32_t Color = 0xFFFFFF;  // background
    bool ReadOnly = false;
    bool Enabled = true;
    std::int32_t Alignment = 0;  // HA_LEFT, HA_CENTER, HA_RIGHT (multi-line)

    TRect Bounds;
    bool Shown = false;
    bool Focused = false;

    // A key went down in the field: editing keys (Backspace, Delete, the
    // caret keys, Home, End, and Enter in a multi-line field) act on the
    // text; false for keys that change nothing.
    bool KeyDown(int vk);
    // Characters arrived (typed or composed): inserted at the caret, less
    // the control characters a single-line field drops.
    void Type(const std::string& sjis);

private:
    bool Editable() const { return Enabled && !ReadOnly; }
    void Insert(const std::string& s);

    bool multiLine_;
    std::string text_;
    std::size_t caret_ = 0;
};

}  // namespace vesk
