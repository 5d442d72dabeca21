#include "app/media_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/files.h"
#include "platform/headless/headless_platform.h"
#include "tests/app/test_support.h"
#include "tests/plugin/maker/make_media.h"

namespace vesk {
namespace {

// The sound a headless run records: 16-bit stereo after the 44-byte header.
std::vector<std::int16_t> ReadWavSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

double Rms(const std::vector<std::int16_t>& s, int channel, std::size_t fromFrame, std::size_t frames) {
    double sum = 0;
    for (std::size_t f = fromFrame; f < fromFrame + frames; ++f) sum += double(s[f * 2 + channel]) * s[f * 2 + channel];
    return std::sqrt(sum / static_cast<double>(frames));
}

class MediaSystem : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        auto* headless = dynamic_cast<platform::THeadlessPlatform*>(&platform::Platform());
        ASSERT_NE(headless, nullptr);
        headless->RecordAudio(platform::OpenFile(dir_ / "out.wav", platform::FileMode::Create));
        dll_ = TVeskDll::Bind(VESK_BINARY_DIR);
        ASSERT_NE(dll_, nullptr);
        ASSERT_TRUE(dll_->Init(nullptr, nullptr));
        files_.SetContentFolder(dir_.Path());
        const auto wav = test::MakeWav({44100, 2, 1.0, 441.0, 0.5});
        std::ofstream(dir_ / "tone.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    }

    test::THeadlessScope scope_;
    test::TTempDir dir_;
    TVrFileManager files_;
    std::unique_ptr<TVeskDll> dll_;
};

// A sound started before a frame step is in the recording from that step's
// first sample, at its level and balance, on the plug-in's path (DirectSound
// on) as on the wave-out engine's.
TEST_P(MediaSystem, TheRecordingHoldsEachStepsSoundFromTheFirstSample) {
    const bool directSound = GetParam();
    TGameSettings settings;
    settings.DirectSound = directSound;
    settings.DelayTime = 100;
    {
        TMediaSystem media(*dll_, files_, settings, true);
        ASSERT_TRUE(media.HasDevice());
        media.Step(16);  // a frame of silence first
        TDMediaItem& item = media.Ogg().AddItem("tone.wav");
        item.SetVolume(directSound ? -600 : -2500);
        if (directSound) item.SetPan(1000);
        item.Play();
        for (int i = 0; i < 30; ++i) media.Step(16);
        EXPECT_EQ(media.NowMs(), 31 * 16);
    }
    const auto s = ReadWavSamples(dir_ / "out.wav");
    ASSERT_EQ(s.size(), 31u * 16 * 441 / 10 * 2);
    const std::size_t start = 16 * 441 / 10;  // 705 frames of the first step
    EXPECT_EQ(Rms(s, 0, 0, start), 0);
    EXPECT_NE(s[start * 2 + 2], 0);  // the tone's second sample
    const double full = 0.5 * 32767 / std::sqrt(2.0);
    const double left = directSound ? 0.5012 * 0.3162 : 0.5;
    const double right = directSound ? 0.5012 : 0.5;
    EXPECT_NEAR(Rms(s, 0, start, 4410), left * full, 0.01 * full);
    EXPECT_NEAR(Rms(s, 1, start, 4410), right * full, 0.01 * full);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, MediaSystem, ::testing::Bool());

}  // namespace
}  // namespace vesk
