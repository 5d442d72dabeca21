// The speech ports' common part: utterances from Shift-JIS, the port
// choice, and the recording port's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "common/cp932.h"
#include "platform/headless/recording_speech.h"
#include "platform/speech.h"

using namespace vesk;
using namespace vesk::platform;

namespace {

struct TUtteranceCase {
    const char* Name;
    std::string Sjis;
    TUtterance Expected;
};

TEST(Speech, UtterancesAreUtf8WithTheirLanguage) {
    const TUtteranceCase cases[] = {
        {"ascii", "Start game", {"Start game", "en"}},
        {"kanji_and_kana", Utf8ToSjis("はじめから始める"), {"はじめから始める", "ja"}},
        {"mixed_is_japanese", Utf8ToSjis("Load ロード"), {"Load ロード", "ja"}},
        {"half_width_katakana", "\xB1\xB2", {"ｱｲ", "ja"}},
        {"full_width_latin", Utf8ToSjis("ＡＢ"), {"ＡＢ", "ja"}},
        {"breaks_and_tabs_fold", Utf8ToSjis("一行目\r\n\n二行目\tend "), {"一行目 二行目 end", "ja"}},
        {"control_bytes_fold", std::string("a\x01\x02" "b"), {"a b", "en"}},
        {"leading_blanks_go", "   x", {"x", "en"}},
        {"only_blanks", " \r\n ", {"", "en"}},
        // Trail bytes that look like ASCII stay with their lead bytes.
        {"ascii_like_trail_bytes", Utf8ToSjis("ソ表"), {"ソ表", "ja"}},
        {"broken_lead_at_the_end", "ab\x82", {"ab?", "en"}},
    };
    for (const TUtteranceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(MakeUtterance(c.Sjis), c.Expected);
    }
}

TEST(Speech, ChoicesParseAndBadOnesAreRefused) {
    TSpeechChoice choice;
    ASSERT_TRUE(ParseSpeechChoice("record:out/said.txt", choice));
    EXPECT_EQ(choice.Kind, TSpeechKind::Record);
    EXPECT_EQ(choice.RecordFile, "out/said.txt");
    const std::pair<const char*, TSpeechKind> kinds[] = {{"auto", TSpeechKind::Auto},
                                                         {"speechd", TSpeechKind::SpeechDispatcher},
                                                         {"espeak", TSpeechKind::Espeak},
                                                         {"null", TSpeechKind::Null}};
    for (const auto& [text, kind] : kinds) {
        ASSERT_TRUE(ParseSpeechChoice(text, choice)) << text;
        EXPECT_EQ(choice.Kind, kind) << text;
        EXPECT_EQ(choice.RecordFile, "") << text;
    }
    for (const char* bad : {"", "record:", "record", "Espeak", "espeak-ng", "say"})
        EXPECT_FALSE(ParseSpeechChoice(bad, choice)) << bad;
}

TEST(Speech, RecordingPortWritesOneLinePerUtterance) {
    const std::string file = testing::TempDir() + "said_" + std::to_string(getpid()) + ".txt";
    std::string error;
    {
        auto speech = OpenSpeech({TSpeechKind::Record, file}, false, true, &error);
        ASSERT_TRUE(speech) << error;
        EXPECT_STREQ(speech->Name(), "record");
        speech->Say(MakeUtterance(Utf8ToSjis("はじめから")));
        speech->Stop();
        speech->Say(MakeUtterance("Quit\r\nnow"));
    }
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "はじめから\nQuit now\n");
    std::filesystem::remove(file);

    // A file that cannot be made is an error, not a silent port.
    EXPECT_FALSE(OpenSpeech({TSpeechKind::Record, "/nonexistent-folder/said.txt"}, false, true, &error));
    EXPECT_NE(error, "");
    EXPECT_STREQ(OpenSpeech({TSpeechKind::Null, {}}, false, true, nullptr)->Name(), "null");
}

}  // namespace

namespace {

// The loudest sample of the next frames the port mixes.
int Peak(TSpeech& speech, int frames) {
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(frames) * 2, 0);
    speech.Mix(buffer.data(), frames);
    int peak = 0;
    for (std::int16_t s : buffer) peak = std::max(peak, std::abs(int{s}));
    return peak;
}

}  // namespace

TEST(Speech, EspeakSpeaksIntoThePlayersSoundAndStops) {
    std::string error;
    auto speech = OpenEspeak(true, &error);
    ASSERT_TRUE(speech) << error;
    EXPECT_TRUE(speech->MixesIntoPlayer());
    // The library holds one synthesiser: a second port is refused.
    EXPECT_FALSE(OpenEspeak(true, &error));

    for (const char* text : {"Start the game", "はじめから"}) {
        SCOPED_TRACE(text);
        speech->Say(MakeUtterance(Utf8ToSjis(text)));
        // Paced: the whole utterance is there once Say returns.
        EXPECT_GT(Peak(*speech, 44100), 1000);
    }
    speech->Say(MakeUtterance("A long sentence that is cut off before it ends"));
    EXPECT_GT(Peak(*speech, 4410), 0);
    speech->Stop();
    EXPECT_EQ(Peak(*speech, 44100), 0);
    // The port goes and the library can serve another.
    speech.reset();
    EXPECT_TRUE(OpenEspeak(true, &error)) << error;
}

// In a window the synthesis runs beside the game: the sound arrives soon
// after Say returns, and a new utterance or Stop drops what is left.
TEST(Speech, EspeakSpeaksOnItsOwnThreadInAWindowedRun) {
    std::string error;
    auto speech = OpenEspeak(false, &error);
    ASSERT_TRUE(speech) << error;
    auto soundWithin = [&](std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (Peak(*speech, 441) > 1000) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    };
    speech->Say(MakeUtterance("This sentence is long enough to be cut off by the next one"));
    EXPECT_TRUE(soundWithin(std::chrono::seconds(5)));
    speech->Say(MakeUtterance(Utf8ToSjis("つぎ")));
    EXPECT_TRUE(soundWithin(std::chrono::seconds(5)));
    speech->Stop();
    EXPECT_EQ(Peak(*speech, 44100 * 5), 0);
}
