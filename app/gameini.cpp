/*
 * Reads and edits INI text. TIniFile parses the text once into an ordered list of section, key and
 * value entries, and its readers search that list with SjisSameText, answering the caller's
 * fallback when an entry is missing or does not parse; ParseGameSettings reads the sound, video
 * and speech options through it. SetIniValue edits the text itself rather than the parsed form: it
 * splits the lines with their ends kept, then either replaces just the value of a matching key,
 * inserts a key line into the first matching section, or appends a new section, so every other
 * byte stays as it was. WithSoundSettings applies two such edits one after the other.
 */
#include "app/gameini.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "common/sjis.h"

namespace vesk {

namespace {

// Strips spaces and tabs at both ends and also a trailing CR, so CRLF lines parse like LF lines.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

// Lines before any section header get an empty section name. Repeated keys are all kept in order,
// and since Find returns the first match, the first occurrence wins.
TIniFile::TIniFile(std::string_view text) {
    std::string section;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = Trim(text.substr(0, nl));
        // On a last line with no newline, nl is npos and the whole rest of the text is consumed.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // For "[Sound]", close is 6 and substr(1, 5) gives "Sound"; when the ']' is missing,
            // the rest of the line becomes the name.
            section = std::string(Trim(line.substr(1, close == std::string_view::npos
                                                          ? std::string_view::npos
                                                          : close - 1)));
            continue;
        }
        const std::size_t eq = line.find('=');
        // Lines without '=' are skipped; a line such as "=x" gives an entry whose key is empty.
        if (eq == std::string_view::npos) continue;
        entries_.push_back({section, std::string(Trim(line.substr(0, eq))),
                            std::string(Trim(line.substr(eq + 1)))});
    }
}

const TIniFile::Entry* TIniFile::Find(std::string_view section, std::string_view key) const {
    for (const Entry& e : entries_) {
        if (SjisSameText(e.section, section) && SjisSameText(e.key, key)) return &e;
    }
    return nullptr;
}

bool TIniFile::HasKey(std::string_view section, std::string_view key) const {
    return Find(section, key) != nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 const std::string& fallback) const {
    const Entry* e = Find(section, key);
    return e ? e->value : fallback;
}

// Accepts an optional sign, then a decimal number, a "0x" or "0X" hex number, or a "$" hex number.
// For example, "-$1F" sets negative, switches to base 16, parses "1F" as 31 and answers -31.
std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t fallback) const {
    const Entry* e = Find(section, key);
    if (!e) return fallback;
    std::string_view v = e->value;
    bool negative = false;
    if (!v.empty() && (v.front() == '-' || v.front() == '+')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    int base = 10;
    // The size test needs a digit after the prefix: "0x" alone stays base 10, parses only its "0",
    // and so falls back.
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        base = 16;
        v.remove_prefix(2);
    } else if (v.size() > 1 && v[0] == '$') {
        base = 16;
        v.remove_prefix(1);
    }
    // A second sign after a sign or hex prefix is rejected; without this, from_chars would read
    // "0x-5" as -5.
    if (v.empty() || v.front() == '-' || v.front() == '+') return fallback;
    std::int64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), magnitude, base);
    // Trailing characters such as "12abc" leave end short, and a magnitude beyond int64 sets ec,
    // so both fall back.
    if (ec != std::errc() || end != v.data() + v.size()) return fallback;
    const std::int64_t value = negative ? -magnitude : magnitude;
    // "2147483648" fits in the int64 but not in int32, so it falls back, while "-2147483648" is
    // accepted.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return fallback;
    return static_cast<std::int32_t>(value);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    // Any nonzero integer reads as true; words such as "true" do not parse and give the fallback.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

std::int32_t NormaliseDelayTime(std::int32_t delay) {
    // Division truncates toward zero before clamping: 250 gives 200, 99 gives 0 and then 100, 720
    // gives 700 and then 500, and -50 gives 100.
    return std::clamp(delay / 100 * 100, 100, 500);
}

TGameSettings ParseGameSettings(std::string_view iniText) {
    const TIniFile ini(iniText);
    // Keys that are missing or unreadable keep the TGameSettings defaults; the default DelayTime
    // is also passed through NormaliseDelayTime.
    TGameSettings s;
    s.DirectSound = ini.ReadBool("Sound", "DirectSound", s.DirectSound);
    s.DelayTime = NormaliseDelayTime(ini.ReadInteger("Sound", "DelayTime", s.DelayTime));
    s.UseWMP = ini.ReadBool("Video", "UseWMP", s.UseWMP);
    s.ReadAloud = ini.ReadBool("Speech", "ReadAloud", s.ReadAloud);
    return s;
}

