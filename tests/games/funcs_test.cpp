#include <gtest/gtest.h>

#include "tests/games/game_runner.h"

namespace vesk::test {

// A game saves in two slots and then asks about its saves, its default
// message history, a file of its own and its components through the
// built-in functions.
TEST(GameFuncs, SavesHistoriesFilesAndComponentsThroughTheFunctions) {
    const TGameRun r = RunGame("funcs", -1, 16);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.vars.at("saves"), "1\t2");
    EXPECT_EQ(r.vars.at("cap3"), "4\t三番");
    EXPECT_EQ(r.vars.at("cap9"), "4\t");
    EXPECT_EQ(r.vars.at("hist"), "1\t0");
    EXPECT_EQ(r.vars.at("sethist"), "3\tTRUE");
    EXPECT_EQ(r.vars.at("histmax"), "1\t12");
    EXPECT_EQ(r.vars.at("nohist"), "1\t-1");
    EXPECT_EQ(r.vars.at("loaded"), "3\tTRUE");
    EXPECT_EQ(r.vars.at("there"), "3\tTRUE");
    EXPECT_EQ(r.vars.at("count"), "1\t1");
    EXPECT_EQ(r.vars.at("names"), "4\tchild");
    EXPECT_EQ(r.vars.at("calc"), "4\tTRUE");
    EXPECT_EQ(r.vars.at("boxleft"), "1\t11");
    EXPECT_EQ(r.vars.at("joined"), "4\t三番/first:3/1:line one/line two");
}

}  // namespace vesk::test
