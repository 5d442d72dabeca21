/*
 * Edits a field's Shift-JIS text. Caret and anchor are byte offsets kept on character starts, and
 * FieldNextStart and FieldPreviousStart step over "\r\n" as one character. Typing and pasting pass
 * through Filtered, which drops control characters, and then Insert, which replaces the selection
 * and caps what the player brings in at kMaxTypedText. KeyDown moves the caret or deletes around
 * it. The input method's composition is held apart from the text.
 */
#include "components/kinds/textfield.h"

#include "common/sjis.h"

namespace vesk {

namespace {

// Windows virtual-key codes for the keys KeyDown handles; kTab is also compared as a character
// code in Filtered.
constexpr int kBack = 8, kTab = 9, kEnter = 13;
constexpr int kEnd = 35, kHome = 36, kLeft = 37, kRight = 39, kDelete = 46, kA = 65;

// True only for a whole "\r\n" at pos; a lone '\r' or '\n' is not a break here.
bool BreakAt(const std::string& s, std::size_t pos) {
    return pos + 1 < s.size() && s[pos] == '\r' && s[pos + 1] == '\n';
}

// The characters a field keeps of typed text: no control characters but
// Tab in a multi-line field, and line breaks only where asked (as "\r\n").
std::string Filtered(const std::string& sjis, bool multiLine, bool keepBreaks) {
    std::string kept;
    for (std::size_t i = 0; i < sjis.size();) {
        const std::size_t len = SjisCharLen(sjis, i);
        const auto c = static_cast<unsigned char>(sjis[i]);
        // A "\r", a "\n" or a "\r\n" each counts as one break. So "a\rb\r\nc" gives "a\r\nb\r\nc"
        // with keepBreaks and "abc" without.
        if (c == '\r' || c == '\n') {
            if (keepBreaks) kept += "\r\n";
            i += c == '\r' && i + 1 < sjis.size() && sjis[i + 1] == '\n' ? 2 : 1;
            continue;
        }
        // c is always a lead byte, because the loop steps by whole characters, so trail bytes are
        // never tested here.
        if ((c < 0x20 && !(c == kTab && multiLine)) || c == 0x7F) {
            i += len;
            continue;
        }
        kept.append(sjis, i, len);
        i += len;
    }
    return kept;
}

// The longest head of s, cut at a character, no longer than room.
std::string Head(const std::string& s, std::size_t room) {
    // The last character that would end past room is dropped whole. With room 3 and "ab" followed
    // by a two-byte character, the ends go 1, 2, then 4 > 3 stops, giving "ab".
    std::size_t end = 0;
    while (end < s.size()) {
        const std::size_t next = FieldNextStart(s, end);
        if (next > room) break;
        end = next;
    }
    return s.substr(0, end);
}

}  // namespace

std::size_t FieldPreviousStart(const std::string& s, std::size_t pos) {
    // A "\r\n" just before pos is stepped back over at once. Otherwise the walk starts from 0,
    // since a Shift-JIS trail byte can look like a lead byte when read backwards.
    if (pos >= 2 && pos <= s.size() && BreakAt(s, pos - 2)) return pos - 2;
    std::size_t start = 0;
    for (std::size_t i = 0; i < pos && i < s.size(); i = FieldNextStart(s, i)) start = i;
    return start;
}

std::size_t FieldNextStart(const std::string& s, std::size_t pos) {
    // The min keeps a multibyte character cut off at the end from stepping past the text.
    if (pos >= s.size()) return s.size();
    if (BreakAt(s, pos)) return pos + 2;
    return std::min(s.size(), pos + SjisCharLen(s, pos));
}

void TTextField::SetText(const std::string& text) {
    text_ = text;
    caret_ = anchor_ = text_.size();
}

void TTextField::MoveCaret(std::size_t pos, bool extend) {
    pos = std::min(pos, text_.size());
    // Onto the start of the character holding pos.
    std::size_t start = 0;
    // Because i <= pos, a character starting at pos is itself chosen. A pos inside a two-byte
    // character at 1..2 (pos 2) falls back to 1.
    for (std::size_t i = 0; i <= pos && i < text_.size(); i = FieldNextStart(text_, i)) start = i;
    // No character starts at the end, so a pos there keeps the end.
    caret_ = pos >= text_.size() ? text_.size() : start;
    if (!extend) anchor_ = caret_;
}

void TTextField::SelectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

void TTextField::Compose(const std::string& sjis, std::size_t caret) {
    // The caret counts the characters before it, which filtering keeps.
    const std::string before = Filtered(sjis.substr(0, std::min(caret, sjis.size())), multiLine_, false);
    // A field that takes no typing shows no composition, and the caret is clamped to it; an
    // emptied composition puts its caret at 0.
    composition_ = Editable() ? Filtered(sjis, multiLine_, false) : std::string();
    compositionCaret_ = std::min(before.size(), composition_.size());
}

bool TTextField::DeleteSelection() {
    if (!HasSelection() || !Editable()) return false;
    // The selection bounds stay valid here because caret and anchor change only afterwards.
    text_.erase(SelStart(), SelEnd() - SelStart());
    caret_ = anchor_ = SelStart();
    return true;
}

void TTextField::Insert(const std::string& s) {
    if (s.empty()) return;
    DeleteSelection();
    // Room is 0 when scripts set a text at or over the limit, so nothing is inserted, though the
    // selection was still deleted. At size 65530 the room is 6.
    const std::size_t room = text_.size() < kMaxTypedText ? kMaxTypedText - text_.size() : 0;
    const std::string fits = s.size() <= room ? s : Head(s, room);
    text_.insert(caret_, fits);
    caret_ += fits.size();
    anchor_ = caret_;
}

bool TTextField::KeyDown(int vk, bool shift, bool ctrl) {
    switch (vk) {
        case kLeft:
            // Without Shift, an existing selection collapses to its near end instead of the caret
            // moving.
            if (HasSelection() && !shift) {
                MoveCaret(SelStart(), false);
                return true;
            }
            // false at the edge tells the caller the key changed nothing.
            if (caret_ == 0) return false;
            MoveCaret(FieldPreviousStart(text_, caret_), shift);
            return true;
        case kRight:
            if (HasSelection() && !shift) {
                MoveCaret(SelEnd(), false);
                return true;
            }
            if (caret_ >= text_.size()) return false;
            MoveCaret(FieldNextStart(text_, caret_), shift);
            return true;
        case kHome: MoveCaret(0, shift); return true;
        case kEnd: MoveCaret(text_.size(), shift); return true;
        case kA:
            if (!ctrl) return false;
            SelectAll();
            return true;
        case kBack: {
            if (!Editable()) return false;
            if (DeleteSelection()) return true;
            if (caret_ == 0) return false;
            // Backspace removes the whole character before the caret: both bytes of a Shift-JIS
            // character, or a full "\r\n".
            const std::size_t start = FieldPreviousStart(text_, caret_);
            text_.erase(start, caret_ - start);
            caret_ = anchor_ = start;
            return true;
        }
        case kDelete:
            if (!Editable()) return false;
            if (DeleteSelection()) return true;
            if (caret_ >= text_.size()) return false;
            text_.erase(caret_, FieldNextStart(text_, caret_) - caret_);
            anchor_ = caret_;
            return true;
        case kEnter:
            if (!multiLine_ || !Editable()) return false;
            // Insert also respects the limit: with one byte of room, Head drops "\r\n" whole,
            // since it is one two-byte character.
            Insert("\r\n");
            return true;
        default: return false;
    }
}

void TTextField::Type(const std::string& sjis) {
    if (!Editable()) return;
    // Line breaks come through KeyDown; Escape is no character.
    Insert(Filtered(sjis, multiLine_, false));
}

void TTextField::Paste(const std::string& sjis) {
    if (!Editable()) return;
    if (multiLine_) {
        Insert(Filtered(sjis, true, true));
        return;
    }
    // With no break, find gives npos and substr takes the whole string.
    const std::size_t end = sjis.find_first_of("\r\n");
    Insert(Filtered(sjis.substr(0, end), false, false));
}

}  // namespace vesk
