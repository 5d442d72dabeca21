/*
 * Checks how platform events become per-frame input. TInputState collects events between frames,
 * and BeginFrame(ms) latches them into edges, holds, key repeats and per-frame lists. Keys 1..255
 * are keyboard keys, while the wheel shows up as key 256 (down) and 257 (up). ParseInputScript
 * turns "frame verb args" lines into frame-stamped events, rejecting a damaged line with an
 * EVeskError that names it. TInputFeed then hands those events to a TInputState frame by frame.
 */
#include <gtest/gtest.h>

#include "app/input_script.h"
#include "components/registry/input_state.h"
#include "common/error.h"

namespace vesk {
namespace {

using platform::TPlatformEvent;
using Kind = TPlatformEvent::Kind;
using Button = TPlatformEvent::Button;

// Sets only kind, key and repeat. Every other field keeps the TPlatformEvent default.
TPlatformEvent Key(Kind kind, int vk, bool repeat = false) {
    TPlatformEvent e;
    e.kind = kind;
    e.key = vk;
    e.repeat = repeat;
    return e;
}

// KeyPush is the held state, KeyClick the down edge of this frame, and KeyRepeat the down edge
// plus timed repeats. Timing follows the ms passed to BeginFrame, not the system's repeat flag.
TEST(InputState, KeyEdgesHoldAndRepeatByTheFrameClock) {
    TInputState in;
    in.Apply(Key(Kind::KeyDown, 13));
    in.Apply(Key(Kind::KeyDown, 13, true));  // the system's auto-repeat: ignored
    in.BeginFrame(16);
    EXPECT_TRUE(in.KeyPush(13));
    EXPECT_TRUE(in.KeyClick(13));
    EXPECT_TRUE(in.KeyRepeat(13));  // down counts as the first repeat
    EXPECT_EQ(in.WentDown(), std::vector<int>{13});
    EXPECT_EQ(in.Repeated(), std::vector<int>{13});

    // 300 ms after the down: 16 ms frames, the countdown reaches 0 after 19
    // frames (304 ms), then every 50 ms (4 frames = 64 ms, once per 50 ms).
    int repeatsAt = -1;
    // The countdown starts at 300. After 18 frames it is at 12 ms; the 19th subtracts 16 and goes
    // below zero, so f is 19.
    for (int f = 1; f <= 19; ++f) {
        in.BeginFrame(16);
        EXPECT_FALSE(in.KeyClick(13));
        if (in.KeyRepeat(13)) repeatsAt = f;
    }
    EXPECT_EQ(repeatsAt, 19);
    // Countdown now 300 - 304 + 50 = 46: the next repeat 3 frames on (48 ms).
    for (int f = 1; f <= 3; ++f) {
        in.BeginFrame(16);
        // From 46, three frames subtract 48. Only the third goes to zero or below and repeats.
        EXPECT_EQ(in.KeyRepeat(13), f == 3) << f;
    }
    in.Apply(Key(Kind::KeyUp, 13));
    // Edges are computed in BeginFrame, so a key-up is invisible in WentUp until then.
    EXPECT_TRUE(in.WentUp().empty());  // only after the next frame begins
    in.BeginFrame(16);
    EXPECT_FALSE(in.KeyPush(13));
    EXPECT_FALSE(in.KeyRepeat(13));
    EXPECT_EQ(in.WentUp(), std::vector<int>{13});
}

// A press and release that both fall between frames still yields one click at the next frame. Push
// is false because the key is no longer held, and the second tap is not counted separately.
TEST(InputState, ATapBetweenTwoFramesIsStillAPress) {
    TInputState in;
    in.KeyDown(32);
    in.KeyUp(32);
    in.KeyDown(32);
    in.KeyUp(32);
    in.BeginFrame(15);
    EXPECT_TRUE(in.KeyClick(32));
    EXPECT_FALSE(in.KeyPush(32));
    EXPECT_EQ(in.WentDown(), std::vector<int>{32});
    in.BeginFrame(15);
    EXPECT_FALSE(in.KeyClick(32));
}

TEST(InputState, MouseButtonsWheelAndInactiveWindow) {
    TInputState in;
    TPlatformEvent down;
    down.kind = Kind::MouseDown;
    down.button = Button::Left;
    down.x = 100;
    down.y = 50;
    in.Apply(down);
    EXPECT_TRUE(in.LPush());
    EXPECT_FALSE(in.LClick());  // latched only at the frame
    in.BeginFrame(15);
    EXPECT_TRUE(in.LClick());
    EXPECT_EQ(in.MouseX(), 100);
    EXPECT_EQ(in.MouseY(), 50);
    // Only one mouse button is held at a time.
    in.MouseDown(Button::Right);  // the other button's hold is cleared
    EXPECT_TRUE(in.RPush());
    EXPECT_FALSE(in.LPush());
    in.Wheel(true);
    in.BeginFrame(15);
    EXPECT_FALSE(in.LClick());
    EXPECT_TRUE(in.RClick());
    // A wheel step acts like key 256 for one frame: held, clicked and repeated. Games can read it
    // like any key.
    EXPECT_TRUE(in.WheelDown() && in.KeyPush(256) && in.KeyClick(256) && in.KeyRepeat(256));
    EXPECT_FALSE(in.WheelUp() || in.KeyPush(257));
    in.MouseUp();
    EXPECT_FALSE(in.RPush());

    in.KeyDown(65);
    // Going inactive releases held keys, and events that arrive while inactive are dropped.
    in.SetActive(false);  // held keys are let go with the window
    EXPECT_FALSE(in.KeyPush(65));
    in.KeyDown(66);
    in.MouseDown(Button::Left);
    in.Wheel(false);
    in.BeginFrame(15);
    EXPECT_FALSE(in.KeyClick(66) || in.LPush() || in.LClick() || in.WheelUp());
    // The down edge recorded before deactivation is still latched by the next frame.
    EXPECT_TRUE(in.KeyClick(65));  // it did go down before the window went away
    in.SetActive(true);
    in.KeyDown(66);
    in.BeginFrame(15);
    EXPECT_TRUE(in.KeyClick(66));
}

TEST(InputState, OutOfRangeKeysAreNotKeys) {
    TInputState in;
    // Key 0, negative keys and key 256 passed to KeyDown register nothing. 256 and up are only
    // reachable through the wheel.
    in.KeyDown(0);
    in.KeyDown(256);
    in.KeyDown(-5);
    in.BeginFrame(15);
    EXPECT_TRUE(in.WentDown().empty());
    EXPECT_FALSE(in.KeyPush(0) || in.KeyPush(258) || in.KeyPush(-1));
}

TEST(InputScript, EveryEventKind) {
    // Lines are "frame verb args". "#" starts a comment, blank lines are skipped and CRLF is
    // accepted. Events come out sorted by frame while keeping file order within a frame. "wheel
    // -2" gives two WheelDown events and "wheel 1" one WheelUp.
    const auto events = ParseInputScript(
        "# a comment\n"
        "\n"
        "5 keydown 13   # Enter\n"
        "2 mousemove 320 -4\n"
        "2 ldown\n"
        "3 lup\n"
        "3 rdown\n"
        "3 rup\n"
        "4 wheel -2\n"
        "4 wheel 1\n"
        "6 keyup 13\r\n"
        "9 close\n");
    struct TWant {
        int frame;
        Kind kind;
        Button button = Button::None;
        int x = 0, y = 0, key = 0;
    };
    const TWant want[] = {
        {2, Kind::MouseMove, Button::None, 320, -4},
        {2, Kind::MouseDown, Button::Left},
        {3, Kind::MouseUp, Button::Left},
        {3, Kind::MouseDown, Button::Right},
        {3, Kind::MouseUp, Button::Right},
        {4, Kind::WheelDown},
        {4, Kind::WheelDown},
        {4, Kind::WheelUp},
        {5, Kind::KeyDown, Button::None, 0, 0, 13},
        {6, Kind::KeyUp, Button::None, 0, 0, 13},
        {9, Kind::Close},
    };
    ASSERT_EQ(events.size(), std::size(want));
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].Frame, want[i].frame);
        EXPECT_EQ(events[i].Event.kind, want[i].kind);
        EXPECT_EQ(events[i].Event.button, want[i].button);
        EXPECT_EQ(events[i].Event.x, want[i].x);
        EXPECT_EQ(events[i].Event.y, want[i].y);
        EXPECT_EQ(events[i].Event.key, want[i].key);
    }
}

