#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/error.h"
#include "tests/script/game_parts_fixture.h"
#include "tests/script/old_game_record.h"

namespace vesk::test {
namespace {

// A running game with a game table, a history format and a variable of its
// own, all of which a load replaces.
struct TRunningGame : TGame {
    TGameParts parts = Parts();
    TRunningGame() {
        tables.Add("pre", DB_SCOPE_GAME);
        histories.GetOrCreate("running");
        TParamInt v;
        vars.Declare("gone", PT_INT, VS_GLOBAL, v);
    }
};

// Between pages, the record reads to its end in every version, and each
// part holds what its version stores: the rest keeps the older rule.
TEST(OldGameRecords, EveryVersionReadsToItsEndByItsOwnRules) {
    for (int version = kOldestGameRecord; version <= kGameRecordVersion; ++version) {
        SCOPED_TRACE(version);
        TRunningGame g;
        const std::string bytes = OldGameRecord(version, false);
        TConstMemoryStream s(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::int64_t>(bytes.size()));
        ASSERT_NO_THROW(ReadGameRecord(s, g.parts));
        EXPECT_EQ(s.Position(), s.Size());

        TVeskObject* panel = g.registry.FindByName("panel");
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(g.registry.FindByName("child"), nullptr);
        EXPECT_EQ(g.registry.FindByName("child")->Parent(), panel);
        EXPECT_NE(g.registry.FindByName("clock"), nullptr);
        ASSERT_NE(g.registry.FindByName("msg"), nullptr);
        EXPECT_EQ(g.registry.FindByName("msg")->Parent(), &g.registry.Base(0));
        ASSERT_NE(g.registry.FindByName("bgm"), nullptr);
        EXPECT_EQ(g.registry.FindByName("bgm")->Priority(), 3);
        EXPECT_EQ(panel->PriorityOffset(), 2);
        EXPECT_EQ(g.registry.Focused(), version > 118 ? panel->AsControl() : nullptr);
        ASSERT_EQ(g.registry.EventQueue().Count(), 1);
        EXPECT_EQ(g.registry.EventQueue().Item(0).Sender, panel->Id());
        EXPECT_EQ(g.registry.EventQueue().Item(0).Level, 0);

        // One history before 135, read into the default format, whose
        // settings came with the variables from 113 to 134.
        EXPECT_EQ(g.histories.Count(), version >= 135 ? 2 : 1);
        EXPECT_EQ(g.histories.Find("running"), nullptr);
        const TVeskHistoryFormat& def = g.histories.Default();
        EXPECT_EQ(def.FontHeight, version >= 135 ? 18 : version >= 113 ? 20 : 0);
        EXPECT_EQ(def.LineSpacing, version >= 135 ? 4 : version >= 113 ? 6 : 0);
        EXPECT_EQ(def.History().Size(), version >= 113 ? 30 : 2);
        EXPECT_EQ(def.History().MaxCount, version >= 113 ? 50 : 0);
        EXPECT_EQ(def.History().Entries().size(), 2u);

        EXPECT_EQ(g.callMan.CurrentPage, nullptr);
        EXPECT_EQ(g.callMan.Args, (std::vector<std::string>{"a1", "a2"}));
        EXPECT_EQ(g.callMan.Level, 2);
        ASSERT_EQ(g.callMan.Stack.Count(), 1);
        EXPECT_EQ(g.callMan.Stack.At(0).PageName, "start.vks");
        EXPECT_EQ(g.callMan.Stack.At(0).ReturnIndex, 8);
        EXPECT_EQ(g.callMan.Stack.At(0).ResultName, "back");

        EXPECT_EQ(g.vars.Find("gone"), nullptr);
        ASSERT_NE(g.vars.Find("gi"), nullptr);
        EXPECT_EQ(g.vars.Find("gs")->Value().AsStr(), Sj("表示"));
        EXPECT_EQ(g.vars.TextDelay, 33);
        EXPECT_EQ(g.vars.SelStr, "picked");
        EXPECT_EQ(g.vars.TempTarget, version > 120 ? "gi" : "");

        // Before 123 a record holds no tables: the running game's go.
        ASSERT_EQ(g.tables.Count(), version >= 123 ? 1 : 0);
        if (version >= 123) {
            EXPECT_EQ(g.tables.Table(0).Name(), "cards");
        }
    }
}

// A record of any version cut anywhere fails with an error, never more.
TEST(OldGameRecords, CutRecordsOfEveryVersionFailCleanly) {
    for (int version : {107, 112, 113, 116, 123, 124, 134, 135, 137}) {
        SCOPED_TRACE(version);
        const std::string bytes = OldGameRecord(version, false);
        for (std::size_t n = 0; n < bytes.size(); n += 5) {
            TRunningGame g;
            TConstMemoryStream s(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::int64_t>(n));
            EXPECT_THROW(ReadGameRecord(s, g.parts), EVeskError) << n;
        }
    }
}

// The fuzzer's seed of an older version is such a record, so the fuzzer
// starts from an input that reads to its end by the old rules.
TEST(OldGameRecords, FuzzSeedIsARecordOfVersion120) {
    std::ifstream in(std::string(VESK_SOURCE_DIR) + "/fuzz/corpus/game_record/between_pages_120", std::ios::binary);
    const std::string seed{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(seed == OldGameRecord(120, false)) << "the seed holds " << seed.size() << " bytes";
}

}  // namespace
}  // namespace vesk::test
