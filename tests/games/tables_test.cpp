// Tables made by a game's script, sorted and searched, saved in a slot and
// loaded back whole.

#include <gtest/gtest.h>

#include "tests/games/game_runner.h"

namespace vesk::test {

TEST(GameTables, ATableSavedWithTheGameComesBackWithItsCursor) {
    const TGameRun r = PlayGame("tables", 60);
    ASSERT_EQ(r.status, 0) << r.errors;
    // Sorted by rank: 花 first of three; 雪 found at index 1.
    EXPECT_EQ(r.vars.at("before"), "4\t花31");
    // After the load: the table with its three records and its cursor.
    EXPECT_EQ(r.vars.at("after"), "4\tcards31雪花1");
}

}  // namespace vesk::test