TEST(InputScript, DamagedLinesAreErrorsNamingTheLine) {
    const char* bad[] = {
        "x ldown",          "-1 ldown",         "1",
        "1 jump",           "1 mousemove 5",    "1 mousemove 5 y",
        "1 keydown 0",      "1 keydown 256",    "1 keydown",
        "1 wheel 0",        "1 wheel 1000",     "1 ldown now",
        "99999999999 lup",  "1 mousemove 1 2 3", "1 keyup 13x",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        try {
            ParseInputScript(std::string("0 lup\n") + line + "\n");
            ADD_FAILURE() << "accepted";
        } catch (const EVeskError& e) {
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
    }
    // A script file that cannot be opened is an EVeskError, not an empty script.
    EXPECT_THROW(ReadInputScript("/nonexistent/input.txt"), EVeskError);
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

// Feed(frame, state) applies every pending event stamped at or before that frame. It returns true
// once a close event has been delivered.
TEST(InputFeed, EventsReachTheStateAtTheirFrame) {
    TInputFeed feed(ParseInputScript("1 mousemove 7 8\n1 ldown\n3 keydown 65\n4 close\n"));
    TInputState in;
    EXPECT_FALSE(feed.Feed(0, in));
    EXPECT_FALSE(in.LPush());
    EXPECT_FALSE(feed.Feed(1, in));
    EXPECT_TRUE(in.LPush());
    EXPECT_EQ(in.MouseX(), 7);
    EXPECT_FALSE(feed.Feed(3, in));
    EXPECT_TRUE(in.KeyPush(65));
    EXPECT_TRUE(feed.Pending());
    // Frames 4 to 9 were never fed, yet the frame-4 close still arrives, so Feed returns true.
    EXPECT_TRUE(feed.Feed(10, in));  // a skipped frame's events still arrive
    EXPECT_FALSE(feed.Pending());
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

TEST(InputScript, TextAndCompositionLinesArriveAsShiftJis) {
    // The rest of the line is the text, "#" and spaces included; what
    // Shift-JIS cannot hold is left out, and text of nothing else (or bytes
    // that are not UTF-8) never arrives.
    const auto events = ParseInputScript(
        "1 text a b#c\n"
        "2 compose \xE3\x81\xAB\n"
        "2 compose\n"
        "3 text x\xF0\x9F\x98\x80y\r\n"
        "4 text \xF0\x9F\x98\x80\n"
        "5 text \xFF\xFE\n"
        "6 text \xE6\x97\xA5\n");
    // Text is converted from UTF-8 to Shift-JIS. The emoji is dropped from "x…y", an emoji-only
    // line and invalid UTF-8 yield no event, while an empty "compose" still yields an empty
    // composition event.
    struct TWant {
        int frame;
        Kind kind;
        std::string text;
    };
    const TWant want[] = {
        {1, Kind::TextInput, "a b#c"},
        {2, Kind::TextComposition, "\x82\xC9"},
        {2, Kind::TextComposition, ""},
        {3, Kind::TextInput, "xy"},
        {6, Kind::TextInput, "\x93\xFA"},
    };
    ASSERT_EQ(events.size(), std::size(want));
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].Frame, want[i].frame);
        EXPECT_EQ(events[i].Event.kind, want[i].kind);
        EXPECT_EQ(events[i].Event.text, want[i].text);
    }
    // "text" needs something after it, unlike "compose".
    EXPECT_THROW(ParseInputScript("1 text\n"), EVeskError);
}

