// Every message the tool prints is UTF-8, whether the engine made it in
// Shift-JIS, the tool made it from its UTF-8 sources, or both took part.

#include <gtest/gtest.h>

#include "common/cp932.h"
#include "tests/app/test_support.h"
#include "tests/tools/tool_run.h"

namespace vesk::tool::test {

TEST(TerminalText, EngineTextIsConvertedAndUtf8PassesUnchanged) {
    struct {
        std::string in, out;
    } cases[] = {
        {"plain ascii", "plain ascii"},
        {Sj("構文エラー"), "構文エラー"},
        {"既にUTF-8の文", "既にUTF-8の文"},
        {Sj("ｶﾀｶﾅ"), "ｶﾀｶﾅ"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TerminalText(c.in), c.out) << c.out;
    // Bytes that are neither: each is replaced, nothing is dropped unseen.
    EXPECT_FALSE(IsValidUtf8("\xE3\x81"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));        // an overlong '/'
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));    // a surrogate
    EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));  // beyond the BMP
}

// The compiler's message about an unbalanced parenthesis, with the line's
// Japanese text, reaches the terminal readable.
TEST(TerminalText, BuildErrorsQuoteTheSourceAndTheEnginesMessageInUtf8) {
    vesk::test::TTempDir dir;
    std::ofstream(dir / "vesk.vkp.txt") << "title: t\nstart: start.vks\n";
    std::ofstream(dir / "start.vks.txt") << "VarNew x kind: str init: \"\"\nCalc x = (\"日本\" ++\n";
    std::string out;
    EXPECT_EQ(Vesk("build '" + dir.Path() + "' -o '" + (dir / "g.dat") + "'", out), 1);
    EXPECT_TRUE(IsValidUtf8(out)) << out;
    EXPECT_NE(out.find("start.vks.txt:2: 構文エラー in 'x = (\"日本\" ++'"), std::string::npos) << out;
}

// Text Shift-JIS cannot hold still builds, but the author hears where it
// was lost.
TEST(TerminalText, BuildWarnsOfTextShiftJisCannotHold) {
    vesk::test::TTempDir dir;
    std::ofstream(dir / "vesk.vkp.txt") << "title: t\nstart: start.vks\n";
    std::ofstream(dir / "start.vks.txt") << "VarNew x kind: str init: \"\"\nCalc x = \"顔😀\"\n";
    std::string out;
    EXPECT_EQ(Vesk("build '" + dir.Path() + "' -o '" + (dir / "g.dat") + "'", out), 0);
    EXPECT_NE(out.find("start.vks.txt:2: warning: text that Shift-JIS cannot hold becomes '?': 'Calc x = \"顔😀\"'"),
              std::string::npos) << out;
    EXPECT_EQ(out.find("start.vks.txt:1:"), std::string::npos) << out;
}

}  // namespace vesk::tool::test
