#include "components/kinds/textfield.h"

#include "common/sjis.h"

namespace vesk {

namespace {

constexpr int kBack = 8, kTab = 9, kEnter = 13, kEscape = 27;
constexpr int kEnd = 35, kHome = 36, kLeft = 37, kRight = 39, kDelete = 46;

// The start of the character before pos (0 at the start).
std::size_t PreviousStart(const std::string& s, std::size_t pos) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < pos && i < s.size(); i += SjisCharLen(s, i)) start = i;
    return start;
}

std::size_t NextStart(const std::string& s, std::size_t pos) {
    return pos < s.size() ? pos + SjisCharLen(s, pos) : s.size();
}

}  // namespace

void TTextField::SetText(const std::string& text) {
    text_ = text;
    caret_ = text_.size();
}

void TTextField::Insert(const std::string& s) {
    text_.insert(caret_, s);
    caret_ += s.size();
}

bool TTextField::KeyDown(int vk) {
    switch (vk) {
        case kLeft:
            if (caret_ == 0) return false;
            caret_ = PreviousStart(text_, caret_);
            return true;
        case kRight:
            if (caret_ >= text_.size()) return false;
            caret_ = NextStart(text_, caret_);
            return true;
        case kHome: caret_ = 0; return true;
        case kEnd: caret_ = text_.size(); return true;
        case kBack: {
            if (!Editable() || caret_ == 0) return false;
            const std::size_t start = PreviousStart(text_, caret_);
            text_.erase(start, caret_ - start);
            caret_ = start;
            return true;
        }
        case kDelete:
            if (!Editable() || caret_ >= text_.size()) return false;
            text_.erase(caret_, NextStart(text_, caret_) - caret_);
            return true;
        case kEnter:
            if (!multiLine_ || !Editable()) return false;
            Insert("\r\n");
            return true;
        default: return false;
    }
}

void TTextField::Type(const std::string& sjis) {
    if (!Editable()) return;
    std::string kept;
    for (std::size_t i = 0; i < sjis.size(); i += SjisCharLen(sjis, i)) {
        const auto c = static_cast<unsigned char>(sjis[i]);
        // Line breaks come through KeyDown, Escape is no character; a
        // single-line field also drops Tab.
        if (c == kEnter || c == '\n' || c == kEscape) continue;
        if (!multiLine_ && c == kTab) continue;
        kept.append(sjis, i, SjisCharLen(sjis, i));
    }
    Insert(kept);
}

}  // namespace vesk
