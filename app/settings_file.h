#pragma once

#include <cstdint>
#include <string>

#include "app/gameini.h"

namespace vesk {

// "game.ini" beside the executable, read and written whole. The player
// never writes it in place: the new text goes to a file of its own that is
// renamed over the old one, so a failed write leaves the old file as it was.

// The largest "game.ini" read; a larger file counts as damaged.
inline constexpr std::int64_t kMaxGameIniSize = 1 << 20;

// The file's text as it was read.
struct TGameIniText {
    bool Exists = false;  // a file of that name was there
    bool Usable = true;   // false: it exists but could not be read whole (Problem says why)
    std::string Text;     // its bytes when usable
    std::string Problem;  // UTF-8
};

std::string GameIniPath(const std::string& exeFolder);

// Reads the file; never raises.
TGameIniText ReadGameIniText(const std::string& exeFolder);

// The settings in the file; the defaults when it does not exist. A file
// that cannot be read keeps the defaults, and says so on standard error.
TGameSettings ReadGameSettings(const std::string& exeFolder);

// The settings dialog's OK: "DirectSound" and "DelayTime" written into
// section "Sound", every other section and key kept, the file created when
// absent. Raises EVeskError with the reason (Shift-JIS) when the file cannot
// be read whole (nothing is written then, so nothing of it is lost) or the
// new file cannot be written (the old one stays as it was).
void SaveSoundSettings(const std::string& exeFolder, bool directSound, std::int32_t delayTime);

// The V key's self-voicing state: "ReadAloud" (1 or 0) written into section
// "Speech" the same way.
void SaveReadAloud(const std::string& exeFolder, bool on);

}  // namespace vesk
