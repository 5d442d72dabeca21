/*
 * Parses the player's command line. Options come first, each "--name" on its own or with its value
 * in the next argument, and option parsing stops at "--" or at the first word that does not start
 * with "--". Everything from there on becomes the content arguments. Any mistake raises EVeskError
 * naming the option, which PlayerMain prints with the PlayerUsage text before it returns 2.
 * IsConfigArgument then looks at the first content argument to choose the settings dialog over the
 * player.
 */
#include "app/player_options.h"

#include <algorithm>
#include <charconv>

#include "common/error.h"
#include "common/sjis.h"

namespace vesk {

namespace {

// The whole text must be a decimal integer from 0 up to the int maximum. "-1", "10ms", "" and
// numbers too large for int all raise, e.g. "--frames 3x" gives "--frames: not a frame count: 3x".
// A value of 0 is accepted.
int ParseCount(const std::string& option, const std::string& text, const char* what = "a frame count") {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0)
        throw EVeskError(option + ": not " + what + ": " + text);
    return value;
}

}  // namespace

const char* PlayerUsage() {
    return "usage: veskplay [OPTIONS] [CONTENT-FOLDER | ARCHIVE]... | veskplay /config\n"
           "\n"
           "  CONTENT-FOLDER   loose files are looked up there first; its game.dat is opened\n"
           "  ARCHIVE          a file whose archive is appended to it (a \"vk\" trailer)\n"
           "  /config          the settings dialog (any letter case)\n"
           "\n"
           "options:\n"
           "  --headless            no window and no sound device; message boxes go to\n"
           "                        standard error\n"
           "  --answer A[,B...]     answers to message boxes, one per box, the last one\n"
           "                        repeating: ok, cancel, yes, no, or ask (read a line\n"
           "                        from standard input); file:PATH answers a script's\n"
           "                        file or folder chooser\n"
           "  --frames N            close after N frames as the window's close handler\n"
           "                        does (exit page, status data); without it the\n"
           "                        game runs until it ends\n"
           "  --step-ms MS          headless: the clock step of a frame (default 16)\n"
           "  --trace FILE          the interpreter's trace lines (Shift-JIS)\n"
           "  --dump-vars FILE      at the end, one line per user variable: name, kind\n"
           "                        and values, tab-separated, UTF-8\n"
           "  --events FILE         events to post, lines \"FRAME SENDER PAGE[:LABEL]\n"
           "                        [ARG...]\"\n"
           "  --input FILE          headless: mouse and key input, lines \"FRAME EVENT\":\n"
           "                        mousemove X Y, ldown, lup, rdown, rup, wheel N,\n"
           "                        keydown VK, keyup VK, text UTF8 (typed text),\n"
           "                        compose UTF8 (unfinished text), close; # comments\n"
           "  --screenshot F:FILE   the presented frame after frame step F (from 0) as\n"
           "                        a PNG file; repeatable\n"
           "  --audio-out FILE.wav  headless: the sound the run played, as the device\n"
           "                        would have, step-ms of it per frame step\n"
           "  --memory-log FILE     every 1000 frame steps and at the end, a line\n"
           "                        \"STEPS KIB HEAPKIB\": the resident memory then\n"
           "                        and the allocator's part of it in use\n"
           "  --speech KIND         where self-voicing (the V key) speaks: auto (speech-\n"
           "                        dispatcher in a window, else espeak-ng), speechd,\n"
           "                        espeak (into the player's sound, so --audio-out\n"
           "                        records it), null, or record:FILE (each utterance\n"
           "                        as a UTF-8 line of FILE)\n"
           "  --help                this text\n";
}

TPlayerOptions ParsePlayerOptions(const std::vector<std::string>& argv) {
    TPlayerOptions o;
    std::size_t i = 0;
    // Moves i onto the value, so the loop's own ++i then steps past it. An option in the last
    // place of argv has no value and raises.
    auto value = [&](const std::string& option) -> const std::string& {
        if (i + 1 >= argv.size()) throw EVeskError(option + ": a value is missing");
        return argv[++i];
    };
    for (; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (a == "--") {
            // The "--" itself is dropped; everything after it is an argument even if it starts
            // with "--".
            ++i;
            break;
        }
        // A lone "-", a folder name or "/config" ends the options, so any option written after
        // them becomes an argument instead.
        if (a.size() < 2 || a.compare(0, 2, "--") != 0) break;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help") {
            o.help = true;
        } else if (a == "--answer") {
            // value() has already moved i to the value, so argv[i] here is the rejected answer
            // list, not the option name.
            if (!platform::ParseHeadlessAnswers(value(a), o.answers))
                throw EVeskError("--answer: expected ok, cancel, yes, no, file:PATH or ask: " + argv[i]);
        } else if (a == "--frames") {
            o.frames = ParseCount(a, value(a));
        } else if (a == "--step-ms") {
            // The same parser as for frames, only the message differs, so a step of 0 milliseconds
            // passes.
            o.stepMs = ParseCount(a, value(a), "a number of milliseconds");
        } else if (a == "--trace") {
            o.traceFile = value(a);
        } else if (a == "--dump-vars") {
            o.dumpVarsFile = value(a);
        } else if (a == "--events") {
            o.eventsFile = value(a);
        } else if (a == "--input") {
            o.inputFile = value(a);
        } else if (a == "--memory-log") {
            o.memoryLogFile = value(a);
        } else if (a == "--audio-out") {
            o.audioOutFile = value(a);
        } else if (a == "--speech") {
            if (!platform::ParseSpeechChoice(value(a), o.speech))
                throw EVeskError("--speech: expected auto, speechd, espeak, null or record:FILE: " + argv[i]);
        } else if (a == "--screenshot") {
            // Each --screenshot adds one request, so the option can be repeated to take several
            // frames.
            const std::string& v = value(a);
            TScreenshotRequest shot;
            if (!ParseScreenshotArg(v, shot)) throw EVeskError("--screenshot: expected FRAME:FILE: " + v);
            o.screenshots.push_back(std::move(shot));
        } else {
            throw EVeskError("unknown option " + a);
        }
    }
    // Each word from i to the end is kept as given, in its order. i is at most argv.size() here,
    // which is also where it stands when argv ends with "--".
    o.arguments.assign(argv.begin() + static_cast<std::ptrdiff_t>(std::min(i, argv.size())),
                       argv.end());
    return o;
}

bool IsConfigArgument(const std::vector<std::string>& arguments) {
    // Only the first argument decides, compared without regard to letter case, so "/CONFIG" counts
    // but a "/config" after a content folder does not.
    return !arguments.empty() && SjisSameText(arguments[0], "/config");
}

}  // namespace vesk
