#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "gfx/rect.h"

namespace vesk {

// The text-input field of an edit or a memo: the text the player types
// (Shift-JIS) with its caret and selection, the input method's unfinished
// text, the look the scripts give it, and where on the game screen it lies
// and whether it shows and holds the keyboard. A single-line field drops
// Enter, Escape and Tab; a multi-line one starts a new line ("\r\n") on
// Enter. A read-only or disabled field takes no typing. A line break is
// one character for the caret.
class TTextField {
public:
    // The player brings at most this many bytes into a field by typing or
    // pasting; a paste is cut (at a character) to what still fits. Scripts
    // may set longer texts.
    static constexpr std::size_t kMaxTypedText = 64 * 1024;

    explicit TTextField(bool multiLine) : multiLine_(multiLine) {}

    bool MultiLine() const { return multiLine_; }

    const std::string& Text() const { return text_; }
    // The caret goes to the end of the new text; nothing is selected.
    void SetText(const std::string& text);
    // Byte offset of the caret, always at the start of a character.
    std::size_t Caret() const { return caret_; }
    // The selection runs between the anchor and the caret.
    std::size_t Anchor() const { return anchor_; }
    std::size_t SelStart() const { return std::min(anchor_, caret_); }
    std::size_t SelEnd() const { return std::max(anchor_, caret_); }
    bool HasSelection() const { return anchor_ != caret_; }
    std::string SelectedText() const { return text_.substr(SelStart(), SelEnd() - SelStart()); }
    // Puts the caret at the character start at or before pos; extend keeps
    // the anchor (a selection), else it follows the caret.
    void MoveCaret(std::size_t pos, bool extend);
    void SelectAll();

    // The input method's unfinished text, shown at the caret until it is
    // typed or ended (""), with the input method's own caret in it (a byte
    // offset; past its end: at its end).
    const std::string& Composition() const { return composition_; }
    std::size_t CompositionCaret() const { return compositionCaret_; }
    void Compose(const std::string& sjis, std::size_t caret = std::string::npos);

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
    // How far the text is scrolled (pixels): across for a single line, down
    // for many.
    std::int32_t ScrollX = 0, ScrollY = 0;

    // A key went down in the field: editing keys (Backspace, Delete, the
    // caret keys Left, Right, Home and End, with Shift selecting, Ctrl+A,
    // and Enter in a multi-line field) act on the text; false for keys
    // that change nothing. Up, Down and the line-wise Home and End of a
    // multi-line field need its layout: the component moves those.
    bool KeyDown(int vk, bool shift = false, bool ctrl = false);
    // Characters arrived (typed or composed): they replace the selection at
    // the caret, less the control characters a field drops, cut to what
    // still fits under kMaxTypedText.
    void Type(const std::string& sjis);
    // Clipboard text pasted: a single-line field takes its first line; a
    // multi-line one takes every line, its breaks made "\r\n". Then as Type.
    void Paste(const std::string& sjis);
    // Removes the selection (when editable); false when nothing went.
    bool DeleteSelection();

private:
    bool Editable() const { return Enabled && !ReadOnly; }
    void Insert(const std::string& s);

    bool multiLine_;
    std::string text_;
    std::size_t caret_ = 0, anchor_ = 0;
    std::string composition_;
    std::size_t compositionCaret_ = 0;
};

// Character steps over Shift-JIS text where "\r\n" is one character.
std::size_t FieldPreviousStart(const std::string& s, std::size_t pos);
std::size_t FieldNextStart(const std::string& s, std::size_t pos);

}  // namespace vesk
