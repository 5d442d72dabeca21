#pragma once

#include <string>
#include <string_view>

namespace vesk {

// Conversions at the edges of the engine: file names on disk, fonts, logs
// and the authoring tool's UTF-8 sources. Bytes that cannot be converted
// become '?' so a conversion never fails.
std::string SjisToUtf8(std::string_view sjis);
std::string Utf8ToSjis(std::string_view utf8);

// The one edge to a terminal or a log: a message made inside the engine
// (Shift-JIS) becomes UTF-8; one that is already valid UTF-8 (the tool's
// own messages, which quote its UTF-8 sources) passes unchanged. A message
// is one or the other as a whole: never join text of both encodings.
std::string TerminalText(std::string_view message);
bool IsValidUtf8(std::string_view text);

// Text the player typed or pasted (UTF-8 from the desktop) into Shift-JIS,
// character by character: a character Shift-JIS cannot hold is left out,
// never turned into '?'. False, with out empty, when the bytes are not
// valid UTF-8 (nothing of them is taken). refused counts what was left out.
bool TypedUtf8ToSjis(std::string_view utf8, std::string& out, std::size_t* refused = nullptr);

// A Shift-JIS string from a UTF-8 literal in our own sources, converted once
// and kept: messages and labels are written readably in the code.
const std::string& Sj(const char* utf8Literal);

}  // namespace vesk
