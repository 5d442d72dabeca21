// The message box: pages announced and typed, read marks, pause, links and
// its saved state, in small registries driven frame by frame.

#include <gtest/gtest.h>

#include "common/cp932.h"
#include "common/error.h"
#include "common/stream.h"
#include "components/kinds/vmes.h"
#include "tests/components/scene_fixture.h"
#include "text/fontpixel_manager.h"
#include "text/qsword.h"

namespace vesk::test {

namespace {

// Each test gets a 320 x 120 screen and a font pixel cache installed as the global one; the
// destructor resets the registry while that cache is still global, and only then clears the global
// pointer.
struct MesScene : TScene {
    TFontPixelManager cache;
    MesScene() {
        TFontPixelManager::SetGlobal(&cache);
        r.SetSize(320, 120);
    }
    ~MesScene() override {
        r.Reset();
        TFontPixelManager::SetGlobal(nullptr);
    }

    // Makes a 300 x 40 box at (10, 10) with 16-pixel glyphs and start and end event pages, so the
    // tests can match PR_ONPLAYSTART and PR_ONPLAYEND entries carrying the name "msg".
    TVeskMes& Mes(const std::string& name = "msg") {
        auto& m = static_cast<TVeskMes&>(Make(LT_MES, name, 10, 10, 300, 40));
        SetInt(m, PR_FONTHEIGHT, 16);
        SetInt(m, PR_TEXTDELAY, 256);
        SetStr(m, PR_ONPLAYSTART, "ev.vks:start");
        SetStr(m, PR_ONPLAYEND, "ev.vks:end");
        return m;
    }
    // What an event page's run does to its entry: it leaves the queue.
    void RunEvents() { r.EventQueue().Clear(); }
    // The box's area on the screen as drawn now.
    std::vector<TPixel> BoxPixels(TVeskControl& c) {
        // The screen is drawn first so the pixels read below match the box's current page and
        // reveal state; the top byte of each pixel is masked off so only the colour channels are
        // compared.
        r.DrawPass();
        const TCustomDIBX& screen = *r.BaseSurface(r.ActiveIndex());
        std::vector<TPixel> out;
        const TRect b = c.ScreenBounds();
        for (int y = b.Top; y < b.Bottom; ++y)
            for (int x = b.Left; x < b.Right; ++x) out.push_back(screen.GetPixel(x, y) & 0xFFFFFF);
        return out;
    }
    // Steps 16 ms frames until the newest queued code is PR_ONPLAYEND and returns how many frames
    // that took, counting from 1, or -1 after limit frames; because it looks only at the back of
    // the queue, an end that was already there is seen after the first frame.
    int FramesUntilEnd(int limit = 200) {
        for (int n = 1; n <= limit; ++n) {
            Frame(16);
            if (!Codes().empty() && Codes().back() == PR_ONPLAYEND) return n;
        }
        return -1;
    }
};

// Test texts are written in UTF-8 and converted to the Shift JIS bytes that the box's text and
// markup take.
std::string S(const std::string& utf8) { return Utf8ToSjis(utf8); }

}  // namespace

TEST_F(MesScene, APageIsAnnouncedTypedAfterItsStartEventRanAndEndsOnce) {
    TVeskMes& m = Mes();
    SetStr(m, PR_TEXT, S("あいう"));
    ASSERT_EQ(m.PageCount(), 1);
    // Setting the text announces page 0 at once with the single argument "0"; the read-tracking
    // test shows "1" for a page already read.
    EXPECT_EQ(Events(), (std::vector<TEntry>{{PR_ONPLAYSTART, "msg", {"0"}}}));
    // While the start entry waits, nothing is typed.
    for (int i = 0; i < 20; ++i) Frame(16);
    // Even after 320 ms nothing has been revealed, because the start entry is still in the queue.
    EXPECT_EQ(m.CurrentPage()->RevealRow(), 0);
    EXPECT_EQ(m.CurrentPage()->RevealGlyph(), 0);
    EXPECT_TRUE(Int(m, PR_PLAYING));
    RunEvents();
    EXPECT_GT(FramesUntilEnd(), 0);
    EXPECT_EQ(Codes(), (std::vector<int>{PR_ONPLAYEND}));
    for (int i = 0; i < 20; ++i) Frame(16);
    EXPECT_EQ(Codes(), (std::vector<int>{PR_ONPLAYEND}));
    EXPECT_FALSE(Int(m, PR_PLAYING));
}

TEST_F(MesScene, PagesTurnByIndexAndAnEmptyTextShowsNothing) {
    TVeskMes& m = Mes();
    SetStr(m, PR_TEXT, S("一<BR CLEAR>二<BR CLEAR>三"));
    // Each <BR CLEAR> ends a page, so the three pieces make three pages and the box starts on
    // index 0.
    EXPECT_EQ(Int(m, PR_COUNT), 3);
    EXPECT_EQ(Int(m, PR_INDEX), 0);
    RunEvents();
    SetInt(m, PR_INDEX, 2);
    EXPECT_EQ(Int(m, PR_INDEX), 2);
    EXPECT_EQ(Codes(), (std::vector<int>{PR_ONPLAYSTART}));
    // Invalid or unchanged indices do nothing.
    RunEvents();
    // 2 is the page already shown, 3 equals the count and -1 is negative; none of them changes the
    // index or queues anything.
    for (int bad : {2, 3, -1}) SetInt(m, PR_INDEX, bad);
    EXPECT_EQ(Int(m, PR_INDEX), 2);
    EXPECT_TRUE(Codes().empty());

    SetStr(m, PR_TEXT, "");
    EXPECT_EQ(Int(m, PR_COUNT), 0);
    EXPECT_TRUE(Codes().empty());
    EXPECT_FALSE(Int(m, PR_PLAYING));
}

TEST_F(MesScene, FaultyMarkupShowsAsFarAsItReadsAndStillRaises) {
    TVeskMes& m = Mes();
    TParamStr text;
    text.SetStr(S("前の文<A>リンク</A>"));
    // The A tag here has no HREF, so setting the text raises EVeskError; the page parsed before
    // the fault is kept, so the count is still 1.
    EXPECT_THROW(SetProp(m, PR_TEXT, text), EVeskError);
    EXPECT_EQ(Int(m, PR_COUNT), 1);
    // A saved game holding such a text loads without the fault.
    TMemoryStream s;
    r.SaveToStream(s);
    s.SetPosition(0);
    EXPECT_NO_THROW(r.LoadFromStream(s, kStateVersion));
    EXPECT_EQ(Int(*r.FindByName("msg"), PR_COUNT), 1);
}

TEST_F(MesScene, ReadTrackingMarksAPageReadOnceItsTypingEnded) {
    TVeskMes& m = Mes();
    // Read marks are keyed by the script name, the number 7 and the page index, as the IsRead
    // checks show.
    m.SetReadTracking(kReadTracking, "story.vks", 7);
    SetStr(m, PR_TEXT, S("一<BR CLEAR>二"));
    SetInt(m, PR_INDEX, 1);  // shows page 1: armed, not yet read
    EXPECT_FALSE(r.ReadMarks().IsRead("story.vks", 7, 1));
    RunEvents();
    ASSERT_GT(FramesUntilEnd(), 0);
    // Page 1 is marked only once its typing reached PR_ONPLAYEND; page 0 was turned away before it
    // was typed, so it stays unread.
    EXPECT_TRUE(r.ReadMarks().IsRead("story.vks", 7, 1));
    EXPECT_FALSE(r.ReadMarks().IsRead("story.vks", 7, 0));
    // Shown again, the page announces itself as read.
    RunEvents();
    SetInt(m, PR_INDEX, 0);
    SetInt(m, PR_INDEX, 1);
    EXPECT_EQ(Events().back(), (TEntry{PR_ONPLAYSTART, "msg", {"1"}}));
}

TEST_F(MesScene, TextPauseStopsTypingAndHoverButKeepsPlaying) {
    TVeskMes& m = Mes();
    SetStr(m, PR_TEXT, S("<A HREF=\"go\">リンク</A>の後の文章がまだ続きます"));
    RunEvents();
    Frame(16);
    Frame(16);
    SetInt(m, PR_TEXTPAUSED, 1);
    const int glyph = m.CurrentPage()->RevealGlyph();
    for (int i = 0; i < 30; ++i) Frame(16);
    EXPECT_EQ(m.CurrentPage()->RevealGlyph(), glyph);
    EXPECT_TRUE(Int(m, PR_PLAYING));
    // The link opens the text at the box's left edge (x 10), so (14, 16) lies over it; while the
    // box is paused, no hover link is reported there.
    in.MouseMove(14, 16);
    Frame(16);
    EXPECT_EQ(m.CurrentPage()->HoverLink(), "");
    SetInt(m, PR_TEXTPAUSED, 0);
    EXPECT_GT(FramesUntilEnd(), 0);
}

TEST_F(MesScene, ALinkClickQueuesTheLinkAndIsNotAClick) {
    TVeskMes& m = Mes();
    SetStr(m, PR_ONLINK, "ev.vks:link");
    SetStr(m, PR_TEXT, S("<A HREF=\"target\">ABC</A> rest"));
    RunEvents();
    ASSERT_GT(FramesUntilEnd(), 0);
    RunEvents();
    in.MouseMove(12, 16);
    in.MouseDown(platform::TPlatformEvent::Button::Left);
    Frame();
    // A press over a link is taken by the box as a link and does not count as an ordinary left
    // click.
    EXPECT_FALSE(in.LClick());
    const std::vector<TEntry> ev = Events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].code, PR_ONLINK);
    // PR_ONLINK carries the HREF value first, then the link's text.
    EXPECT_EQ(ev[0].args, (std::vector<std::string>{"target", "ABC"}));
    in.MouseUp();
    Frame();
    // Away from the link a click queues no link.
    RunEvents();
    Click(200, 16);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(MesScene, CaptureLinkMakesTheBoxHitOnlyOverLinks) {
    TVeskMes& m = Mes();
    SetInt(m, PR_CAPTURELINK, 1);
    SetStr(m, PR_TEXT, "<A HREF=\"t\">AB</A> plain text");
    RunEvents();
    ASSERT_GT(FramesUntilEnd(), 0);
    // With PR_CAPTURELINK set, a point over the link hits the box, while a point over plain text
    // in the same box passes through it.
    EXPECT_EQ(r.ActiveBase().HitTest(12, 16, kHitNoPress), &m);
    EXPECT_NE(r.ActiveBase().HitTest(200, 16, kHitNoPress), &m);
}

