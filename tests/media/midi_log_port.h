#pragma once

// A MIDI port for the sequencer's tests: every message it is sent goes into
// a shared log as "time:BYTES" (hexadecimal), a reset as "time:reset", and
// opening and closing as "time:open N" and "time:close". The log is locked,
// so a sequencer's timer thread may write while the test reads.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "media/midiplayv.h"
#include "platform/midi_port.h"

namespace vesk::test {

struct TMidiLog {
    std::function<std::uint32_t()> now;
    std::mutex lock;
    std::vector<std::string> lines;

    void Add(const std::string& what) {
        std::lock_guard guard(lock);
        lines.push_back(std::to_string(now()) + ":" + what);
    }
    std::vector<std::string> Lines() {
        std::lock_guard guard(lock);
        return lines;
    }
    // The lines from index from on.
    std::vector<std::string> Since(std::size_t from) {
        std::lock_guard guard(lock);
        return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end()};
    }
    std::size_t Size() {
        std::lock_guard guard(lock);
        return lines.size();
    }
};

inline std::string Hex(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (std::uint8_t b : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", b);
        out += hex;
    }
    return out;
}

class TLogMidiPort final : public platform::TMidiPort {
public:
    TLogMidiPort(TMidiLog& log, int device) : log_(log) { log_.Add("open " + std::to_string(device)); }
    ~TLogMidiPort() override { Close(); }

protected:
    void OutShort(std::span<const std::uint8_t> m) override { log_.Add(Hex(m)); }
    void OutSysEx(std::span<const std::uint8_t> m) override { log_.Add(Hex(m)); }
    void OutReset() override { log_.Add("reset"); }
    void OutClose() override { log_.Add("close"); }

private:
    TMidiLog& log_;
};

// Two ports, "one" and "two", both logging to log.
inline TMidiOutputs LogOutputs(TMidiLog& log) {
    return {[] { return std::vector<std::string>{"one", "two"}; },
            [&log](int index, std::string*) -> std::unique_ptr<platform::TMidiPort> {
                return std::make_unique<TLogMidiPort>(log, index);
            }};
}

// The 16 control changes 123 that release every note, sent at time.
inline std::vector<std::string> AllNotesOffAt(std::uint32_t time) {
    std::vector<std::string> out;
    for (int c = 0; c < 16; ++c) {
        char line[32];
        std::snprintf(line, sizeof line, "%u:B%X7B00", time, c);
        out.push_back(line);
    }
    return out;
}

}  // namespace vesk::test
