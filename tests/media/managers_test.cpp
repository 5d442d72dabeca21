/*
 * Exercises the plug-in media managers, with media files generated into a temporary content
 * folder, and checks how a file's extension picks its manager. The fixture binds and initialises
 * the plug-in, writes the media, and wires a TMediaContext whose plug-in sound output and wave-out
 * engines both feed one TAudioBus. HeardRms pulls that bus by hand and advances the test's clock,
 * now_, by the time it drew. Tests build managers through Make, add items by file name, play them
 * and judge what was heard by its RMS level. TearDown clears the managers before calling the
 * plug-in's Final.
 */
#include "media/media_managers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "common/cp932.h"
#include "common/error.h"
#include "media/audio_bus.h"
#include "media/plugin_items.h"
#include "tests/app/test_support.h"
#include "tests/plugin/maker/make_media.h"

namespace vesk {
namespace {

using test::TTone;

// The managers over the built plug-in, a content folder of media made for
// the test, and the audio bus pulled by hand on a clock the test sets.
class Managers : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, but TearDown still runs, so TearDown checks
        // dll_ before calling Final.
        dll_ = TVeskDll::Bind(VESK_BINARY_DIR);
        ASSERT_NE(dll_, nullptr);
        ASSERT_TRUE(dll_->Init(nullptr, nullptr));
        files_.SetContentFolder(dir_.Path());
        // The third field matches the lengths the tests expect: 0.5 gives an item of about 500 ms,
        // and 2.0 gives the 2000 ms of long.wav.
        Write("tone.ogg", test::MakeOgg({44100, 2, 0.5}));
        Write("tone.wav", test::MakeWav({22050, 1, 0.5}));
        Write("long.wav", test::MakeWav({22050, 1, 2.0}));
        Write("tone.wma", test::MakeWma({44100, 2, 0.5}));
        Write("film.wmv", test::MakeWmv({64, 48, 25, 10, {}}));
        // Only the RIFF tag and three bytes, too short for a wave file; the wave-out path refuses
        // it with an EVeskError.
        Write("broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
        context_.Dll = dll_.get();
        context_.Files = &files_;
        // Points the plug-in's sound device at the bus, so sound the plug-in decodes is mixed into
        // what HeardRms pulls.
        context_.OpenSoundOutput = [this] { dll_->SoundDevice() = bus_.PluginOutput(); };
        // Every wave-out engine reads the same hand-set clock and mixes into the same bus, so both
        // output paths are heard the same way.
        context_.MakeWavOut = [this] { return std::make_unique<TWavOut>(100, [this] { return now_; }, &bus_, false); };
    }
    void TearDown() override {
        managers_.clear();
        if (dll_) dll_->Final();
    }

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // whole before any manager opens it.
        std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
    }
    template <typename M>
    M& Make() {
        managers_.push_back(std::make_unique<M>(context_));
        return static_cast<M&>(*managers_.back());
    }
    // The next frames heard; the wave-out engine is pumped first, as the
    // headless run does before each step's sound.
    double HeardRms(int frames, TOggManager* ogg = nullptr) {
        if (ogg) ogg->WavOut().Pump();
        // Two samples per frame, interleaved stereo, so the RMS is taken over both channels
        // together.
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, 0);
        bus_.Fill(out);
        // The clock moves by the time drawn, truncated to whole milliseconds: 4410 frames give 100
        // ms and 44100 give 1000 ms.
        now_ += frames * 1000 / 44100;
        double sum = 0;
        // An all-silent block gives an RMS of exactly 0, which the suspension and missing-source
        // tests rely on.
        for (auto s : out) sum += double(s) * s;
        return std::sqrt(sum / static_cast<double>(out.size()));
    }

    test::TTempDir dir_;
    TVrFileManager files_;
    std::unique_ptr<TVeskDll> dll_;
    std::int64_t now_ = 0;
    TAudioBus bus_{[this] { return now_; }};
    TMediaContext context_;
    // Declared last, so even without TearDown the managers are destroyed before the context, files
    // and plug-in they were made with.
    std::vector<std::unique_ptr<TMediaManager>> managers_;
};