TEST_F(MesScene, PropertiesReachTheEngine) {
    TVeskMes& m = Mes();
    SetInt(m, PR_DELAY, -5);
    // A negative delay is clamped to 0.
    EXPECT_EQ(Int(m, PR_DELAY), 0);
    SetInt(m, PR_WIDTH, 123);
    SetInt(m, PR_HEIGHT, 45);
    EXPECT_EQ(m.Engine().WrapWidth, 123);
    EXPECT_EQ(m.Engine().PageHeight, 45);
    SetInt(m, PR_ANTIALIAS, 0);
    EXPECT_EQ(m.Engine().RenderQuality, 0);
    SetInt(m, PR_TEXTDELAY, -1);
    // A text delay of -1 reaches the engine unchanged as its speed factor.
    EXPECT_EQ(m.Engine().SpeedFactor, -1);
}

TEST_F(MesScene, TheBoxDrawsItsPageAndASavedBoxComesBackOnTheSamePage) {
    TVeskMes& m = Mes();
    SetInt(m, PR_FONTCOLOR, 0xFFFFFF);
    SetStr(m, PR_TEXT, S("■■■■<BR CLEAR>二ページ目"));
    RunEvents();
    SetInt(m, PR_INDEX, 1);
    RunEvents();
    SetInt(m, PR_INDEX, 0);
    RunEvents();
    ASSERT_GT(FramesUntilEnd(), 0);
    const std::vector<TPixel> before = BoxPixels(m);
    int lit = 0;
    // With a white font, pixels whose low byte exceeds 0x80 count as lit.
    for (TPixel p : before) lit += (p & 0xFF) > 0x80;
    EXPECT_GT(lit, 200);  // four squares in 16-pixel cells

    TMemoryStream s;
    r.SaveToStream(s);
    s.SetPosition(0);
    r.LoadFromStream(s, kStateVersion);
    auto* back = dynamic_cast<TVeskMes*>(r.FindByName("msg"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Int(*back, PR_COUNT), 2);
    EXPECT_EQ(Int(*back, PR_INDEX), 0);
    EXPECT_EQ(back->GetText(), S("■■■■<BR CLEAR>二ページ目"));
    EXPECT_EQ(back->GetOnPlayEnd(), "ev.vks:end");
    // The page comes back fully shown, with nothing announced again.
    EXPECT_EQ(Codes(), std::vector<int>{PR_ONPLAYEND});
    // The reloaded page is already fully typed and draws the same pixels it drew before the save.
    EXPECT_FALSE(back->CurrentPage()->StillTyping());
    EXPECT_EQ(BoxPixels(*back), before);
}

// Self-voicing hears each page of a shown box as it comes: set, turned to,
// and where a loaded game stands; a hidden box says nothing.
TEST_F(MesScene, PagesAreSaidAsTheyComeToBeShown) {
    struct TSaid : TSpeechFeed {
        std::vector<std::string> texts;
        void Say(const std::string& sjis) override { texts.push_back(SjisToUtf8(sjis)); }
    } said;
    // The feed is set before the box is made, so setting its text speaks page 0.
    r.SetSpeechFeed(&said);
    TVeskMes& m = Mes();
    SetStr(m, PR_TEXT, S("<RUBY VALUE=かな>仮名</RUBY>です<BR CLEAR>二ページ目"));
    SetInt(m, PR_INDEX, 1);
    SetInt(m, PR_INDEX, 1);
    // The ruby base is spoken as its VALUE reading, and the first page's text ends in a newline;
    // setting index 1 a second time said nothing more.
    EXPECT_EQ(said.texts, (std::vector<std::string>{"かなです\n", "二ページ目"}));
    m.SetVisible(false);
    SetInt(m, PR_INDEX, 0);
    EXPECT_EQ(said.texts.size(), 2u);
    m.SetVisible(true);
    RunEvents();
    said.texts.clear();
    TMemoryStream s;
    r.SaveToStream(s);
    s.SetPosition(0);
    r.LoadFromStream(s, kStateVersion);
    EXPECT_EQ(said.texts, std::vector<std::string>{"かなです\n"});
    // The feed is removed before said goes out of scope, so the registry keeps no pointer to a
    // destroyed object.
    r.SetSpeechFeed(nullptr);
}

}  // namespace vesk::test
