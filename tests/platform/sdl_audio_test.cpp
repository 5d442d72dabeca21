#include "platform/sdl/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/app/test_support.h"

namespace vesk::platform {
namespace {

// SDL's disk driver plays into a file at the pace of a real device, so the
// test hears exactly what the fill gave.
TEST(SdlAudioDevice, PlaysWhatTheFillGivesThroughSdlsAudioThread) {
    test::TTempDir dir;
    const std::string file = dir / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::atomic<int> calls{0};
    std::string error;
    auto device = OpenSdlAudioDevice({44100, 2, 16, 1024},
                                     [&](std::span<std::int16_t> s) {
                                         for (std::size_t i = 0; i < s.size(); ++i) s[i] = i % 2 ? -1234 : 1234;
                                         ++calls;
                                     },
                                     &error);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_NE(device, nullptr) << error;
    EXPECT_TRUE(device->Paused());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(calls.load(), 0);  // opens paused
    device->Resume();
    for (int i = 0; i < 200 && calls.load() < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    {
        // While locked no fill runs.
        TAudioDeviceLock lock(*device);
        const int before = calls.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(calls.load(), before);
    }
    device->Close();
    const int played = calls.load();
    EXPECT_GE(played, 3);
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(std::filesystem::file_size(file)) / 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    // SDL plays silence while the device is paused and as it closes; the
    // sound between is the fill's, sample for sample.
    std::size_t first = 0;
    while (first < samples.size() && samples[first] == 0) ++first;
    std::size_t end = samples.size();
    while (end > first && samples[end - 1] == 0) --end;
    ASSERT_GE(end - first, 3u * 1024 * 2);
    for (std::size_t i = first; i < end; ++i) ASSERT_EQ(samples[i], (i - first) % 2 ? -1234 : 1234) << i;
    device->Close();  // a second close does nothing
}

}  // namespace
}  // namespace vesk::platform
