#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/games/game_runner.h"

namespace vesk::test {

namespace {

namespace fs = std::filesystem;

// Plays the game folder headless until the signal, sent once the game has
// run for a while, and a second one after secondAfter when that is not 0;
// answers the player's wait status.
int PlayUntil(const std::string& folder, int sig, std::chrono::milliseconds secondAfter = {}) {
    const std::string player = std::string(VESK_BINARY_DIR) + "/veskplay";
    const std::string vars = folder + "/vars.txt", trace = folder + "/trace.txt";
    fs::remove(vars);
    const pid_t child = fork();
    if (child == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(player.c_str(), player.c_str(), "--headless", "--trace", trace.c_str(), "--dump-vars", vars.c_str(),
              folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Until the game loops: its trace has reached the jump.
    for (int i = 0; i < 500 && fs::file_size(trace) < 200; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(child, sig);
    if (secondAfter.count() > 0) {
        std::this_thread::sleep_for(secondAfter);
        kill(child, sig);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

}  // namespace

// The game loops for ever. Each signal closes it as the close box would:
// the exit page runs, the status data is written and the variables are
// dumped, so the second run starts from the first one's status data.
TEST(GameSignals, TermHupAndIntCloseThePlayerWithItsStatusData) {
    const std::string game = BuildGame("signal");
    int run = 0;
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        ++run;
        std::ofstream(game + "/trace.txt").close();
        const int status = PlayUntil(game, sig);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        TGameRun r;
        std::ifstream in(game + "/vars.txt");
        std::string name, kind, value;
        while (in >> name >> kind >> value) r.vars[name] = kind + "\t" + value;
        EXPECT_EQ(r.vars["visits"], "1\t" + std::to_string(run));
        EXPECT_EQ(r.vars["closed"], "1\t" + std::to_string(10 * run));
    }
}

// The first signal starts the close path, whose exit page runs for a long
// time; the second ends the player at once with 128 + the signal, without
// the variables the close path would dump at its end.
TEST(GameSignals, ASecondSignalEndsAtOnce) {
    const std::string game = BuildGame("signal_twice");
    std::ofstream(game + "/trace.txt").close();
    const auto start = std::chrono::steady_clock::now();
    const int status = PlayUntil(game, SIGTERM, std::chrono::milliseconds(300));
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_FALSE(fs::exists(game + "/vars.txt"));
}

// A player killed outright after a save has written the status data with
// the save: the next run starts from it.
TEST(GameSignals, StatusDataIsWrittenWithEverySave) {
    const std::string game = BuildGame("status_save");
    for (int run = 1; run <= 2; ++run) {
        std::ofstream(game + "/trace.txt").close();
        const int status = PlayUntil(game, SIGKILL);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    const TGameRun r = PlayFolder(game, 5);
    EXPECT_EQ(r.vars.at("seen"), "1\t15");
}

}  // namespace vesk::test
