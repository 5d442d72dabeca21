#pragma once

#include <string>

namespace vesk {

class TQsWord;

// Where message boxes find their text: the stored glyph lists of the
// text-insertion commands of the compiled script pages. Boxes keep no copy
// of the text, only the page name and the command's index, so a saved game
// and the message history point back into the script.
class TMesTextSource {
public:
    virtual ~TMesTextSource() = default;
    // Whether the script page can still be read from any source.
    virtual bool PageExists(const std::string& page) = 0;
    // The parsed glyphs of the text-insertion command at index command of
    // page; nullptr when the page cannot be read, the index lies outside it
    // or the command there inserts no text. The engine stays valid until
    // the next call.
    virtual const TQsWord* CommandText(const std::string& page, int command) = 0;
};

}  // namespace vesk
