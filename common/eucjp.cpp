#include "common/eucjp.h"

namespace vesk {

namespace {

// The standard arithmetic from a JIS X 0208 pair (0x21-0x7E each) to its
// Shift-JIS pair. Any seven-bit values give bytes, so damaged text cannot
// go wrong here, only turn into other characters.
void AppendJisAsSjis(std::string& out, unsigned j1, unsigned j2) {
    const unsigned s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
    unsigned s2;
    if (j1 & 1) s2 = j2 + (j2 >= 0x60 ? 0x20 : 0x1F);
    else s2 = j2 + 0x7E;
    out.push_back(static_cast<char>(s1));
    out.push_back(static_cast<char>(s2));
}

}  // namespace

std::string EucJpToSjis(std::string_view euc) {
    std::string out;
    out.reserve(euc.size());
    for (std::size_t i = 0; i < euc.size(); ++i) {
        const auto c = static_cast<unsigned char>(euc[i]);
        if (c == 0) {
            out.push_back(' ');
        } else if (c <= 0x80 || c == 0xFF) {
            out.push_back(static_cast<char>(c));
        } else if (i + 1 < euc.size()) {
            const auto next = static_cast<unsigned char>(euc[++i]);
            if (c == 0x8E) out.push_back(static_cast<char>(next));
            else AppendJisAsSjis(out, c & 0x7F, next & 0x7Fu);
        }
    }
    return out;
}

}  // namespace vesk
