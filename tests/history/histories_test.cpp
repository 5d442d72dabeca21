// The message history: what message boxes record in each form, trimming,
// windows of the laid-out form, showing a history in a box, and the saved
// layout.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "common/cp932.h"
#include "common/error.h"
#include "common/sjis.h"
#include "common/stream.h"
#include "common/stream_io.h"
#include "components/kinds/vmes.h"
#include "components/properties/propids.h"
#include "components/registry/mes_text_source.h"
#include "components/registry/vbaselist.h"
#include "history/histories.h"
#include "text/fontpixel_manager.h"
#include "text/wd_row.h"

namespace vesk::test {

namespace {

// Script pages held in memory: the parsed text of each text insertion.
class TFakeScript final : public TMesTextSource {
public:
    void Add(const std::string& page, int command, const std::string& utf8) {
        auto engine = std::make_unique<TQsWord>();
        engine->Parse({Utf8ToSjis(utf8)});
        texts_[{SjisLower(page), command}] = std::move(engine);
    }
    bool PageExists(const std::string& page) override {
        for (const auto& [key, text] : texts_)
            if (key.first == SjisLower(page)) return true;
        return false;
    }
    const TQsWord* CommandText(const std::string& page, int command) override {
        const auto it = texts_.find({SjisLower(page), command});
        return it == texts_.end() ? nullptr : it->second.get();
    }

private:
    std::map<std::pair<std::string, int>, std::unique_ptr<TQsWord>> texts_;
};

// The characters of a page's rows, rows joined by "|".
std::string PageText(const TWdPage& page) {
    std::string out;
    for (int r = 0; r < page.RowCount(); ++r) {
        if (r) out += "|";
        const TWdRow& row = page.Row(r);
        for (int i = 0; i < row.ChildCount(); ++i)
            if (row.Child(i)->ClassCode() == WD_CHAR) out += SjisToUtf8(row.Child(i)->Text());
    }
    return out;
}

struct History : ::testing::Test {
    TFontPixelManager cache;
    TFakeScript script;
    TVeskHistoryFormatManager histories;
    TVeskBaseList r;

    History() {
        TFontPixelManager::SetGlobal(&cache);
        histories.SetTextSource(&script);
        r.SetMesTextSource(&script);
        r.SetHistoryFeed(&histories);
        // Three one-line pages in one insertion, and two more insertions.
        script.Add("story.vks", 3, "一<BR CLEAR>二<BR CLEAR>三");
        script.Add("story.vks", 5, "四");
        script.Add("other.vks", 1, "五");
    }
    ~History() override {
        r.Reset();
        TFontPixelManager::SetGlobal(nullptr);
    }

