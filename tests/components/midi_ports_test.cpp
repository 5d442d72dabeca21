// @MidiPort and @MidiPorts through the registry's sound source: the MIDI
// manager's devices, the mapper first; nothing without a MIDI manager.

#include <gtest/gtest.h>

#include "components/registry/registry_sound.h"
#include "media/media_managers.h"
#include "tests/media/midi_log_port.h"

namespace vesk {
namespace {

TEST(MidiPortsSource, TheManagersDevicesAreThePortsAndANameSelectsOne) {
    const std::string mapper = "MIDI\x83\x7D\x83\x62\x83\x70\x81\x5B";
    TVeskBaseList registry;
    TRegistrySoundSource sound(registry);
    EXPECT_EQ(sound.MidiPort(), "");
    EXPECT_EQ(sound.MidiPortCount(), 0);
    sound.SetMidiPort("one");  // nothing to select

    test::TMidiLog log;
    log.now = [] { return 0u; };
    TMediaContext context;
    context.MidiPumped = true;
    context.MidiOutputs = test::LogOutputs(log);
    TMidiManager midi(context);
    registry.SetMedia({.Midi = &midi});
    EXPECT_EQ(sound.MidiPortCount(), 3);
    EXPECT_EQ(sound.MidiPortName(0), mapper);
    EXPECT_EQ(sound.MidiPortName(2), "two");
    EXPECT_EQ(sound.MidiPort(), mapper);
    sound.SetMidiPort("two");
    EXPECT_EQ(midi.DeviceIndex(), 2);
    EXPECT_EQ(sound.MidiPort(), "two");
    sound.SetMidiPort("three");
    EXPECT_EQ(sound.MidiPort(), mapper);
    registry.SetMedia({});
}

}  // namespace
}  // namespace vesk
