#pragma once

#include <string>

namespace vesk {

class TWdPage;

// What a reader who listens hears of a laid-out page (Shift-JIS): its
// characters in order, variable insertions as they show; no markup, no
// images, no events. A run of characters under one ruby is said by its
// reading, not by its base text: the reading is how the writer wants the
// word pronounced, and a synthesiser would guess a name's kanji wrongly. A
// line break of the text is "\n"; where layout wrapped a row, two
// single-byte characters (the words of a Latin text) are kept apart by a
// blank, anything else runs on as it does for Japanese.
std::string SpokenText(const TWdPage& page);

}  // namespace vesk