// FieldInput lists key-downs, including system repeats, and text in arrival order. It lasts one
// frame.
TEST(InputState, FieldInputKeepsKeysRepeatsAndTextInOrderForOneFrame) {
    TInputState in;
    TPlatformEvent text;
    text.kind = Kind::TextInput;
    text.text = "a";
    in.Apply(Key(Kind::KeyDown, 16));
    in.Apply(Key(Kind::KeyDown, 37));
    in.Apply(Key(Kind::KeyDown, 37, true));
    in.Apply(text);
    in.BeginFrame(16);
    const auto& f = in.FieldInput();
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0].key, 16);
    // The shift flag records whether key 16 was already held when a key went down, so key 16's own
    // entry is false.
    EXPECT_FALSE(f[0].shift);
    EXPECT_EQ(f[1].key, 37);
    EXPECT_TRUE(f[1].shift);
    EXPECT_EQ(f[2].key, 37);  // the system's repeat is the field's
    EXPECT_EQ(f[3].kind, TFieldInput::Kind::Text);
    EXPECT_EQ(f[3].text, "a");
    // The game's keys see no repeat.
    EXPECT_EQ(in.WentDown(), (std::vector<int>{16, 37}));
    in.BeginFrame(16);
    EXPECT_TRUE(in.FieldInput().empty());
    // An inactive window takes nothing.
    in.SetActive(false);
    in.Apply(text);
    in.BeginFrame(16);
    EXPECT_TRUE(in.FieldInput().empty());
}

// TextInputChanged fires only on a change of state or rectangle. The first "off" matches the
// starting state and is silent, and repeats of the same call are silent too.
TEST(InputState, TextInputChangesReachTheWindowOnce) {
    TInputState in;
    std::vector<std::string> told;
    in.TextInputChanged = [&](bool on, const platform::TScreenRect& r) {
        told.push_back(on ? "on " + std::to_string(r.Left) + "," + std::to_string(r.Top) : "off");
    };
    in.SetTextInput(false, {});
    in.SetTextInput(true, {5, 6, 1, 12});
    in.SetTextInput(true, {5, 6, 1, 12});
    in.SetTextInput(true, {9, 6, 1, 12});
    in.SetTextInput(false, {});
    in.SetTextInput(false, {});
    EXPECT_EQ(told, (std::vector<std::string>{"on 5,6", "on 9,6", "off"}));
}

}  // namespace
}  // namespace vesk
