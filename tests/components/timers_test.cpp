// Timers and property motions: ticks on the frame clock, the one-waiting-
// entry rule, firing once, easing, targets that go, and both mid-run
// through a saved game.
#include <gtest/gtest.h>

#include <cmath>

#include "common/stream.h"
#include "components/kinds/vpropmotion.h"
#include "components/kinds/vtimer.h"
#include "tests/components/scene_fixture.h"

namespace vesk {
namespace {

using namespace vesk::test;

struct Timers : TScene {
    TVeskTimer& Timer(const std::string& name, std::int32_t interval, const std::string& page = "tick") {
        auto& t = static_cast<TVeskTimer&>(*r.CreateKind(LT_TIMER));
        SetStr(t, PR_NAME, name);
        SetStr(t, PR_ONNOTIFY, page);
        SetInt(t, PR_DELAY, interval);
        return t;
    }
    // Whether an entry of the timer waits; the interpreter "takes" an entry
    // by giving it the level of the event page that runs it.
    int Waiting(const std::string& sender) {
        int n = 0;
        for (int i = 0; i < r.EventQueue().Count(); ++i) {
            const TTimerData& e = r.EventQueue().Item(i);
            const TVeskObject* o = r.FindById(e.Sender);
            if (e.Level == 0 && e.Code == PR_ONNOTIFY && o && o->Name() == sender) ++n;
        }
        return n;
    }
    void TakeAll() {
        for (int i = 0; i < r.EventQueue().Count(); ++i) r.EventQueue().Item(i).Level = 1;
    }
    void Finished() { r.EventQueue().RemoveRunning(); }
};

TEST_F(Timers, ATimerQueuesOncePerIntervalOnlyWhileItsLastEntryWasTaken) {
    Timer("t", 1000);
    // Frames of 16 ms: ticks are due at 1008, 2000, 3008 and 4000 ms of the
    // frame clock (the interval runs on from where the last one was due).
    // The entry of the first tick is taken at once; the second waits until
    // frame 200, so the tick due in frame 188 finds it waiting and queues
    // nothing; the tick of frame 250 queues again.
    std::vector<int> queued;
    for (int frame = 1; frame <= 260; ++frame) {
        const int before = Waiting("t");
        Frame(16);
        if (Waiting("t") > before) queued.push_back(frame);
        ASSERT_LE(Waiting("t"), 1) << frame;
        if (frame == 63 || frame == 200 || frame == 250) TakeAll();
    }
    EXPECT_EQ(queued, (std::vector<int>{63, 125, 250}));
    auto* t = dynamic_cast<TVeskTimer*>(r.FindByName("t"));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->Fired());
}

TEST_F(Timers, IntervalZeroTicksEveryUpdateAndNegativeOrPausedNever) {
    Timer("every", 0);
    Timer("stopped", -1);
    TVeskTimer& paused = Timer("paused", 10);
    SetInt(paused, PR_PAUSED, 1);
    for (int frame = 0; frame < 5; ++frame) {
        Frame(16);
        EXPECT_EQ(Waiting("every"), 1);
        TakeAll();
    }
    EXPECT_EQ(Waiting("stopped"), 0);
    EXPECT_EQ(Waiting("paused"), 0);
    EXPECT_FALSE(dynamic_cast<TVeskTimer*>(r.FindByName("stopped"))->Fired());
    // Unpausing starts the interval anew: 10 ms from now, not from creation.
    Frame(16);
    SetInt(paused, PR_PAUSED, 0);
    Frame(9);
    EXPECT_EQ(Waiting("paused"), 0);
    Frame(1);
    EXPECT_EQ(Waiting("paused"), 1);
}

TEST_F(Timers, SettingThePageOrTheIntervalDropsTheWaitingEntryAndRestarts) {
    TVeskTimer& t = Timer("t", 50);
    r.EventQueue().Add(TTimerData{"other", t.Id(), PR_ONIDLE, 0, {}});
    Frame(48);
    Frame(2);
    ASSERT_EQ(Waiting("t"), 1);
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        if (step == 0) SetInt(t, PR_DELAY, 50);
        if (step == 1) SetStr(t, PR_ONNOTIFY, "tock");
        if (step == 2) {
            SetInt(t, PR_PAUSED, 1);
            SetInt(t, PR_PAUSED, 1);  // unchanged: nothing more happens
            SetInt(t, PR_PAUSED, 0);
        }
        EXPECT_EQ(Waiting("t"), 0);
        Frame(49);
        EXPECT_EQ(Waiting("t"), 0);
        Frame(1);
        EXPECT_EQ(Waiting("t"), 1);
    }
    EXPECT_EQ(r.EventQueue().Item(r.EventQueue().Count() - 1).Page, "tock");
    // Only the timer's own event entries go.
    EXPECT_EQ(r.EventQueue().Item(0).Page, "other");
}

