// What self-voicing says of a page: the characters without markup, ruby by
// its reading, line breaks and wrapped rows.
#include <gtest/gtest.h>

#include "text/spoken_text.h"
#include "page_fixture.h"

using namespace vesk;
using vesk::test::TPageFixture;

namespace {

// One self-voicing case: the page markup to lay out, the wrap width, and the text SpokenText must
// return for it.
struct TSpokenCase {
    const char* Name;
    const char* Markup;
    // With a non-zero width, rows wrap, and the spoken text must still read as one run.
    int Wrap;  // 0: rows are not wrapped
    const char* Spoken;  // UTF-8; a line break is "\n"
};

// Each entry becomes its own named test. The cases cover markup that is silent (tags, images,
// events), ruby read by its reading and said once even when wrapped, breaks as "\n", and a
// variable read by its value.
const TSpokenCase kSpokenCases[] = {
    {"plain", "こんにちは", 0, "こんにちは"},
    {"tags_leave_nothing", "<B>太</B><FONT COLOR=#FF0000 SIZE=20>赤</FONT><A HREF=x>リンク</A>", 0,
     "太赤リンク"},
    {"ruby_is_said_by_its_reading", "<RUBY VALUE=かんじ>漢字</RUBY>を読む", 0, "かんじを読む"},
    {"two_readings_in_a_row", "<RUBY VALUE=とうきょう>東京</RUBY><RUBY VALUE=えき>駅</RUBY>", 0, "とうきょうえき"},
    {"ruby_across_a_wrap_once", "ああ<RUBY VALUE=ながいなまえ>長名前</RUBY>", 30, "ああながいなまえ"},
    {"line_break", "一行目<BR>二行目", 0, "一行目\n二行目"},
    {"images_and_events_are_not_said", "あ<IMG SRC=pic><EVENT VALUE=go>い", 0, "あい"},
    {"wrapped_japanese_runs_on", "あいうえおかき", 40, "あいうえおかき"},
    {"wrapped_words_keep_their_blank", "ab cd ef", 40, "ab cd ef"},
    {"wrapped_word_without_blank_gets_one", "abcdefgh", 40, "abcdefgh"},
    {"variable_insertion_shows_its_value", "名前は<VAR NAME=who>です", 0, "名前は太郎です"},
    {"empty", "", 0, ""},
};

class SpokenPage : public testing::TestWithParam<TSpokenCase> {};

TEST_P(SpokenPage, SaysWhatThePageShows) {
    const TSpokenCase& c = GetParam();
    TPageFixture f;
    // Declares "pic" as a known picture so the IMG tag lays out without error.
    f.pictures.Specs["pic"] = {};
    // Supplies the value the VAR case reads, in Shift-JIS like all engine text.
    f.engine.NameValues = {Utf8ToSjis("who=太郎")};
    f.engine.WrapWidth = c.Wrap;
    f.Lay(c.Markup);
    // Markup that lays out no page at all, such as the empty case, speaks as an empty string.
    const std::string spoken = f.pages.empty() ? std::string() : SpokenText(f.Page());
    // SpokenText returns Shift-JIS; converting it lets the expectations stay in UTF-8.
    EXPECT_EQ(SjisToUtf8(spoken), c.Spoken);
}

// Names each instance by the case's Name field, so a failure names its case.
INSTANTIATE_TEST_SUITE_P(Cases, SpokenPage, testing::ValuesIn(kSpokenCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A page of many: only its own text.
TEST(SpokenTextPages, EachPageSaysItsOwnRows) {
    TPageFixture f;
    f.engine.WrapWidth = 20;
    // A page height this small forces the six characters onto two pages.
    f.engine.PageHeight = 25;
    f.Lay("あいうえおか");
    ASSERT_EQ(f.pages.size(), 2u);
    // Each page's spoken text holds only the rows laid on that page, with none carried over from
    // the other.
    EXPECT_EQ(SjisToUtf8(SpokenText(f.Page(0))), "あいうえ");
    EXPECT_EQ(SjisToUtf8(SpokenText(f.Page(1))), "おか");
}

}  // namespace