namespace {

// A line of the text, its end of line kept apart.
struct TIniLine {
    std::string_view body, end;
};

std::vector<TIniLine> SplitLines(std::string_view text) {
    std::vector<TIniLine> lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        std::string_view end;
        if (nl != std::string_view::npos) end = text.substr(nl, 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            // For "abc\r\n", the body shrinks to "abc" and end becomes substr(3, 2), that is
            // "\r\n"; a final line ending in a bare CR keeps "\r" as its end.
            end = text.substr(line.size(), end.size() + 1);
        }
        lines.push_back({line, end});
        text.remove_prefix(std::min(text.size(), line.size() + end.size()));
    }
    return lines;
}

// The section a "[...]" line opens, as TIniFile reads it; false for other
// lines.
bool SectionOf(std::string_view body, std::string_view& name) {
    // The same rule as the TIniFile constructor, so an edit finds the section the reader uses.
    const std::string_view line = Trim(body);
    if (line.empty() || line.front() != '[') return false;
    const std::size_t close = line.find(']');
    name = Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return true;
}

// Whether the line sets key; eq is where its "=" stands.
bool SetsKey(std::string_view body, std::string_view key, std::size_t& eq) {
    const std::string_view line = Trim(body);
    if (line.empty() || line.front() == ';' || line.front() == '[') return false;
    // eq is searched in the untrimmed body, so it indexes the body directly when the value is
    // spliced in.
    eq = body.find('=');
    return eq != std::string_view::npos && SjisSameText(Trim(body.substr(0, eq)), key);
}

}  // namespace

std::string SetIniValue(std::string_view iniText, std::string_view section, std::string_view key,
                        std::string_view value) {
    const std::vector<TIniLine> lines = SplitLines(iniText);
    // Text with no newline at all, including empty text, or with any CRLF gets CRLF; only text
    // whose line ends are all LF gets LF.
    const std::string_view newline = iniText.find('\n') == std::string_view::npos || iniText.find("\r\n") != std::string_view::npos
                                         ? std::string_view("\r\n")
                                         : std::string_view("\n");
    bool inSection = false;
    std::size_t found = lines.size(), eqAt = 0;
    std::size_t lastOfSection = lines.size();  // the first such section's last line that is not blank
    bool firstSectionDone = false;
    for (std::size_t i = 0; i < lines.size() && found == lines.size(); ++i) {
        std::string_view name;
        if (SectionOf(lines[i].body, name)) {
            // Leaving a matching section ends the search for an insertion point, but a later
            // section of the same name can still supply the key line that is replaced.
            if (inSection) firstSectionDone = true;
            inSection = SjisSameText(name, section);
            // lastOfSection starts at the header, so an empty first section gets the key line
            // right after its header.
            if (inSection && !firstSectionDone && lastOfSection == lines.size()) lastOfSection = i;
            continue;
        }
        if (!inSection) continue;
        std::size_t eq = 0;
        if (SetsKey(lines[i].body, key, eq)) {
            found = i;
            eqAt = eq;
        } else if (!firstSectionDone && !Trim(lines[i].body).empty()) {
            lastOfSection = i;
        }
    }
    std::string out;
    out.reserve(iniText.size() + section.size() + key.size() + value.size() + 8);
    const bool add = found == lines.size();
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TIniLine& line = lines[i];
        // The replaced line keeps everything up to and including '=': "  DelayTime = 200\r\n" set
        // to 300 becomes "  DelayTime =300\r\n".
        out.append(i == found ? line.body.substr(0, eqAt + 1) : line.body);
        if (i == found) out.append(value);
        out.append(line.end);
        if (add && i == lastOfSection) {
            // When the line taken as the insertion point is the text's last and has no end, a
            // newline is added before the key line as well as after it.
            if (line.end.empty()) out.append(newline);
            out.append(keyLine).append(line.end.empty() ? newline : line.end);
        }
    }
    if (add && lastOfSection == lines.size()) {
        // No matching section exists: for empty text, the result is
        // "[Sound]\r\nDirectSound=1\r\n".
        if (!out.empty() && out.back() != '\n') out.append(newline);
        out.append("[").append(section).append("]").append(newline).append(keyLine).append(newline);
    }
    return out;
}

std::string WithSoundSettings(std::string_view iniText, bool directSound, std::int32_t delayTime) {
    const std::string once = SetIniValue(iniText, "Sound", "DirectSound", directSound ? "1" : "0");
    // The second edit works on the result of the first: if there was no Sound section, the first
    // edit creates it, and the second inserts DelayTime after the DirectSound line.
    return SetIniValue(once, "Sound", "DelayTime", std::to_string(delayTime));
}

}  // namespace vesk
