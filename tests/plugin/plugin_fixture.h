#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/stream.h"
#include "media/veskdll.h"
#include "tests/app/test_support.h"

namespace vesk::test {

// The built plug-in library, started with the player's callbacks and a
// sound output that the test pulls by hand on a clock it sets.
class PluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        dll_ = TVeskDll::Bind(VESK_BINARY_DIR);
        ASSERT_NE(dll_, nullptr);
        output_.context = this;
        output_.Connect = [](void* c, TVeskAudioFill fill, void* user) {
            auto* self = static_cast<PluginTest*>(c);
            self->fill_ = fill;
            self->user_ = user;
        };
        output_.Disconnect = [](void* c, void*) { static_cast<PluginTest*>(c)->fill_ = nullptr; };
        output_.NowMs = [](void* c) { return static_cast<PluginTest*>(c)->nowMs_; };
        dll_->SoundDevice() = &output_;
        ASSERT_TRUE(dll_->Init(&window_, &panel_));
    }
    void TearDown() override {
        if (dll_) dll_->Final();
    }

    const TVeskApi& Api() const { return dll_->Api(); }

    static void* Stream(const std::vector<std::uint8_t>& bytes) {
        return TVeskDll::HandOverStream(std::make_unique<TMemoryStream>(bytes));
    }

    // The next frames of the mix, pulled in buffers of at most 4096 frames as
    // a device would; silence when nothing is connected.
    std::vector<std::int16_t> Pull(int frames) {
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, 0);
        for (int at = 0; at < frames && fill_; at += 4096)
            fill_(user_, out.data() + at * 2, std::min(4096, frames - at));
        return out;
    }

    bool Connected() const { return fill_ != nullptr; }

    std::unique_ptr<TVeskDll> dll_;
    TVeskSoundOutput output_{};
    TVeskAudioFill fill_ = nullptr;
    void* user_ = nullptr;
    std::int64_t nowMs_ = 0;
    int window_ = 0, panel_ = 0;
};

// One channel (0 left, 1 right) of interleaved stereo.
inline std::vector<double> Channel(const std::vector<std::int16_t>& stereo, int channel, std::size_t from = 0,
                                   std::size_t count = SIZE_MAX) {
    std::vector<double> out;
    for (std::size_t i = from; i < stereo.size() / 2 && out.size() < count; ++i)
        out.push_back(stereo[i * 2 + channel]);
    return out;
}

inline double Rms(const std::vector<double>& s) {
    double sum = 0;
    for (double v : s) sum += v * v;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// The frequency of a tone from its rising zero crossings.
inline double Frequency(const std::vector<double>& s, int rate) {
    int first = -1, last = -1, count = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) {
            if (first < 0) first = static_cast<int>(i);
            last = static_cast<int>(i);
            ++count;
        }
    return count < 2 ? 0 : (count - 1) * static_cast<double>(rate) / (last - first);
}

}  // namespace vesk::test
