#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// An INI text: "[Section]" lines and "key=value" lines below them. Section
// and key names are matched without regard to ASCII letter case, blanks
// around names and values are ignored, and the first of two equal keys
// wins, as the settings readers of the desktop do. Lines starting with ';'
// are comments.
class TIniFile {
public:
    explicit TIniFile(std::string_view text);

    bool HasKey(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           const std::string& fallback) const;
    // A decimal integer (with optional sign, or hexadecimal after "0x" or
    // "$"); the fallback when the value is missing, malformed or out of the
    // 32-bit range.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t fallback) const;
    // An integer value: 0 is false, any other is true.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

private:
    struct Entry {
        std::string section, key, value;
    };
    const Entry* Find(std::string_view section, std::string_view key) const;
    std::vector<Entry> entries_;
};

// The machine settings of "game.ini" as the player uses them.
struct TGameSettings {
    bool DirectSound = true;       // [Sound] DirectSound
    std::int32_t DelayTime = 500;  // [Sound] DelayTime, normalised
    bool UseWMP = false;           // [Video] UseWMP
    bool ReadAloud = false;        // [Speech] ReadAloud: self-voicing, toggled with V
};

// The delay as the wave-out engine uses it: truncated toward zero to a
// multiple of 100, then clamped to 100...500.
std::int32_t NormaliseDelayTime(std::int32_t delay);

// The settings of a "game.ini" text; keys that are missing keep their
// defaults.
TGameSettings ParseGameSettings(std::string_view iniText);

// The INI text with key of section set to value, every other line kept as
// it was, in its order. The line that TIniFile reads the key from gets the
// new value after its "="; a key the section lacks is added after the
// section's last line that is not blank; a missing section is added at the
// end. New lines end as the text's lines do (CR LF for a text without
// lines, as the desktop writes them).
std::string SetIniValue(std::string_view iniText, std::string_view section, std::string_view key,
                        std::string_view value);

// The text the settings dialog writes back: "DirectSound" (1 or 0) and
// "DelayTime" into section "Sound" of iniText, the rest kept.
std::string WithSoundSettings(std::string_view iniText, bool directSound, std::int32_t delayTime);

}  // namespace vesk
