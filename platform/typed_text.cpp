/*
 * Turns UTF-8 from typing, the input method and the clipboard into Shift-JIS through
 * TypedUtf8ToSjis. For a composition it also turns the caret from a count of characters into a
 * byte offset in the converted text.
 */
#include "platform/typed_text.h"

#include <algorithm>

#include "common/cp932.h"

namespace vesk::platform {

namespace {

// The bytes of the first count characters of valid UTF-8.
std::size_t Utf8Prefix(std::string_view utf8, int count) {
    std::size_t i = 0;
    for (int n = 0; n < count && i < utf8.size(); ++n) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length: under 0x80 one byte, under 0xE0 two, under 0xF0
        // three, else four. Continuation bytes are never looked at.
        i += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }
    // Clamps when the last counted sequence is cut short by the end of the text.
    return std::min(i, utf8.size());
}

}  // namespace

bool TypedTextEvent(TPlatformEvent::Kind kind, std::string_view utf8, TPlatformEvent& out, int cursor) {
    std::string sjis;
    if (!TypedUtf8ToSjis(utf8, sjis)) return false;
    if (kind == TPlatformEvent::Kind::TextInput && sjis.empty()) return false;
    out = TPlatformEvent{};
    out.kind = kind;
    // With no caret given, x is the whole converted length, so the caret stands at the end.
    out.x = static_cast<int>(sjis.size());
    if (cursor >= 0) {
        // What stands before the caret, converted alike.
        std::string before;
        // Example: "aあb" with cursor 2 gives a prefix of 4 UTF-8 bytes. "aあ" is 3 bytes in
        // Shift-JIS, so x = 3.
        TypedUtf8ToSjis(utf8.substr(0, Utf8Prefix(utf8, cursor)), before);
        out.x = static_cast<int>(before.size());
    }
    out.text = std::move(sjis);
    return true;
}

std::string ClipboardToSjis(std::string_view utf8) {
    std::string sjis;
    TypedUtf8ToSjis(utf8, sjis);
    return sjis;
}

}  // namespace vesk::platform
