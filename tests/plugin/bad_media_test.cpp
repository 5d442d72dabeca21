#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/plugin/maker/make_media.h"
#include "tests/plugin/plugin_fixture.h"

namespace vesk::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Cut(Bytes b, std::size_t keep) {
    b.resize(std::min(keep, b.size()));
    return b;
}

// The WAV's data chunk claims two thousand million bytes more than it has.
Bytes AbsurdWav() {
    Bytes b = MakeWav({44100, 2, 0.2});
    for (std::size_t i = 0; i + 8 <= b.size(); ++i)
        if (std::memcmp(&b[i], "data", 4) == 0) {
            const std::uint32_t huge = 0x7ffffff0;
            std::memcpy(&b[i + 4], &huge, 4);
            break;
        }
    return b;
}

Bytes Garbage(std::size_t n) {
    Bytes b(n);
    std::uint32_t x = 12345;
    for (auto& v : b) v = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 16);
    return b;
}

struct BadCase {
    const char* name;
    std::function<Bytes()> make;
};

const BadCase kBadCases[] = {
    {"empty", [] { return Bytes{}; }},
    {"garbage", [] { return Garbage(5000); }},
    {"ogg header only", [] { return Cut(MakeOgg({}), 200); }},
    {"ogg cut in half", [] { auto b = MakeOgg({}); return Cut(b, b.size() / 2); }},
    {"wav header only", [] { return Cut(MakeWav({}), 44); }},
    {"wav cut in half", [] { auto b = MakeWav({}); return Cut(b, b.size() / 2); }},
    {"wav claiming gigabytes", AbsurdWav},
    {"wma cut in half", [] { auto b = MakeWma({}); return Cut(b, b.size() / 2); }},
    {"wmv cut in half", [] { auto b = MakeWmv({}); return Cut(b, b.size() / 2); }},
    {"wmv with garbage after its header", [] { auto b = MakeWmv({}); auto g = Garbage(b.size()); std::copy(g.begin() + 600, g.end(), b.begin() + 600); return b; }},
};

class BadMedia : public PluginTest {};

// Whatever the bytes, each kind of item either is refused (handle 0) or
// plays to an end within a bounded time, and every call on it answers.
TEST_F(BadMedia, DamagedFilesAreRefusedOrEndWithoutHanging) {
    for (const auto& c : kBadCases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = c.make();
        const auto& a = Api();
        if (const TVeskHandle h = a.veskOggmanAdd(Stream(bytes), 0)) {
            a.veskOggPlay(h);
            a.veskOggSetPosition(h, 100);
            // The longest any of these could sound is a second.
            Pull(44100 * 3 / 2);
            EXPECT_EQ(a.veskOggIsPlaying(h), 0);
            a.veskOggmanDel(h);
        }
        if (const TVeskHandle h = a.veskWmpmanAdd(bytes.data(), static_cast<int32_t>(bytes.size()))) {
            a.veskWmpPlay(h);
            Pull(44100 * 3 / 2);
            EXPECT_EQ(a.veskWmpIsPlaying(h), 0);
            a.veskWmpmanDel(h);
        }
        if (const TVeskHandle h = a.veskOggStrmanAdd(Stream(bytes), 0)) {
            std::vector<std::int16_t> pcm(1 << 16);
            for (int i = 0; i < 1000 && a.veskOggStrRead(h, pcm.data(), 1 << 17) > 0; ++i) {
            }
            a.veskOggStrSetPos(h, 1000);
            a.veskOggStrmanDel(h);
        }
        if (const TVeskHandle h = a.veskVidmanAdd("bad.wmv", Stream(bytes), -1)) {
            nowMs_ = 0;
            a.veskVideoPlay(h);
            // A damaged film ends by its stated length or where its pictures
            // run out, whichever is later; these state at most a second.
            EXPECT_LE(a.veskVideoGetLen(h), 1100);
            for (nowMs_ = 0; nowMs_ <= 1200; nowMs_ += 50) a.veskVideoGetDC(h);
            EXPECT_NE(a.veskVideoIsEnd(h), 0);
            a.veskVidmanDel(h);
        }
    }
}

TEST_F(BadMedia, AWavClaimingGigabytesEndsWhereItsDataEnds) {
    const TVeskHandle h = Api().veskOggStrmanAdd(Stream(AbsurdWav()), 0);
    ASSERT_NE(h, 0);
    std::vector<std::int16_t> pcm(1 << 16);
    int64_t total = 0;
    for (int32_t n; (n = Api().veskOggStrRead(h, pcm.data(), 1 << 17)) > 0;) total += n;
    EXPECT_EQ(total, 44100 * 4 / 5);
    EXPECT_EQ(Api().veskOggStrGetSize(h), total);
}

}  // namespace
}  // namespace vesk::test