TEST_F(Managers, PluginSoundsReportTheirEndOnceAndOnlyWmaForgetsIt) {
    auto& ogg = Make<TOggManager>();
    auto& wmp = Make<TWmpManager>();
    struct Case {
        TDMediaItem* item;
        bool reportsAgain;
    };
    for (const Case c : {Case{&ogg.AddItem("tone.ogg"), false}, Case{&wmp.AddItem("tone.wma"), true}}) {
        TDMediaItem& item = *c.item;
        EXPECT_NEAR(item.GetLength(), 500, 60);
        item.Play();
        EXPECT_TRUE(item.IsPlaying());
        // The first 100 ms must be loud, above 5000 RMS in 16-bit units; the next 1000 ms then run
        // well past the 500 ms end.
        EXPECT_GT(HeardRms(4410), 5000);
        HeardRms(44100);
        EXPECT_TRUE(item.IsEnded());
        EXPECT_FALSE(item.IsEnded());  // the item stays at its end
        item.SetPosition(-50);          // clamped to 0
        item.Play();
        EXPECT_GT(HeardRms(4410), 5000);
        HeardRms(44100);
        // After a replay, only the Windows Media item reports reaching its end a second time.
        EXPECT_EQ(item.IsEnded(), c.reportsAgain);
        item.Pause();
    }
}

TEST_F(Managers, SuspensionResumesOnlyWhatWasPlayingAndDisabledPlayWaits) {
    auto& ogg = Make<TOggManager>();
    TDMediaItem& playing = ogg.AddItem("tone.ogg");
    TDMediaItem& pausedByScript = ogg.AddItem("tone.ogg");
    playing.SetAutoRepeat(true);
    pausedByScript.SetAutoRepeat(true);
    playing.Play();
    pausedByScript.Play();
    pausedByScript.Pause();
    // Suspend stops the playing item; Resume restarts only that one, and the item paused by script
    // stays paused.
    ogg.Suspend();
    EXPECT_TRUE(ogg.Suspended());
    EXPECT_FALSE(playing.IsPlaying());
    EXPECT_EQ(HeardRms(4410), 0);
    ogg.Resume();
    EXPECT_TRUE(playing.IsPlaying());
    EXPECT_FALSE(pausedByScript.IsPlaying());
    EXPECT_TRUE(pausedByScript.IsPaused());

    // Disabling stops playback. Re-enabling starts both the item that was playing and the one
    // whose Play came while disabled.
    ogg.SetEnabled(false);
    EXPECT_FALSE(playing.IsPlaying());
    TDMediaItem& later = ogg.AddItem("tone.ogg");
    later.Play();  // only marks while disabled
    EXPECT_FALSE(later.IsPlaying());
    ogg.SetEnabled(true);
    EXPECT_TRUE(later.IsPlaying());
    EXPECT_TRUE(playing.IsPlaying());
    EXPECT_FALSE(pausedByScript.IsPlaying());
}

TEST_F(Managers, WithoutDirectSoundTheWaveOutEnginePlaysAtItsLinearLevel) {
    context_.DirectSound = false;
    auto& ogg = Make<TOggManager>();
    TDMediaItem& item = ogg.AddItem("long.wav");  // 22050 Hz mono, amplitude 0.5
    EXPECT_EQ(item.GetLength(), 2000);
    // The RMS expected at full volume: 0.5 × 32767 / √2 ≈ 11585.
    const double full = 0.5 * 32767 / std::sqrt(2.0);
    struct Step {
        std::int32_t volume;
        double level;
    };
    item.Play();
    HeardRms(4410, &ogg);  // the first block, with the tone's start
    // The level falls linearly from 1.0 at 0 to 0.0 at −5000 and stays at 0 below that; −2500
    // gives 0.5, about 5792 RMS, within a tolerance of about 118.
    for (const Step s : {Step{0, 1.0}, Step{-2500, 0.5}, Step{-5000, 0.0}, Step{-9000, 0.0}}) {
        SCOPED_TRACE(s.volume);
        item.SetVolume(s.volume);
        EXPECT_EQ(item.GetVolume(), s.volume);
        HeardRms(4410, &ogg);  // the block mixed before the change
        EXPECT_NEAR(HeardRms(4410, &ogg), s.level * full, 0.01 * full + 2);
    }
    EXPECT_TRUE(item.IsPlaying());
    item.SetPosition(1500);
    now_ += 1000;  // long after the last mix: the position is the one set
    EXPECT_EQ(item.GetPosition(), 1500);
    // Ten blocks of 100 ms run past the 500 ms left after 1500, so the item ends and stops.
    for (int i = 0; i < 10; ++i) HeardRms(4410, &ogg);
    EXPECT_TRUE(item.IsEnded());
    EXPECT_FALSE(item.IsPlaying());
}

