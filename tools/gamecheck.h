#pragma once

#include <string>
#include <vector>

namespace vesk::tool {

// One thing a game's sources get wrong, at its source line (0: the file as
// a whole). Texts are UTF-8.
struct TFinding {
    std::string File;
    int Line = 0;
    std::string Message;
};

// Reads the text sources of the game in folder (with its other files) and
// finds what they name but do not have: pages, labels and event pages,
// pictures, sounds and other files, variables used but never declared,
// labels nothing leads to, text Shift-JIS cannot hold, and everything the
// build itself refuses (variables and labels are judged only when every
// page builds). Sorted by file and line.
std::vector<TFinding> CheckGame(const std::string& folder);

}  // namespace vesk::tool
