/*
 * Turns a headless run's input file into frame-stamped platform events and hands them to the input
 * state frame by frame. ReadInputScript bounds the file's size and reads it. ParseInputScript
 * splits each line into words, checks the frame and the verb, expands a wheel turn into one event
 * per notch, and stable-sorts everything by frame. TInputFeed then walks that sorted list with a
 * cursor, so each event is applied once and Feed expects frames that do not go back.
 */
#include "app/input_script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "components/registry/input_state.h"
#include "common/error.h"
#include "common/stream.h"
#include "platform/files.h"
#include "platform/typed_text.h"

namespace vesk {

namespace {

using platform::TPlatformEvent;
using Kind = TPlatformEvent::Kind;
using Button = TPlatformEvent::Button;

// Beyond these a line is surely damaged; they also keep every count small.
constexpr long kMaxFrame = 100000000;
constexpr long kMaxCoordinate = 1000000;
constexpr long kMaxNotches = 100;

// The whole word must be consumed and lie within min...max, so "12x", "" and a leading "+" (which
// from_chars does not accept) all fail.
bool ParseNumber(const std::string& word, long min, long max, long& out) {
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && p == end && out >= min && out <= max;
}

}  // namespace

std::vector<TScriptedInput> ParseInputScript(const std::string& text) {
    std::vector<TScriptedInput> out;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // A CR LF file then parses like an LF one.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The untouched line, kept before the comment is cut off, because text and compose lines
        // take "#" as part of their text.
        const std::string raw = line;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string s; in >> s;) w.push_back(s);
        if (w.empty()) continue;

        const auto fail = [&](const std::string& why) {
            return EVeskError("input line " + std::to_string(number) + ": " + why);
        };
        // Only called after the check that w has at least two words, so w[1], the verb, exists for
        // the message; the bounds keep every result within int.
        const auto arg = [&](std::size_t i, long min, long max) {
            long v = 0;
            if (i >= w.size() || !ParseNumber(w[i], min, max, v))
                throw fail("bad or missing number after " + w[1]);
            return static_cast<int>(v);
        };
        long frame = 0;
        if (!ParseNumber(w[0], 0, kMaxFrame, frame)) throw fail("bad frame number " + w[0]);
        if (w.size() < 2) throw fail("no event");

        const std::string& verb = w[1];
        TPlatformEvent e;
        // The word count the verb needs, checked after the branch: button and close lines take no
        // arguments, so they keep 2.
        std::size_t words = 2;
        int repeat = 1;
        if (verb == "mousemove") {
            e.kind = Kind::MouseMove;
            e.x = arg(2, -kMaxCoordinate, kMaxCoordinate);
            e.y = arg(3, -kMaxCoordinate, kMaxCoordinate);
            words = 4;
        } else if (verb == "ldown" || verb == "rdown" || verb == "lup" || verb == "rup") {
            // The second letter tells "ldown"/"rdown" from "lup"/"rup"; the first letter picks the
            // button.
            e.kind = verb[1] == 'd' ? Kind::MouseDown : Kind::MouseUp;
            e.button = verb[0] == 'l' ? Button::Left : Button::Right;
        } else if (verb == "wheel") {
            const int n = arg(2, -kMaxNotches, kMaxNotches);
            if (n == 0) throw fail("a wheel turn of 0 notches");
            e.kind = n > 0 ? Kind::WheelUp : Kind::WheelDown;
            // A turn of N notches becomes N equal events of the same frame, e.g. "7 wheel -3"
            // gives three WheelDown events at frame 7.
            repeat = n > 0 ? n : -n;
            words = 3;
        } else if (verb == "keydown" || verb == "keyup") {
            e.kind = verb == "keydown" ? Kind::KeyDown : Kind::KeyUp;
            e.key = arg(2, 1, 255);
            words = 3;
        } else if (verb == "text" || verb == "compose") {
            // The rest of the line after one space, as it is: spaces and
            // "#" are part of the text.
            const std::size_t at = raw.find(verb, raw.find_first_not_of(" \t"));
            // The frame word is only digits, so the first "verb" found after the leading blanks is
            // the verb itself. For "5 text hi" at is 2, from is 7 and the text is "hi"; for "5
            // compose" from is one past the end, so the text is empty, which ends the composition.
            const std::size_t from = at + verb.size() + 1;
            const std::string utf8 = from <= raw.size() ? raw.substr(from) : std::string();
            if (verb == "text" && utf8.empty()) throw fail("no text after text");
            // Converted at the edge as the window converts what the desktop
            // sends: what it refuses never arrives.
            if (platform::TypedTextEvent(verb == "text" ? Kind::TextInput : Kind::TextComposition, utf8, e))
                out.push_back({static_cast<int>(frame), e});
            // The rest of the line is text, so the extra-words check below does not apply.
            continue;
        } else if (verb == "close") {
            e.kind = Kind::Close;
        } else {
            throw fail("unknown event " + verb);
        }
        if (w.size() != words) throw fail("extra words after " + verb);
        for (int i = 0; i < repeat; ++i) out.push_back({static_cast<int>(frame), e});
    }
    // A stable sort keeps the lines of one frame in file order.
    std::stable_sort(out.begin(), out.end(),
                     [](const TScriptedInput& a, const TScriptedInput& b) { return a.Frame < b.Frame; });
    return out;
}

std::vector<TScriptedInput> ReadInputScript(const std::string& path) {
    // An input file is a few lines typed by hand; a huge one is a mistake.
    constexpr std::int64_t kMaxBytes = std::int64_t{16} << 20;
    // A negative size means the file cannot be read.
    const std::int64_t size = platform::FileSize(path);
    if (size < 0) throw EVeskError("cannot read input file " + path);
    if (size > kMaxBytes) throw EVeskError("input file too large: " + path);
    auto stream = platform::OpenFile(path, platform::FileMode::Read);
    std::string text(static_cast<std::size_t>(size), '\0');
    // Shrinks the text to the bytes actually read, in case the stream gives fewer than the size
    // reported.
    text.resize(static_cast<std::size_t>(stream->Read(text.data(), size)));
    return ParseInputScript(text);
}

bool TInputFeed::Feed(int frame, TInputState& input) {
    bool close = false;
    // Every event up to this frame is taken, so events of frames that Feed was never called for
    // arrive late rather than being lost.
    for (; next_ < events_.size() && events_[next_].Frame <= frame; ++next_) {
        platform::TPlatformEvent e = events_[next_].Event;
        // Close is not applied to the input state, but the loop goes on so the frame's other
        // events still arrive.
        if (e.kind == Kind::Close) {
            close = true;
            continue;
        }
        // Buttons go down where the pointer was last moved to.
        if (e.kind == Kind::MouseDown || e.kind == Kind::MouseUp) {
            e.x = input.MouseX();
            e.y = input.MouseY();
        }
        input.Apply(e);
    }
    return close;
}

}  // namespace vesk
