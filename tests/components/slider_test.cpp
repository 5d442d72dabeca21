// Sliders and scroll bars in a registry driven frame by frame: their
// pictures on the screen, the thumb dragged, the track clicked and held,
// held arrow buttons, the wheel and the keys, the events each queues, and
// the saved state.
#include <gtest/gtest.h>

#include "common/stream.h"
#include "common/stream_io.h"
#include "components/kinds/valuebar.h"
#include "components/kinds/vscrollbar.h"
#include "components/kinds/vslider.h"
#include "tests/components/scene_fixture.h"

namespace vesk {
namespace {

using namespace vesk::test;
using Btn = platform::TPlatformEvent::Button;

// Track halves: the rest in shades of blue by column, the filled part in
// shades of red; thumb cells grey, white, green; button cells of six
// colours, each 6 x 6.
constexpr std::int32_t kThumbColours[] = {0x808080, 0xFFFFFF, 0x00FF00};
// Cell 0 is the first button's normal look, and cells 3, 4 and 5 are the second button's normal,
// hover and pressed looks, as the pixel checks below show.
constexpr std::int32_t kButtonColours[] = {0x000040, 0x000080, 0x0000C0, 0x004000, 0x008000, 0x00C000};
// Each column of a track half has its own colour, so a screen pixel tells which picture column,
// and so which tiling phase, was drawn there.
std::int32_t RestColour(int column) { return 0x100000 * (column + 1); }
std::int32_t FilledColour(int column) { return 0x000010 * (column + 1); }

// Every test runs on a 320 x 240 screen with a 20 x 4 track picture split into a rest half and a
// filled half, a thumb of three 8 x 10 cells and a strip of six 6 x 6 button cells.
struct Sliders : TScene {
    Sliders() {
        r.SetSize(320, 240);
        MakeFenk("mem:track.fnk", {{20, 4, [](int x, int) { return x < 10 ? RestColour(x) : FilledColour(x - 10); }}});
        MakeFenk("mem:thumb.fnk", {{24, 10, [](int x, int) { return kThumbColours[x / 8]; }}});
        MakeFenk("mem:buttons.fnk", {{36, 6, [](int x, int) { return kButtonColours[x / 6]; }}});
    }
    // A slider at (10, 20) over 0..100 with a 200-pixel track, small change 5.
    TVeskSlider& MakeSlider(std::uint8_t kind, bool vertical, std::int32_t value = 0) {
        TVeskObject& o = *r.CreateKind(kind);
        SetStr(o, PR_NAME, "s");
        SetInt(o, PR_LEFT, 10);
        SetInt(o, PR_TOP, 20);
        SetInt(o, PR_ORIENTATION, vertical ? OT_VERTICAL : OT_HORIZONTAL);
        SetStr(o, PR_SOURCE, "mem:track.fnk");
        SetStr(o, PR_THUMBSOURCE, "mem:thumb.fnk");
        SetStr(o, PR_BUTTONSOURCE, "mem:buttons.fnk");
        SetInt(o, PR_BARSIZE, 200);
        SetInt(o, PR_MAX, 100);
        SetInt(o, PR_VALUE, value);
        SetInt(o, PR_SMALLCHANGE, 5);
        SetInt(o, PR_LARGECHANGE, 20);
        SetInt(o, PR_ALPHA, 255);
        // Notify, hold and release pages are set so the tests can see which of them each action
        // queues.
        SetStr(o, PR_ONNOTIFY, "notify");
        SetStr(o, PR_ONHOLD, "hold");
        SetStr(o, PR_ONRELEASE, "release");
        return static_cast<TVeskSlider&>(o);
    }
    // Each pointer and key helper runs a frame after its input, so the checks see the input
    // handled; ms sets that frame's length, which drives the repeat timers.
    void Move(std::int32_t x, std::int32_t y, std::int32_t ms = 10) {
        in.MouseMove(x, y);
        Frame(ms);
    }
    void Down(std::int32_t ms = 10) {
        in.MouseDown(Btn::Left);
        Frame(ms);
    }
    void Up(std::int32_t ms = 10) {
        in.MouseUp();
        Frame(ms);
    }
    void Key(int vk) {
        in.KeyDown(vk);
        Frame();
        in.KeyUp(vk);
        Frame();
    }
    // The values the queued notifications carried.
    std::vector<std::string> Notified() {
        std::vector<std::string> out;
        for (const TEntry& e : Events())
            if (e.code == PR_ONNOTIFY) out.push_back(e.args.at(0));
        return out;
    }
};

TEST_F(Sliders, AHorizontalSliderDrawsTheFilledPartUpToItsThumbOnOneTiling) {
    TVeskSlider& s = MakeSlider(LT_SLIDER, false, 50);
    // A width of 220 is two 6-pixel buttons, the 200-pixel bar and half the 8-pixel thumb at each
    // end, so the track starts at 10 + 6 + 4 = 20; the height of 10 is the thumb's.
    EXPECT_EQ(s.GetWidth(), 220);
    EXPECT_EQ(s.GetHeight(), 10);
    // The offset is the value times the bar size over the range: 50 x 200 / 100 = 100, and 48
    // gives 96.
    EXPECT_EQ(s.ThumbOffset(), 100);
    SetInt(s, PR_VALUE, 48);
    EXPECT_EQ(s.ThumbOffset(), 96);
    // Track at (20, 23), 200 x 4; the thumb (112 .. 119) has its centre
    // over the track's pixel 96.
    EXPECT_EQ(Pixel(20, 24), Native(FilledColour(0)));
    // The filled half tiles from the track's left edge with a 10-pixel period: offset 13 shows
    // column 3 and offset 91 shows column 1.
    EXPECT_EQ(Pixel(20 + 13, 24), Native(FilledColour(3)));
    EXPECT_EQ(Pixel(20 + 91, 24), Native(FilledColour(1)));
    EXPECT_EQ(Pixel(20 + 125, 24), Native(RestColour(5)));  // the rest continues the tiling
    EXPECT_EQ(Pixel(20 + 199, 24), Native(RestColour(9)));
    EXPECT_EQ(Pixel(116, 21), Native(kThumbColours[0]));
    EXPECT_EQ(Pixel(112, 21), Native(kThumbColours[0]));
    EXPECT_EQ(Pixel(111, 21), 0u);
    EXPECT_EQ(Pixel(12, 24), Native(kButtonColours[0]));
    EXPECT_EQ(Pixel(226, 24), Native(kButtonColours[3]));
}

TEST_F(Sliders, AVerticalSliderFillsFromTheBottom) {
    TVeskSlider& s = MakeSlider(LT_SLIDER, true, 50);
    EXPECT_EQ(s.GetWidth(), 10);
    // A height of 222 is the two buttons, the bar and half the 10-pixel-tall thumb at each end:
    // the track starts at 20 + 6 + 5 = 31 and ends at 231.
    EXPECT_EQ(s.GetHeight(), 222);
    // Track at (10, 31), 10 x 200: the picture's four rows repeat upwards
    // from the bottom edge at 231.
    EXPECT_EQ(Pixel(13, 230), Native(FilledColour(3)));
    // The filled part rises 100 rows from the bottom, so row 131 is its top and row 130 already
    // belongs to the rest.
    EXPECT_EQ(Pixel(10, 131), Native(FilledColour(0)));
    EXPECT_EQ(Pixel(10, 130), Native(RestColour(0)));
    // The thumb (11 .. 18, 126 .. 135) has its centre row 100 above the bottom.
    EXPECT_EQ(Pixel(15, 231 - 100), Native(kThumbColours[0]));
    EXPECT_EQ(Pixel(15, 136), Native(FilledColour(5)));
    EXPECT_EQ(Pixel(15, 125), Native(RestColour(5)));
}

TEST_F(Sliders, ScriptsChangeTheValueWithoutEventsAndItReadsClamped) {
    TVeskSlider& s = MakeSlider(LT_SLIDER, false);
    SetInt(s, PR_VALUE, 150);
    // Out-of-range values read back clamped, and the thumb sits at the track's far end.
    EXPECT_EQ(Int(s, PR_VALUE), 100);
    EXPECT_EQ(s.ThumbOffset(), 200);
    SetInt(s, PR_VALUE, -3);
    EXPECT_EQ(Int(s, PR_VALUE), 0);
    SetInt(s, PR_MIN, 10);
    EXPECT_EQ(Int(s, PR_VALUE), 10);
    Frame();
    EXPECT_TRUE(Events().empty());
}

TEST_F(Sliders, AHeldSecondButtonStepsAtOnceAfter300MsThenEvery50) {
    TVeskSlider& s = MakeSlider(LT_SLIDER, false);
    Move(226, 24);
    // The second button shows its hover cell at once; the press steps by the small change before
    // any repeat and shows the pressed cell.
    EXPECT_EQ(s.ButtonState(1), TVeskSlider::kHover);
    EXPECT_EQ(Pixel(226, 24), Native(kButtonColours[4]));
    Down();
    EXPECT_EQ(Int(s, PR_VALUE), 5);
    EXPECT_EQ(Pixel(226, 24), Native(kButtonColours[5]));
    std::vector<std::int32_t> seen;
    for (int f = 0; f < 40; ++f) {
        Frame(10);
        seen.push_back(Int(s, PR_VALUE));
    }
    // 300 ms = 30 frames of 10 ms, then one step every 5 frames.
    EXPECT_EQ(seen[28], 5);
    EXPECT_EQ(seen[29], 10);
    EXPECT_EQ(seen[33], 10);
    EXPECT_EQ(seen[34], 15);
    EXPECT_EQ(seen[39], 20);
    Up();
    // Holding a button queues only notifications, one per step, with no hold or release.
    EXPECT_EQ(Notified(), (std::vector<std::string>{"5", "10", "15", "20"}));
    EXPECT_EQ(Codes(), (std::vector<int>{PR_ONNOTIFY, PR_ONNOTIFY, PR_ONNOTIFY, PR_ONNOTIFY}));
    EXPECT_EQ(s.PointerMode(), TVeskSlider::kIdle);
    EXPECT_EQ(s.ButtonState(1), TVeskSlider::kHover);
}

TEST_F(Sliders, AHeldButtonPausesWhileThePointerIsOffIt) {
    TVeskSlider& s = MakeSlider(LT_SLIDER, false);
    Move(226, 24);
    Down();
    // A 300 ms frame spent off the button lets the repeat come due but takes no step, and the
    // button loses its pressed look.
    Move(150, 100, 300);  // off the button when the repeat comes
    EXPECT_EQ(s.ButtonState(1), TVeskSlider::kNormal);
    EXPECT_EQ(Int(s, PR_VALUE), 5);
    // Back on the button, a 50 ms frame presses it again and steps once.
    Move(226, 24, 50);
    EXPECT_EQ(s.ButtonState(1), TVeskSlider::kPressed);
    EXPECT_EQ(Int(s, PR_VALUE), 10);
}

TEST_F(Sliders, TheThumbIsHeldDraggedAndReleasedAnywhere) {
    TVeskSlider& s = MakeSlider(LT_SLIDER, false, 50);
    // At value 50 the thumb's centre is at 20 + 100 = 120.
    Move(122, 25);  // on the thumb, 2 right of its centre
    EXPECT_EQ(s.ThumbState(), TVeskSlider::kHover);
    EXPECT_EQ(Pixel(120, 21), Native(kThumbColours[1]));
    Down();
    EXPECT_EQ(s.ThumbState(), TVeskSlider::kPressed);
    EXPECT_EQ(Codes(), std::vector<int>{PR_ONHOLD});
    // Held by where it was taken: 40 pixels right is 20 more.
    Move(162, 25);
    EXPECT_EQ(Int(s, PR_VALUE), 70);
    Move(400, 200);  // far off the control: the maximum
    EXPECT_EQ(Int(s, PR_VALUE), 100);
    Move(-50, 25);
    EXPECT_EQ(Int(s, PR_VALUE), 0);
    Up();
    EXPECT_EQ(Codes(), (std::vector<int>{PR_ONHOLD, PR_ONNOTIFY, PR_ONNOTIFY, PR_ONNOTIFY, PR_ONRELEASE}));
    EXPECT_EQ(Notified(), (std::vector<std::string>{"70", "100", "0"}));
    EXPECT_EQ(s.ThumbState(), TVeskSlider::kNormal);
}

TEST_F(Sliders, AClickOnTheTrackJumpsTheThumbThereAndDragsIt) {
    TVeskSlider& s = MakeSlider(LT_SLIDER, false);
    // A press on the track puts the thumb under the pointer: offset 150 is value 75, and the press
    // then drags like a held thumb, queuing a hold and a release.
    Move(20 + 150, 24);
    Down();
    EXPECT_EQ(Int(s, PR_VALUE), 75);
    EXPECT_EQ(s.PointerMode(), TVeskSlider::kDragging);
    Move(20 + 160, 24);
    EXPECT_EQ(Int(s, PR_VALUE), 80);
    Up();
    EXPECT_EQ(Codes(), (std::vector<int>{PR_ONHOLD, PR_ONNOTIFY, PR_ONNOTIFY, PR_ONRELEASE}));
}

TEST_F(Sliders, PausedIgnoredOrRangelessSlidersTakeNoPress) {
    struct Case {
        const char* what;
        int prop, value;
        int hover;
    };
    // A paused slider and one with no range show no hover; one that ignores left clicks still
    // hovers but takes no press.
    const Case cases[] = {{"paused", PR_PAUSED, 1, TVeskSlider::kNormal},
                          {"ignoring left clicks", PR_IGNOREMOUSE, IM_LCLICK, TVeskSlider::kHover},
                          {"no range", PR_MAX, 0, TVeskSlider::kNormal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TVeskSlider& s = MakeSlider(LT_SLIDER, false, 0);
        SetInt(s, c.prop, c.value);
        Move(226, 24);
        EXPECT_EQ(s.ButtonState(1), c.hover);
        Down();
        Move(20 + 150, 24);
        Up();
        EXPECT_EQ(Int(s, PR_VALUE), 0);
        EXPECT_EQ(Notified(), std::vector<std::string>{});
        r.Destroy(s);
    }
}

TEST_F(Sliders, TheArrowKeysFollowTheOrientationAndTheKind) {
    struct Case {
        std::uint8_t kind;
        bool vertical;
        int key;
        std::int32_t value;
    };
    // Key 37 is left, 38 up, 39 right and 40 down: a slider rises with right and up, a vertical
    // scroll bar rises with down, and up on a horizontal slider moves nothing.
    const Case cases[] = {
        {LT_SLIDER, false, 39, 55},    {LT_SLIDER, false, 37, 45},    {LT_SLIDER, true, 38, 55},
        {LT_SLIDER, true, 40, 45},     {LT_SCROLLBAR, false, 39, 55}, {LT_SCROLLBAR, false, 37, 45},
        {LT_SCROLLBAR, true, 38, 45},  {LT_SCROLLBAR, true, 40, 55},  {LT_SLIDER, false, 38, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << (c.vertical ? " vertical " : " horizontal ") << c.key);
        TVeskSlider& s = MakeSlider(c.kind, c.vertical, 50);
        SetInt(s, PR_HANDLEKEY, 1);
        Frame();
        Key(c.key);
        EXPECT_EQ(Int(s, PR_VALUE), c.value);
        r.Destroy(s);
        // The queue is cleared so the entries of one case do not reach the next.
        r.EventQueue().Clear();
    }
}

TEST_F(Sliders, KeysStopAtTheEndsAndAHeldKeyRepeats) {
    TVeskSlider& s = MakeSlider(LT_SLIDER, false, 97);
    SetInt(s, PR_HANDLEKEY, 1);
    Frame();
    Key(39);
    Key(39);
    // 97 plus the small change stops at 100, and the second press at the end queues nothing.
    EXPECT_EQ(Int(s, PR_VALUE), 100);
    EXPECT_EQ(Notified(), std::vector<std::string>{"100"});  // nothing at the end
    in.KeyDown(37);
    for (int f = 0; f < 36; ++f) Frame(10);  // down, then repeats from 300 ms every 50
    in.KeyUp(37);
    Frame();
    // Held for 360 ms, left steps on the press and again at 300 and 350 ms: three steps of 5.
    EXPECT_EQ(Int(s, PR_VALUE), 100 - 5 * 3);
}

TEST_F(Sliders, TheWheelMovesASliderUpAndAScrollBarDown) {
    TVeskSlider& s = MakeSlider(LT_SLIDER, false, 50);
    Move(20 + 30, 24);
    // Wheel(false) is a turn up; a turn up raises a slider, while a turn down raises a scroll bar.
    in.Wheel(false);  // up
    Frame();
    EXPECT_EQ(Int(s, PR_VALUE), 55);
    in.Wheel(true);
    Frame();
    in.Wheel(true);
    Frame();
    EXPECT_EQ(Int(s, PR_VALUE), 45);
    EXPECT_EQ(Notified(), (std::vector<std::string>{"55", "50", "45"}));
    r.Destroy(s);
    TVeskSlider& b = MakeSlider(LT_SCROLLBAR, true, 50);
    Move(12, 60);
    in.Wheel(true);  // down
    Frame();
    EXPECT_EQ(Int(b, PR_VALUE), 55);
}

TEST_F(Sliders, AThumbWithCaptureMaskIsTakenOnlyOnItsOpaquePixels) {
    // The thumb's left half is transparent in every cell.
    MakeFenk("mem:thumbmask.fnk", {{24, 10, [](int x, int) { return kThumbColours[x / 8]; }, 100,
                                    [](int x, int) { return x % 8 < 4 ? 0 : 255; }}});
    TVeskSlider& s = MakeSlider(LT_SLIDER, false, 50);
    SetStr(s, PR_THUMBSOURCE, "mem:thumbmask.fnk");
    // Without PR_CAPTUREMASK the transparent left half at 117 still takes the hover; with it, only
    // the opaque right half, 120 to 123, does.
    Move(117, 25);  // the thumb spans 116..123
    EXPECT_EQ(s.ThumbState(), TVeskSlider::kHover);
    SetInt(s, PR_CAPTUREMASK, 1);
    Move(118, 25);
    EXPECT_EQ(s.ThumbState(), TVeskSlider::kNormal);
    Move(121, 25);
    EXPECT_EQ(s.ThumbState(), TVeskSlider::kHover);
}

TEST_F(Sliders, AScrollBarPagesTowardsThePointerUntilItsThumbCoversIt) {
    // Scroll bar at (10, 20): track (16, 23) 200 wide, thumb 8 wide moving
    // over 192 pixels.
    TVeskSlider& s = MakeSlider(LT_SCROLLBAR, false, 0);
    auto& bar = static_cast<TVeskScrollbar&>(s);
    // At value 0 the thumb covers 16 to 23, so 135 lies ahead of it and the press pages on by the
    // large change, 20.
    Move(135, 24);
    Down();
    EXPECT_EQ(s.PointerMode(), TVeskSlider::kPageOn);
    EXPECT_EQ(Int(s, PR_VALUE), 20);
    EXPECT_TRUE(bar.TrackPressed());
    // Paging on: the normal half up to the thumb's centre (16 + 4 + 38),
    // the pressed half from there on.
    EXPECT_EQ(Pixel(16 + 10, 24), Native(RestColour(0)));
    EXPECT_EQ(Pixel(16 + 60, 24), Native(FilledColour(0)));
    for (int f = 0; f < 60; ++f) Frame(10);
    // 20, then 40 after 300 ms, then 60 after 50 more: the thumb (at 131 ..
    // 138) now covers the pointer, and paging stops there.
    EXPECT_EQ(Int(s, PR_VALUE), 60);
    // 192 x 60 / 100 is 115.2, which gives 115, so the thumb at 16 + 115 = 131 reaches over the
    // pointer.
    EXPECT_EQ(s.ThumbOffset(), 115);
    EXPECT_FALSE(bar.TrackPressed());
    Up();
    EXPECT_EQ(Notified(), (std::vector<std::string>{"20", "40", "60"}));
    EXPECT_EQ(Codes().back(), PR_ONNOTIFY);  // no release after paging
}

TEST_F(Sliders, PagingStopsAndLosesItsPressedLookOffTheTrack) {
    TVeskSlider& s = MakeSlider(LT_SCROLLBAR, false, 100);
    auto& bar = static_cast<TVeskScrollbar&>(s);
    Move(16 + 10, 24);
    Down();
    // At value 100 the thumb is at the track's far end, so a press at 26 pages back.
    EXPECT_EQ(s.PointerMode(), TVeskSlider::kPageBack);
    EXPECT_EQ(Int(s, PR_VALUE), 80);
    // A 300 ms frame off the track brings the repeat due but pages nothing and drops the pressed
    // look; back on the track, a 50 ms frame pages once more.
    Move(16 + 10, 100, 300);
    EXPECT_FALSE(bar.TrackPressed());
    EXPECT_EQ(Pixel(16 + 10, 24), Native(RestColour(0)));
    for (int f = 0; f < 20; ++f) Frame(10);
    EXPECT_EQ(Int(s, PR_VALUE), 80);
    Move(16 + 10, 24, 50);
    EXPECT_EQ(Int(s, PR_VALUE), 60);
    EXPECT_TRUE(bar.TrackPressed());
}

TEST_F(Sliders, AScrollBarThumbLongerThanItsTrackStaysAndDragsNowhere) {
    MakeFenk("mem:short.fnk", {{8, 4, [](int x, int) { return RestColour(x); }}});
    TVeskSlider& s = MakeSlider(LT_SCROLLBAR, false, 50);
    SetInt(s, PR_BARSIZE, 0);
    SetStr(s, PR_SOURCE, "mem:short.fnk");  // a 4-pixel track for an 8-pixel thumb
    // Bar size 0 takes the track's length from the picture's 4-pixel half: 4 plus two 6-pixel
    // buttons is 16, which leaves no room for the 8-pixel thumb to move.
    EXPECT_EQ(s.GetWidth(), 16);
    EXPECT_EQ(s.ThumbOffset(), 0);
    Move(18, 25);
    Down();
    Move(30, 25);
    Move(0, 25);
    Up();
    // Neither the press nor dragging both ways changes the value, and the thumb is still drawn at
    // the track's start.
    EXPECT_EQ(Int(s, PR_VALUE), 50);
    EXPECT_EQ(Pixel(18, 25), Native(kThumbColours[0]));
}

TEST_F(Sliders, MissingOrDegeneratePicturesLeaveAnEmptyControl) {
    TVeskObject& o = *r.CreateKind(LT_SLIDER);
    auto& s = static_cast<TVeskSlider&>(o);
    SetStr(o, PR_THUMBSOURCE, "mem:thumb.fnk");
    SetInt(o, PR_MAX, 10);
    EXPECT_EQ(s.GetWidth(), 0);
    EXPECT_EQ(s.GetHeight(), 0);
    MakeFenk("mem:thin.fnk", {{1, 4, [](int, int) { return 0xFFFFFF; }}});
    SetStr(o, PR_SOURCE, "mem:thin.fnk");  // no pixel for a half
    EXPECT_EQ(s.GetWidth(), 0);
    // A 1-pixel picture cannot be split into halves, so even a bar size leaves the control empty.
    SetInt(o, PR_BARSIZE, 50);
    EXPECT_EQ(s.GetWidth(), 0);
    // A name the game does not have gives the cache's small placeholder.
    SetStr(o, PR_SOURCE, "nowhere.fnk");
    // The placeholder gives a size again: the 50-pixel bar plus half the thumb at each end, with
    // no buttons because no button picture is set.
    EXPECT_EQ(s.GetWidth(), 50 + 8);
    SetStr(o, PR_SOURCE, "");
    SetInt(o, PR_VALUE, 5);
    Move(5, 5);
    Down();
    Up();
    // With the source cleared, nothing is drawn at (5, 5) after a press and release.
    EXPECT_EQ(Pixel(5, 5), 0u);
}

// The own part of a saved slider and scroll bar as an older version
// wrote it.
struct OldSlider : TVeskScrollbar {
    using TVeskScrollbar::TVeskScrollbar;
    using TVeskScrollbar::LoadOwnState;
};

TEST_F(Sliders, SavedSlidersComeBackWithTheirPicturesValuesAndPages) {
    TVeskSlider& s = MakeSlider(LT_SCROLLBAR, true, 30);
    SetInt(s, PR_CAPTUREMASK, 1);
    SetStr(s, PR_ONIDLE, "idle");
    SetInt(s, PR_PAUSED, 1);
    TMemoryStream first;
    r.SaveToStream(first);
    first.SetPosition(0);
    r.LoadFromStream(first, kStateVersion);
    auto* back = dynamic_cast<TVeskScrollbar*>(r.FindByName("s"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetThumbSource(), "mem:thumb.fnk");
    EXPECT_EQ(back->GetButtonSource(), "mem:buttons.fnk");
    EXPECT_EQ(back->GetValue(), 30);
    EXPECT_EQ(back->GetLargeChange(), 20);
    EXPECT_EQ(back->GetSmallChange(), 5);
    EXPECT_EQ(back->GetOrientation(), OT_VERTICAL);
    EXPECT_EQ(back->GetBarSize(), 200);
    EXPECT_TRUE(back->GetCaptureMask());
    EXPECT_TRUE(back->GetPaused());
    EXPECT_EQ(back->GetOnRelease(), "release");
    EXPECT_EQ(back->GetOnIdle(), "idle");
    // A scroll bar keeps no half-thumb margins, so its height is the bar plus two buttons, and the
    // thumb moves over 200 - 10 = 190 rows.
    EXPECT_EQ(back->GetHeight(), 212);
    EXPECT_EQ(back->ThumbOffset(), ValueOffset(30, 0, 100, 190));
    TMemoryStream second;
    r.SaveToStream(second);
    // Saving the reloaded bar writes the same bytes, so the load loses nothing the save keeps.
    EXPECT_EQ(second.Bytes(), first.Bytes());
}

TEST_F(Sliders, OlderSavedSlidersLackTheCaptureMaskAndTheBarSize) {
    for (int version : {118, 119, 127, 128}) {
        SCOPED_TRACE(version);
        TMemoryStream s;
        // The own state as these versions wrote it: three picture names, five ints of which the
        // third is read back as the value, a flag, the orientation and four event pages.
        for (const char* source : {"mem:track.fnk", "mem:thumb.fnk", "mem:buttons.fnk"}) WriteString(s, source);
        for (std::int32_t v : {0, 100, 40, 5, 255}) WriteInt32(s, v);
        WriteFlag(s, false);
        WriteByte(s, OT_HORIZONTAL);
        for (const char* page : {"n", "h", "r", "i"}) WriteString(s, page);
        // The capture mask flag exists only after version 118, and the bar size only after 127.
        if (version > 118) WriteFlag(s, true);
        if (version > 127) WriteInt32(s, 100);
        WriteInt32(s, 25);  // the scroll bar's large change
        s.SetPosition(0);
        OldSlider bar(&r);
        bar.LoadOwnState(s, version);
        EXPECT_EQ(s.Remaining(), 0);
        EXPECT_EQ(bar.GetCaptureMask(), version > 118);
        EXPECT_EQ(bar.GetBarSize(), version > 127 ? 100 : 0);
        // Without a bar size the track is the picture's 10-pixel half; either way the two buttons
        // add 12.
        EXPECT_EQ(bar.GetWidth(), (version > 127 ? 100 : 10) + 12);
        EXPECT_EQ(bar.GetLargeChange(), 25);
        EXPECT_EQ(bar.GetOnIdle(), "i");
        EXPECT_EQ(bar.GetValue(), 40);
    }
}

}  // namespace
}  // namespace vesk
