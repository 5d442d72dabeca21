#include "text/spoken_text.h"

#include "text/char_code.h"
#include "text/wd_glyph.h"
#include "text/wd_page.h"
#include "text/wd_row.h"

namespace vesk {

std::string SpokenText(const TWdPage& page) {
    std::string out;
    std::string ruby;          // the reading of the run being said, "" outside one
    bool lastSingle = false;   // the last character said was a single-byte one, not a blank
    bool wrapped = false;      // a row ended without a line break since it
    for (int r = 0; r < page.RowCount(); ++r) {
        const TWdGlyph& row = page.Row(r);
        bool rowBroke = false;
        for (int i = 0; i < row.ChildCount(); ++i) {
            const TWdGlyph& g = *row.Child(i);
            if (g.ClassCode() == WD_RETURN) {
                out += '\n';
                ruby.clear();
                lastSingle = wrapped = false;
                rowBroke = true;
                continue;
            }
            if (g.ClassCode() != WD_CHAR) continue;
            const std::string reading = g.Ruby();
            if (!reading.empty() && reading == ruby) continue;
            ruby = reading;
            const std::string text = reading.empty() ? CodeText(g.Code()) : reading;
            if (text.empty()) continue;
            const bool single = reading.empty() && g.Code() > 0x20 && g.Code() < 0x100;
            if (wrapped && lastSingle && single) out += ' ';
            wrapped = false;
            out += text;
            lastSingle = single;
        }
        if (!rowBroke) wrapped = true;
    }
    return out;
}

}  // namespace vesk