    TVeskMes& Box(const std::string& name, int width = 200, int height = 40) {
        auto& m = static_cast<TVeskMes&>(*r.CreateKind(LT_MES));
        m.SetName(name);
        m.SetWidth(width);
        m.SetHeight(height);
        m.SetFontHeight(16);
        return m;
    }
    // What a text insertion with read tracking does.
    void Insert(TVeskMes& box, const std::string& page, int command) {
        box.SetReadTracking(kReadTracking, page, command);
        box.MesData().ResetPieces();
        box.MesData().AddPiece(page, command);
        box.RebuildFromMesData(false);
        if (box.PageCount() > 0) box.SetIndex(0);
    }
    // Shows every page of an insertion, then moves on so the last counts.
    void Read(TVeskMes& box, const std::string& page, int command) {
        Insert(box, page, command);
        for (int i = 1; i < box.PageCount(); ++i) box.SetIndex(i);
    }
    TVeskNewHistory& Default() { return histories.Default().History(); }
};

}  // namespace

TEST_F(History, TheReferenceFormKeepsEachShownPageOnceTheBoxMovesOn) {
    TVeskMes& box = Box("msg");
    Read(box, "story.vks", 3);
    // The page on screen is not history yet.
    EXPECT_EQ(Default().Size(), 2);
    Read(box, "Story.VKS", 5);
    Read(box, "other.vks", 1);
    box.SetText("");
    ASSERT_EQ(Default().Size(), 5);
    std::vector<std::tuple<std::string, int, int>> got;
    for (const THistoryOldData& e : Default().Entries()) got.emplace_back(e.PageName, e.CommandIndex, e.PageIndex);
    // A name is stored only where it changes, whatever its letter case.
    const std::vector<std::tuple<std::string, int, int>> want{
        {"story.vks", 3, 0}, {"", 3, 1}, {"", 3, 2}, {"", 5, 0}, {"other.vks", 1, 0}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(Default().Entries()[0].BoxWidth, 200);
    EXPECT_EQ(Default().Entries()[0].BoxHeight, 40);
}

TEST_F(History, TrimmingKeepsTheMaximumAndPassesTheNameOn) {
    Default().MaxCount = 3;
    TVeskMes& box = Box("msg");
    Read(box, "story.vks", 3);
    Read(box, "story.vks", 5);
    box.SetText("");
    ASSERT_EQ(Default().Size(), 3);
    EXPECT_EQ(Default().Entries()[0].PageName, "story.vks");
    EXPECT_EQ(Default().Entries()[0].PageIndex, 1);
}

TEST_F(History, OnlyTheRecordingBoxCommitsAndHistoryIsNotRecorded) {
    TVeskMes& a = Box("a");
    TVeskMes& b = Box("b");
    Insert(a, "story.vks", 5);
    b.SetText("x");  // another box's new text leaves a's page pending
    EXPECT_EQ(Default().Size(), 0);
    a.SetText("");
    EXPECT_EQ(Default().Size(), 1);
    // Showing the history records nothing.
    Default().Show(0, 1, b);
    b.SetText("");
    EXPECT_EQ(Default().Size(), 1);
}

TEST_F(History, AShownReferenceLaysThatPageOutAgainAtItsRecordedSize) {
    TVeskMes& box = Box("msg");
    Read(box, "story.vks", 3);
    Read(box, "other.vks", 1);
    box.SetText("");
    TVeskMes& log = Box("log", 300, 200);
    Default().Show(1, 2, log);
    ASSERT_EQ(log.PageCount(), 1);
    EXPECT_EQ(log.GetIndex(), 0);
    EXPECT_EQ(log.ReadTracking(), kReadShowingHistory);
    // Entries 1 and 2: the second page of the first text and the next one,
    // a recorded box height apart.
    EXPECT_EQ(PageText(*log.CurrentPage()), "二|三");
    EXPECT_EQ(log.CurrentPage()->Row(1).Top() - log.CurrentPage()->Row(0).Top(), 40);
    // Packed, the second follows the first's last row.
    log.SetLayoutParams(1, 0);
    Default().Show(1, 2, log);
    EXPECT_EQ(log.CurrentPage()->Row(1).Top() - log.CurrentPage()->Row(0).Top(), 16);
}

// Five one-line pages of 16 pixels in a format 40 high: groups of two,
// two and one; 80 pixels in all.
struct LaidOut : History {
    TVeskHistoryFormat* format = nullptr;
    LaidOut() {
        format = &histories.GetOrCreate("log");
        format->FontHeight = 16;
        format->Width = 200;
        format->Height = 40;
        TVeskMes& box = Box("msg");
        Read(box, "story.vks", 3);
        Read(box, "story.vks", 5);
        Read(box, "other.vks", 1);
        box.SetText("");
    }
    TVeskNewHistory& Log() { return format->History(); }
};

TEST_F(LaidOut, PagesBecomePiecesInGroupsNoTallerThanTheFormat) {
    ASSERT_TRUE(Log().LaidOut());
    ASSERT_EQ(Log().Count(), 3);
    EXPECT_EQ(Log().Size(), 80);
    std::vector<int> sizes;
    for (const TVeskHistData& g : Log().Groups()) sizes.push_back(g.Count());
    EXPECT_EQ(sizes, (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(Log().Groups()[2].NameOf(0), "other.vks");
    // The default format, never given a geometry, keeps references.
    EXPECT_EQ(Default().Size(), 5);

    // Three more pages fill the last group and open a fourth; with a
    // maximum of two the oldest groups go.
    Log().MaxCount = 2;
    TVeskMes& box = Box("msg2");
    Read(box, "story.vks", 3);
    box.SetText("");
    ASSERT_EQ(Log().Count(), 2);
    EXPECT_EQ(Log().Size(), 64);
    EXPECT_EQ(Log().Groups()[0].NameOf(0), "other.vks");
    EXPECT_EQ(Log().Groups()[0].Piece(1).PageName, "story.vks");
}

TEST_F(LaidOut, AWindowShowsThePiecesItOverlapsFromTheirTop) {
    struct Case {
        std::int32_t first, count;
        std::vector<std::string> text;  // the pieces' characters
        std::int32_t offset;
    };
    const std::vector<Case> cases{
        {0, 16, {"一"}, 0},
        {20, 20, {"二", "三"}, -4},
        {30, 50, {"二", "三", "四", "五"}, -14},
        {70, 100, {"五"}, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        TVeskMes& log = Box("log" + std::to_string(c.first), 200, 400);
        Log().Show(c.first, c.count, log);
        EXPECT_EQ(log.LayoutY0(), c.offset);
        ASSERT_EQ(log.PageCount(), 1);
        std::string joined;
        for (std::size_t i = 0; i < c.text.size(); ++i) joined += (i ? "|" : "") + c.text[i];
        EXPECT_EQ(PageText(*log.CurrentPage()), joined);
        EXPECT_EQ(log.CurrentPage()->Row(0).Top(), c.offset);
    }
}

TEST_F(LaidOut, FormatsAndHistoriesReadBackAsTheyWereSaved) {
    TMemoryStream first;
    histories.Save(first);
    first.SetPosition(0);
    TVeskHistoryFormatManager back;
    back.Load(first, 138);
    TMemoryStream second;
    back.Save(second);
    EXPECT_EQ(first.Bytes(), second.Bytes());
    ASSERT_NE(back.Find("log"), nullptr);
    EXPECT_EQ(back.Find("log")->History().Size(), 80);
    EXPECT_EQ(back.Default().History().Size(), 5);

    // A damaged record raises and leaves the formats as they were.
    std::vector<std::uint8_t> cut(first.Bytes().begin(), first.Bytes().begin() + 40);
    TMemoryStream damaged(cut);
    EXPECT_THROW(back.Load(damaged, 138), EStreamError);
    EXPECT_EQ(back.Find("log")->History().Size(), 80);
}

TEST(HistoryRecords, OldRecordsHoldOneHistoryInColumns) {
    // Version 112: a leading string, the entries in columns, the pending
    // page, and nothing of the laid-out form.
    TMemoryStream s;
    WriteString(s, "old");
    WriteInt32(s, 2);
    WriteString(s, "a.vks");
    WriteString(s, "");
    for (std::int32_t v : {4, 6, 0, 1, 100, 50, 100, 50}) WriteInt32(s, v);
    WriteString(s, "a.vks");
    for (std::int32_t v : {6, 1, 100, 50}) WriteInt32(s, v);
    WriteString(s, "msg");
    s.SetPosition(0);
    TVeskHistoryFormatManager m;
    m.GetOrCreate("extra");
    m.Load(s, 112);
    EXPECT_EQ(m.Count(), 1);
    const auto& e = m.Default().History().Entries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].CommandIndex, 6);
    EXPECT_EQ(e[1].PageIndex, 1);
    EXPECT_EQ(e[1].BoxWidth, 100);
    EXPECT_EQ(s.Position(), s.Size());
}

}  // namespace vesk::test