TEST_F(Managers, MissingSourcesAreSilentAndBrokenOnesAreRefusedOnTheWaveOutPath) {
    auto& ogg = Make<TOggManager>();
    TDMediaItem& missing = ogg.AddItem("none.ogg");
    missing.Play();
    // A missing file gives an item of length 0 that never starts, not an error.
    EXPECT_EQ(missing.GetLength(), 0);
    EXPECT_FALSE(missing.IsPlaying());
    EXPECT_EQ(HeardRms(4410), 0);
    context_.DirectSound = false;
    auto& wave = Make<TOggManager>();
    try {
        // The broken file throws from AddItem and no item is kept, as Count shows below.
        wave.AddItem("broken.wav");
        FAIL() << "no error";
    } catch (const EVeskError& e) {
        EXPECT_EQ(std::string(e.what()), Sj("サウンドデータが不正です"));
    }
    EXPECT_EQ(wave.Count(), 0);
    // A missing wave file on this path still gives an item, already at its end.
    EXPECT_TRUE(wave.AddItem("none.wav").IsEnded());
}

TEST_F(Managers, FilmsHandTheirFramesAndEndFrameTakesThem) {
    auto& video = Make<TVideoManager>();
    TVideoItem& film = video.AddItem("film.wmv", true);
    EXPECT_EQ(film.GetSourceWidth(), 64);
    EXPECT_TRUE(film.NeedPaint());
    video.EndFrame();
    EXPECT_FALSE(film.NeedPaint());
    film.Play();
    now_ += 100;
    EXPECT_TRUE(film.NeedPaint());
    // The frame handed out takes the destination size, 32 wide, not the source's 64.
    film.SetRect({0, 0, 64, 48}, {0, 0, 32, 24});
    const TVeskFrame* frame = film.GetFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 32);
    video.Suspend();
    EXPECT_FALSE(film.IsPlaying());
    video.Resume();
    EXPECT_TRUE(film.IsPlaying());
    video.RemoveItem(&film);
    EXPECT_EQ(video.Count(), 0);
}

TEST(MediaKind, TheExtensionChoosesTheManager) {
    struct Case {
        const char* name;
        bool listed;
        TMediaKind kind;
    };
    const Case cases[] = {
        {"bgm.MID", true, TMediaKind::Midi},       {"a.sgt", true, TMediaKind::Midi},
        {"v.wma", true, TMediaKind::WindowsMedia}, {"v.ASF", true, TMediaKind::WindowsMedia},
        {"v.wmv", true, TMediaKind::WindowsMedia}, {"se.Ogg", true, TMediaKind::Ogg},
        {"se.wav", true, TMediaKind::Ogg},         {"CD_3", false, TMediaKind::Cdda},
        {"CD_3.ogg", false, TMediaKind::Ogg},      {"se.ogg", false, TMediaKind::None},
        {"music.mp3", true, TMediaKind::None},     {"cd_3", false, TMediaKind::None},
    };
    // Extension case is ignored. Unlisted names are taken only with the upper-case CD_ prefix:
    // bare CD_3 is Cdda and CD_3.ogg is Ogg. Unlisted se.ogg and cd_3 give None, and so does a
    // listed mp3.
    for (const auto& c : cases) EXPECT_EQ(MediaKindOf(c.name, c.listed), c.kind) << c.name;
}

}  // namespace
}  // namespace vesk
