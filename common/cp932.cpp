/*
 * Converts text between Shift-JIS (CP932) and UTF-8 through iconv, checks UTF-8 by hand, and
 * caches converted literals. SjisToUtf8 and Utf8ToSjis share one lossy converter. TypedUtf8ToSjis
 * validates with IsValidUtf8 first and then converts one character at a time, so a character that
 * fails is dropped rather than replaced. TerminalText uses the same check to decide whether a
 * message needs converting.
 */
#include "common/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>

namespace vesk {

namespace {

std::string Convert(const char* to, const char* from, std::string_view in) {
    iconv_t cd = iconv_open(to, from);
    // When iconv cannot open this pair of encodings, the input comes back unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    std::string out;
    out.reserve(in.size() * 2);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buffer[1024];
    while (srcLeft > 0) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        // iconv moves src and dst forward and lowers both counts, so whatever it converted before
        // stopping is appended, even on an error.
        const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (r == static_cast<std::size_t>(-1)) {
            // E2BIG only means the 1024-byte buffer is full: the loop empties it and resumes at
            // the same src.
            if (errno == E2BIG) continue;
            // An invalid or incomplete sequence: replace one byte and go on.
            out.push_back('?');
            // Each skipped byte costs one '?', so a lone lead byte at the very end of the input
            // becomes a single '?'.
            ++src;
            --srcLeft;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) { return Convert("UTF-8", "CP932", sjis); }

std::string Utf8ToSjis(std::string_view utf8) { return Convert("CP932", "UTF-8", utf8); }

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t code = 0;
        // Leads 0x80-0xC1 and 0xF5-0xFF fall to the final else and are rejected: continuation
        // bytes, the overlong two-byte leads C0 and C1, and values past F4.
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // Every continuation byte must lie inside the text. For "\xC3" alone, i 0 plus extra 1 is
        // not below size 1, so it is rejected.
        if (i + static_cast<std::size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            // Six bits per continuation byte: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            code = code << 6 | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point.
        if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

bool TypedUtf8ToSjis(std::string_view utf8, std::string& out, std::size_t* refused) {
    out.clear();
    if (refused) *refused = 0;
    if (!IsValidUtf8(utf8)) return false;
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The validation above makes this length exact: on valid input 0xC2-0xDF are the only
        // leads below 0xE0 that are not ASCII.
        const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char* src = const_cast<char*>(utf8.data() + i);
        std::size_t srcLeft = len;
        char buffer[8];
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        // One character at a time: a failure refuses exactly that one.
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0) {
            if (refused) ++*refused;
            // Resets iconv's state after a refusal, so the next character starts clean.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        } else {
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
        }
        i += len;
    }
    iconv_close(cd);
    // True even when every character was refused and out is empty.
    return true;
}

std::string TerminalText(std::string_view message) {
    // Pure ASCII is valid UTF-8, so it passes unchanged.
    return IsValidUtf8(message) ? std::string(message) : SjisToUtf8(message);
}

// The cache is keyed by the pointer, not the text: the same words at two addresses get two
// entries. Entries are never erased and std::map nodes do not move, so the returned reference
// stays valid after the lock is released.
const std::string& Sj(const char* utf8Literal) {
    static std::mutex lock;
    static std::map<const char*, std::string> cache;
    std::lock_guard<std::mutex> guard(lock);
    auto it = cache.find(utf8Literal);
    if (it == cache.end()) it = cache.emplace(utf8Literal, Utf8ToSjis(utf8Literal)).first;
    return it->second;
}

}  // namespace vesk