TEST_F(Timers, AFireOnceTimerGoesAsSoonAsItsPageHasStarted) {
    TVeskTimer& once = Timer("once", 32);
    SetInt(once, PR_AUTOSCRAP, 1);
    TVeskTimer& silent = Timer("silent", 32, "");  // an empty page queues nothing
    SetInt(silent, PR_AUTOSCRAP, 1);
    Frame(16);
    Frame(16);
    EXPECT_EQ(Waiting("once"), 1);
    ASSERT_NE(r.FindByName("silent"), nullptr);
    EXPECT_TRUE(silent.Fired());
    Frame(16);
    EXPECT_EQ(r.FindByName("silent"), nullptr);  // fired without an entry: gone in the next update
    for (int frame = 0; frame < 10; ++frame) Frame(16);
    EXPECT_EQ(Waiting("once"), 1);  // still waiting: no second entry, still there
    ASSERT_NE(r.FindByName("once"), nullptr);
    TakeAll();
    Frame(16);
    EXPECT_EQ(r.FindByName("once"), nullptr);
    EXPECT_EQ(r.EventQueue().Count(), 1);  // the running page stays
}

TEST_F(Timers, ATimerSavedMidIntervalComesBackAndStartsItsIntervalAtTheLoad) {
    TVeskTimer& t = Timer("t", 100, "page.vks:tick");
    SetInt(t, PR_AUTOSCRAP, 1);
    for (int frame = 0; frame < 3; ++frame) Frame(16);
    TMemoryStream s;
    r.SaveToStream(s);
    s.SetPosition(0);
    r.LoadFromStream(s, kStateVersion);
    auto* back = dynamic_cast<TVeskTimer*>(r.FindByName("t"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetOnNotify(), "page.vks:tick");
    EXPECT_EQ(back->GetDelay(), 100);
    EXPECT_TRUE(back->GetAutoScrap());
    EXPECT_FALSE(back->Fired());
    // 48 ms had run before the save; the interval starts again at the load.
    for (int frame = 0; frame < 6; ++frame) Frame(16);
    EXPECT_EQ(Waiting("t"), 0);
    Frame(16);
    EXPECT_EQ(Waiting("t"), 1);
    EXPECT_TRUE(back->Fired());
}

// ---- Property motions ----

TEST(PropMotionEasing, ValuesAlongTheWayForEachMode) {
    struct Case {
        std::uint8_t mode;
        std::int32_t e;
        double value;
        bool finished;
    } cases[] = {
        // From 0 to 100 over 1000 ms.
        {MT_NORMAL, 0, 0, false},
        {MT_NORMAL, 1, 0.1, false},
        {MT_NORMAL, 500, 50, false},
        {MT_NORMAL, 998, 99.8, false},
        {MT_NORMAL, 999, 100, true},
        {MT_NORMAL, 5000, 100, true},
        {MT_INC, 0, 0, false},
        {MT_INC, 1, 0.0004934798141817964, false},
        {MT_INC, 250, 7.6722724761851, false},
        {MT_INC, 500, 29.400481144907204, false},
        {MT_INC, 998, 99.84292043191691, false},
        {MT_INC, 999, 100, true},
        {MT_DEC, 0, 0, false},
        {MT_DEC, 1, 0.1570795680830879, false},
        {MT_DEC, 250, 38.268343236508976, false},  // sin 22.5 degrees
        {MT_DEC, 500, 70.71067811865474, false},   // sin 45 degrees
        {MT_DEC, 998, 99.99950652018582, false},
        {MT_DEC, 999, 100, true},
        // Any other mode moves evenly.
        {7, 250, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.mode) << " at " << c.e);
        bool finished = !c.finished;
        const Extended v = TVeskPropMotion::ValueAt(c.mode, 0, 100, c.e, 1000, finished);
        EXPECT_NEAR(static_cast<double>(v), c.value, 1e-9);
        EXPECT_EQ(finished, c.finished);
    }
    // Downwards, and durations too short to move: the start first, then the
    // target.
    bool finished = false;
    EXPECT_NEAR(static_cast<double>(TVeskPropMotion::ValueAt(MT_DEC, 50, 10, 500, 1000, finished)),
                50 - 40 * 0.70710678118654752, 1e-9);
    for (std::int32_t l : {0, 1, -5}) {
        EXPECT_EQ(TVeskPropMotion::ValueAt(MT_INC, 3, 9, 0, l, finished), 3);
        EXPECT_FALSE(finished);
        EXPECT_EQ(TVeskPropMotion::ValueAt(MT_INC, 3, 9, 16, l, finished), 9);
        EXPECT_TRUE(finished);
    }
}

