/*
 * Checks the game settings code. NormaliseDelayTime snaps a delay to a step of 100 and clamps it.
 * ParseGameSettings reads DirectSound and DelayTime from [Sound] and UseWMP from [Video] through
 * TIniFile. WithSoundSettings rewrites the [Sound] values inside an existing text. The parse tests
 * all expect the same defaults when a value is absent or unusable: DirectSound true, DelayTime
 * 500, UseWMP false.
 */
#include "app/gameini.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// The cases show rounding down to a multiple of 100, then clamping to 100..500. For example, 250
// becomes 200, 199 becomes 100 and 1234 becomes 500. Zero, negative and int-extreme inputs all
// land on a bound.
TEST(GameIni, DelayTimeIsTruncatedToHundredsAndClamped) {
    struct Case {
        int given, used;
    } cases[] = {
        {1234, 500}, {50, 100}, {250, 200}, {500, 500}, {100, 100}, {199, 100},
        {301, 300},  {0, 100},  {-250, 100}, {-2147483647 - 1, 100}, {2147483647, 500},
    };
    // Streaming c.given names the failing input, since the loop otherwise reports only the two
    // numbers compared.
    for (const auto& c : cases) EXPECT_EQ(NormaliseDelayTime(c.given), c.used) << c.given;
}

TEST(GameIni, ReadsTheThreeKeys) {
    // CRLF line ends must parse. The stored DelayTime 250 comes back normalised to 200, not as
    // written.
    const TGameSettings s = ParseGameSettings(
        "[Sound]\r\nDirectSound=0\r\nDelayTime=250\r\n[Video]\r\nUseWMP=1\r\n");
    EXPECT_FALSE(s.DirectSound);
    EXPECT_EQ(s.DelayTime, 200);
    EXPECT_TRUE(s.UseWMP);
}

TEST(GameIni, MissingOrBadValuesKeepTheDefaults) {
    // Each text lacks a usable value in its own way: empty text, an empty section, keys under
    // another section, words instead of integers, a number beyond int range, and a key before any
    // section header.
    for (const char* text : {"", "[Sound]\n", "[Other]\nDelayTime=300\nDirectSound=0\n",
                             "[Sound]\nDelayTime=fast\nDirectSound=yes\n",
                             "[Sound]\nDelayTime=99999999999\n", "DelayTime=300\n"}) {
        const TGameSettings s = ParseGameSettings(text);
        EXPECT_TRUE(s.DirectSound) << text;
        EXPECT_EQ(s.DelayTime, 500) << text;
        EXPECT_FALSE(s.UseWMP) << text;
    }
}

// Section and key names are trimmed and compared without case. The first DelayTime (1234) is kept
// and clamped to 500, so the later 100 is ignored.
TEST(GameIni, NamesIgnoreCaseAndBlanksAndTheFirstKeyWins) {
    const TGameSettings s = ParseGameSettings(
        "; machine settings\n[ sound ]\n  delaytime = 1234 \nDELAYTIME=100\n"
        "directsound = 2\n[VIDEO]\nusewmp=0x1\n");
    EXPECT_EQ(s.DelayTime, 500);
    EXPECT_TRUE(s.DirectSound);  // any non-zero integer is true
    EXPECT_TRUE(s.UseWMP);
}

// ReadInteger accepts a sign, "$" and "0x" hex, and negative hex. The whole value must parse, so
// "12ab", "--1" and an empty value fall back to the default.
TEST(IniFile, IntegersInTheirForms) {
    const TIniFile ini("[S]\na=-42\nb=+7\nc=$1F\nd=0x10\ne=12ab\nf=--1\ng=\nh=-0x10\n");
    EXPECT_EQ(ini.ReadInteger("S", "a", 0), -42);
    EXPECT_EQ(ini.ReadInteger("S", "b", 0), 7);
    EXPECT_EQ(ini.ReadInteger("S", "c", 0), 31);
    EXPECT_EQ(ini.ReadInteger("S", "d", 0), 16);
    EXPECT_EQ(ini.ReadInteger("S", "e", 9), 9);
    EXPECT_EQ(ini.ReadInteger("S", "f", 9), 9);
    EXPECT_EQ(ini.ReadInteger("S", "g", 9), 9);
    EXPECT_EQ(ini.ReadInteger("S", "h", 0), -16);
    EXPECT_EQ(ini.ReadInteger("S", "missing", 5), 5);
    // Section and key lookups ignore case here too: "s"/"A" finds "S"/"a", and the text comes back
    // unconverted.
    EXPECT_EQ(ini.ReadString("s", "A", ""), "-42");
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

// Writing keeps every line it does not change, in its order and with its
// line ends, and what it writes reads back.
TEST(GameIniWrite, SetsAddsAndKeepsTheRest) {
    // Each case gives the text before, the values written and the exact expected text after.
    struct Case {
        const char* name;
        const char* before;
        bool directSound;
        int delay;
        const char* after;
    } cases[] = {
        {"missing file", "", true, 500, "[Sound]\r\nDirectSound=1\r\nDelayTime=500\r\n"},
        {"values rewritten in place",
         "; mine\r\n[Video]\r\nUseWMP=1\r\n[Sound]\r\nDelayTime = 250\r\nDirectSound=2\r\n[Other]\r\nA=b\r\n", false,
         200,
         "; mine\r\n[Video]\r\nUseWMP=1\r\n[Sound]\r\nDelayTime =200\r\nDirectSound=0\r\n[Other]\r\nA=b\r\n"},
        {"keys added after the section's last line, LF kept",
         "[sound]\nVolume=3\n\n[Video]\nUseWMP=0\n", true, 300,
         "[sound]\nVolume=3\nDirectSound=1\nDelayTime=300\n\n[Video]\nUseWMP=0\n"},
        {"section added at the end of a text without a final line end", "[Video]\r\nUseWMP=1", false, 100,
         "[Video]\r\nUseWMP=1\r\n[Sound]\r\nDirectSound=0\r\nDelayTime=100\r\n"},
        {"the key as the reader finds it: not in comments, the first of two",
         "[Sound]\r\n;DelayTime=1\r\nDELAYTIME=400\r\nDelayTime=300\r\nDirectSound=1\r\n", true, 500,
         "[Sound]\r\n;DelayTime=1\r\nDELAYTIME=500\r\nDelayTime=300\r\nDirectSound=1\r\n"},
        {"a repeated section: the key is found in the second, added to the first",
         "[Sound]\r\nX=1\r\n[Video]\r\nUseWMP=1\r\n[Sound]\r\nDelayTime=100\r\n", false, 400,
         "[Sound]\r\nX=1\r\nDirectSound=0\r\n[Video]\r\nUseWMP=1\r\n[Sound]\r\nDelayTime=400\r\n"},
        {"a section header alone on the last line", "[Sound]", true, 200,
         "[Sound]\r\nDirectSound=1\r\nDelayTime=200\r\n"},
    };
    for (const Case& c : cases) {
        const std::string out = WithSoundSettings(c.before, c.directSound, c.delay);
        EXPECT_EQ(out, c.after) << c.name;
        // Reading the output back proves the written values survive ParseGameSettings. This is why
        // every delay in the table is already a multiple of 100 within 100..500.
        const TGameSettings read = ParseGameSettings(out);
        EXPECT_EQ(read.DirectSound, c.directSound) << c.name;
        EXPECT_EQ(read.DelayTime, c.delay) << c.name;
    }
}

}  // namespace
}  // namespace vesk
