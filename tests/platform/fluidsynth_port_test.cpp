// The FluidSynth port plays the system's General MIDI sound font into the
// buffers it is given: silence until a note, the note, silence after a reset.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/alsa_seq_ports.h"
#include "platform/desktop_midi_ports.h"
#include "platform/fluidsynth_port.h"

namespace vesk::platform {
namespace {

// Renders ms milliseconds and returns their RMS over both channels.
double RenderRms(TMidiPort& port, int ms) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(ms) * 441 / 10 * 2, 0);
    for (std::size_t at = 0; at < samples.size(); at += 1024 * 2) {
        const std::size_t n = std::min<std::size_t>(1024 * 2, samples.size() - at);
        port.Render(std::span(samples.data() + at, n));
    }
    double sum = 0;
    for (std::int16_t s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(FluidSynthPort, PlaysANoteIntoTheBufferAndIsSilentAroundIt) {
    ASSERT_FALSE(TFluidSynthPorts::SoundFont().empty()) << "scripts/install-deps.sh installs fluid-soundfont-gm";
    TFluidSynthPorts synth;
    std::string error;
    auto port = synth.Open(&error);
    ASSERT_NE(port, nullptr) << error;
    EXPECT_TRUE(port->Renders());
    EXPECT_EQ(RenderRms(*port, 100), 0.0);

    ASSERT_TRUE(port->SendShort(0xC0, 0));
    ASSERT_TRUE(port->SendShort(0x90, 60, 100));
    const double note = RenderRms(*port, 300);
    EXPECT_GT(note, 300);
    // Rendering adds to what the buffer holds.
    std::vector<std::int16_t> mixed(2048, 1000);
    port->Render(mixed);
    EXPECT_NE(std::count(mixed.begin(), mixed.end(), 1000), 2048);

    port->Reset();
    RenderRms(*port, 1500);  // the reverb's tail dies away
    EXPECT_LT(RenderRms(*port, 200), 1.0);

    // A closed port is silent; the next one starts from the start-up state
    // on the same synthesiser.
    port->Close();
    std::vector<std::int16_t> after(2048, 7);
    port->Render(after);
    EXPECT_EQ(std::count(after.begin(), after.end(), 7), 2048);
    port.reset();
    auto again = synth.Open(&error);
    ASSERT_NE(again, nullptr) << error;
    EXPECT_EQ(RenderRms(*again, 100), 0.0);
    ASSERT_TRUE(again->SendShort(0x90, 60, 100));
    EXPECT_GT(RenderRms(*again, 300), 300);
}

// A desktop lists the synthesiser first, which is also the default, and the
// port that plays nothing.
TEST(DesktopMidiPorts, TheSynthesiserIsTheDefaultAndTheNullPortIsListed) {
    TDesktopMidiPorts ports;
    const std::vector<std::string> names = ports.Names();
    TAlsaSeqPorts alsa;
    ASSERT_EQ(names.size(), 2 + alsa.Names().size());
    EXPECT_EQ(names.front(), "FluidSynth");
    EXPECT_EQ(names.back(), "No MIDI output");
    EXPECT_TRUE(std::equal(alsa.Names().begin(), alsa.Names().end(), names.begin() + 1));
    auto silent = ports.Open(static_cast<int>(names.size()) - 1, nullptr);
    ASSERT_NE(silent, nullptr);
    EXPECT_FALSE(silent->Renders());
    EXPECT_TRUE(silent->SendShort(0x90, 60, 100));
    auto synth = ports.Open(-1, nullptr);
    ASSERT_NE(synth, nullptr);
    EXPECT_TRUE(synth->Renders());
}

// The system's sequencer ports open, or say why not; without a sequencer
// (as in most containers) there are none and nothing opens.
TEST(AlsaSeqPorts, ListedPortsOpenAndOthersSayWhyNot) {
    TAlsaSeqPorts alsa;
    for (std::size_t i = 0; i < alsa.Names().size(); ++i) {
        std::string error;
        auto port = alsa.Open(i, &error);
        if (!port) {
            EXPECT_FALSE(error.empty()) << alsa.Names()[i];
            continue;
        }
        EXPECT_FALSE(port->Renders());
        EXPECT_TRUE(port->SendShort(0xB0, 123, 0));
    }
    std::string error;
    EXPECT_EQ(alsa.Open(alsa.Names().size(), &error), nullptr);
    EXPECT_EQ(error, "no such ALSA sequencer port");
}

}  // namespace
}  // namespace vesk::platform