struct Motions : TScene {
    TVeskPropMotion& Motion(const std::string& target, int prop, Extended to, std::int32_t ms,
                            std::uint8_t mode = MT_NORMAL) {
        auto& m = static_cast<TVeskPropMotion&>(*r.CreateKind(LT_PROPMOTION));
        SetStr(m, PR_NAME, "pm");
        m.SetTargetName(target);
        m.SetPropertyId(static_cast<std::uint8_t>(prop));
        m.SetTargetValue(to);
        m.SetMotionTime(ms);
        m.SetMode(mode);
        return m;
    }
    // The target's property after each frame until the motion has gone.
    std::vector<std::int32_t> Run(TVeskObject& target, int prop, int limit = 50) {
        std::vector<std::int32_t> seen;
        for (int i = 0; i < limit && r.FindByName("pm"); ++i) {
            Frame(16);
            seen.push_back(Int(target, prop));
        }
        return seen;
    }
};

TEST_F(Motions, AMotionWritesItsStartFirstAndItsTargetLastThenGoes) {
    TVeskControl& box = Box("b", 10, 0, 8, 8, 0);
    Motion("b", PR_LEFT, 110, 100);
    // e = 0, 16, … 96 below 99, then 112 writes the target.
    EXPECT_EQ(Run(box, PR_LEFT), (std::vector<std::int32_t>{10, 26, 42, 58, 74, 90, 106, 110}));
    EXPECT_EQ(r.FindByName("pm"), nullptr);
}

TEST_F(Motions, AnIntegerPropertyReceivesTheValueTruncated) {
    TVeskControl& box = Box("b", 0, 0, 8, 8, 0);
    // MT_DEC from 0 to 100 over 1000 ms at e = 16: 2.513 …; from 0 to -100
    // at e = 32: -5.023 …, truncated towards zero.
    Motion("b", PR_TOP, 100, 1000, MT_DEC);
    Frame(16);
    Frame(16);
    EXPECT_EQ(Int(box, PR_TOP), 2);
    r.Destroy(*r.FindByName("pm"));
    SetInt(box, PR_TOP, 0);
    Motion("b", PR_TOP, -100, 1000, MT_DEC);
    for (int i = 0; i < 3; ++i) Frame(16);
    EXPECT_EQ(Int(box, PR_TOP), -5);
}

TEST_F(Motions, ATargetThatGoesOrWasNeverThereOrAnUnknownPropertyEndsTheMotion) {
    TVeskControl& box = Box("b", 10, 0, 8, 8, 0);
    Motion("b", PR_LEFT, 110, 1000);
    Frame(16);
    Frame(16);
    r.Destroy(box);
    Frame(16);
    EXPECT_EQ(r.FindByName("pm"), nullptr);

    // A new component of the same name is not the target that went.
    Box("c", 10, 0, 8, 8, 0);
    TVeskControl& again = Box("c2", 10, 0, 8, 8, 0);
    Motion("c", PR_LEFT, 110, 1000);
    Frame(16);
    r.Destroy(*r.FindByName("c"));
    SetStr(again, PR_NAME, "c");
    Frame(16);
    EXPECT_EQ(r.FindByName("pm"), nullptr);
    EXPECT_EQ(Int(again, PR_LEFT), 10);

    for (const std::string& name : {std::string("nobody"), std::string(), std::string("\x01" "BASE0")}) {
        Motion(name, PR_LEFT, 110, 1000);
        Frame(16);
        EXPECT_EQ(r.FindByName("pm"), nullptr) << name;
    }
    EXPECT_EQ(Int(r.Base(0), PR_LEFT), 0);

    // Ids past the last property (162) are never written.
    TVeskControl& d = Box("d", 10, 0, 8, 8, 0);
    for (int prop : {163, 200, 255}) {
        Motion("d", prop, 110, 1000);
        Frame(16);
        EXPECT_EQ(r.FindByName("pm"), nullptr) << prop;
    }
    EXPECT_EQ(Int(d, PR_LEFT), 10);
    // A property no script may write ends it as well.
    Motion("d", PR_APPEARX, 110, 1000);
    Frame(16);
    EXPECT_EQ(r.FindByName("pm"), nullptr);
}

