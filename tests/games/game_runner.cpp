/*
 * Builds the test games with the vesk tool and runs them, either inside the test process through
 * RunHeadless or as a separate veskplay process through the shell. Both runners point the player
 * at trace.txt and vars.txt in the game folder and read those files back into a TGameRun when the
 * run ends. Events text, when given, goes to events.txt in that same folder first. BuildGame puts
 * each game under a temporary root named after the process id, replacing any earlier build of that
 * name.
 */
#include "tests/games/game_runner.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_driver.h"

namespace vesk::test {

namespace fs = std::filesystem;

namespace {


// Single quotes keep spaces in paths as one shell word.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// A file that cannot be opened gives an empty list.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The dump and trace files of a run in folder.
void ReadResults(const std::string& folder, TGameRun& r) {
    // Each line splits at its first tab, so "saves\t1\t2" stores "1\t2" under "saves"; a line
    // without a tab maps its whole text to "".
    for (const std::string& l : Lines(folder + "/vars.txt")) {
        const auto tab = l.find('\t');
        r.varOrder.push_back(l.substr(0, tab));
        r.vars[l.substr(0, tab)] = tab == std::string::npos ? "" : l.substr(tab + 1);
    }
    r.trace = Lines(folder + "/trace.txt");
}

std::string WriteEvents(const std::string& folder, const std::string& events) {
    // An empty path tells the callers to pass no events file at all.
    if (events.empty()) return {};
    const std::string path = folder + "/events.txt";
    std::ofstream(path) << events;
    return path;
}

}  // namespace

int RunShell(const std::string& cmd, std::string* output) {
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::string out;
    char buf[4096];
    // Reading to end of file drains the pipe before pclose waits for the command.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = pclose(p);
    if (output) *output = out;
    // A failed popen or a command ended by a signal both give -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunTool(const std::string& args, std::string* output) {
    return RunShell(std::string(VESK_BINARY_DIR) + "/vesk " + args + " 2>&1", output);
}

std::string BuildGame(const std::string& name, const std::map<std::string, std::string>& made) {
    // The process id keeps test processes running side by side out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("vesk_games_" + std::to_string(getpid()));
    const fs::path out = root / name;
    fs::remove_all(out);
    fs::path src = fs::path(VESK_SOURCE_DIR) / "tests" / "games" / name;
    // Made files go into a copy, so the source tree is never written.
    if (!made.empty()) {
        // The sources with the files the test made beside them.
        const fs::path copy = root / (name + ".src");
        fs::remove_all(copy);
        fs::create_directories(root);
        fs::copy(src, copy, fs::copy_options::recursive);
        for (const auto& [file, bytes] : made) std::ofstream(copy / file, std::ios::binary) << bytes;
        src = copy;
    }
    std::string log;
    const int rc = RunTool("build " + src.string() + " -o " + out.string(), &log);
    // EXPECT rather than ASSERT: the failure is recorded, yet the folder is still returned.
    EXPECT_EQ(rc, 0) << log;
    return out.string();
}

TGameRun RunGame(const std::string& name, int frames, int stepMs, const std::string& events) {
    const std::string folder = BuildGame(name);
    TRunOptions o;
    o.Frames = frames;
    o.StepMs = stepMs;
    o.TraceFile = folder + "/trace.txt";
    o.DumpVarsFile = folder + "/vars.txt";
    o.EventsFile = WriteEvents(folder, events);
    TGameRun r;
    r.status = RunHeadless(o, folder);
    ReadResults(folder, r);
    return r;
}

TGameRun PlayFolder(const std::string& folder, int frames, int stepMs, const std::string& events,
                    const std::string& player, const std::string& options) {
    // Deleted first so that a player that stops before dumping cannot leave an earlier run's
    // results behind.
    fs::remove(folder + "/vars.txt");
    fs::remove(folder + "/trace.txt");
    std::string cmd = Quoted(player.empty() ? std::string(VESK_BINARY_DIR) + "/veskplay" : player) + " --headless";
    // A negative count leaves --frames out.
    if (frames >= 0) cmd += " --frames " + std::to_string(frames);
    cmd += " --step-ms " + std::to_string(stepMs);
    cmd += " --trace " + Quoted(folder + "/trace.txt") + " --dump-vars " + Quoted(folder + "/vars.txt");
    const std::string eventsFile = WriteEvents(folder, events);
    if (!eventsFile.empty()) cmd += " --events " + Quoted(eventsFile);
    if (!options.empty()) cmd += " " + options;
    // Standard output only carries the start-up report; standard error is
    // what a test looks at.
    cmd += " " + Quoted(folder) + " 2>&1 >/dev/null";
    TGameRun r;
    // Redirections apply left to right: standard error takes the pipe, then standard output alone
    // goes to /dev/null.
    r.status = RunShell(cmd, &r.errors);
    ReadResults(folder, r);
    return r;
}

TGameRun PlayGame(const std::string& name, int frames, int stepMs, const std::string& events,
                  const std::string& options) {
    return PlayFolder(BuildGame(name), frames, stepMs, events, {}, options);
}

}  // namespace vesk::test