TEST_F(Motions, APausedMotionWaitsAndReadsItsStartWhenItFirstRuns) {
    TVeskPropMotion& m = Motion("b", PR_LEFT, 110, 100);
    SetInt(m, PR_PAUSED, 1);
    TVeskControl& box = Box("b", 10, 0, 8, 8, 0);
    Frame(16);
    Frame(16);
    EXPECT_EQ(m.Elapsed(), 0);
    SetInt(box, PR_LEFT, 30);  // the start is read when it first runs
    SetInt(m, PR_PAUSED, 0);
    Frame(16);
    EXPECT_EQ(m.StartValue(), 30);
    EXPECT_EQ(Int(box, PR_LEFT), 30);
    Frame(16);
    EXPECT_EQ(Int(box, PR_LEFT), 30 + 80 * 16 / 100);
}

TEST_F(Motions, AMotionSavedMidRunGoesOnFromItsSavedStart) {
    TVeskControl& box = Box("b", 0, 0, 8, 8, 0);
    Motion("b", PR_LEFT, 160, 160, MT_NORMAL);
    for (int i = 0; i < 3; ++i) Frame(16);
    ASSERT_EQ(Int(box, PR_LEFT), 32);
    SetStr(box, PR_NAME, "renamed");  // the target is saved by its name now
    TVeskPropMotion& paused = static_cast<TVeskPropMotion&>(*r.CreateKind(LT_PROPMOTION));
    SetStr(paused, PR_NAME, "waiting");
    paused.SetTargetName("renamed");
    paused.SetPropertyId(PR_TOP);
    paused.SetTargetValue(-2.5L);
    paused.SetMode(MT_INC);
    paused.SetMotionTime(77);
    SetInt(paused, PR_PAUSED, 1);
    TMemoryStream s;
    r.SaveToStream(s);
    s.SetPosition(0);
    r.LoadFromStream(s, kStateVersion);
    auto* back = dynamic_cast<TVeskPropMotion*>(r.FindByName("pm"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->TargetName(), "renamed");
    EXPECT_EQ(back->PropertyId(), PR_LEFT);
    EXPECT_EQ(back->Elapsed(), 48);
    EXPECT_EQ(back->MotionTime(), 160);
    auto* w = dynamic_cast<TVeskPropMotion*>(r.FindByName("waiting"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TargetValue(), -2.5L);
    EXPECT_EQ(w->Mode(), MT_INC);
    EXPECT_EQ(w->MotionTime(), 77);
    EXPECT_TRUE(w->GetPaused());
    // The saved start (0) is kept, whatever the target holds now.
    TVeskObject& b = *r.FindByName("renamed");
    SetInt(b, PR_LEFT, 500);
    std::vector<std::int32_t> seen;
    for (int i = 0; i < 20 && r.FindByName("pm"); ++i) {
        Frame(16);
        seen.push_back(Int(b, PR_LEFT));
    }
    EXPECT_EQ(seen, (std::vector<std::int32_t>{48, 64, 80, 96, 112, 128, 144, 160}));
    // A motion saved before it ever ran reads its start when it first runs,
    // as a new one does, instead of jumping to the 0 it was saved with.
    SetInt(b, PR_TOP, 40);
    SetInt(*w, PR_PAUSED, 0);
    Frame(16);
    EXPECT_EQ(w->StartValue(), 40);
    EXPECT_EQ(Int(b, PR_TOP), 40);
}

TEST_F(Motions, ATargetThatWentBeforeTheSaveIsSavedWithoutAName) {
    TVeskControl& box = Box("b", 0, 0, 8, 8, 0);
    Motion("b", PR_LEFT, 160, 1000);
    Frame(16);
    r.Destroy(box);
    Box("b", 0, 0, 8, 8, 0);  // a new one of that name is not the target
    TMemoryStream s;
    r.SaveToStream(s);
    s.SetPosition(0);
    r.LoadFromStream(s, kStateVersion);
    auto* back = dynamic_cast<TVeskPropMotion*>(r.FindByName("pm"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->TargetName(), "");
    Frame(16);
    EXPECT_EQ(r.FindByName("pm"), nullptr);
    EXPECT_EQ(Int(*r.FindByName("b"), PR_LEFT), 0);
}

}  // namespace
}  // namespace vesk
