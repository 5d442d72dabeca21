// MIDI items over their manager's one sequencer: which item controls it,
// pause and resume, volume as the controller-7 percentage, lengths, missing
// files and the manager's devices, all heard through a logging port.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "archive/vrfiles.h"
#include "components/kinds/vmixer.h"
#include "media/media_managers.h"
#include "media/midi_item.h"
#include "tests/app/test_support.h"
#include "tests/media/midi_log_port.h"
#include "tests/media/midi_maker.h"

namespace vesk {
namespace {

using test::MidiFile;
using test::TBytes;
using test::TTrack;

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class MidiItems : public ::testing::Test {
protected:
    void SetUp() override {
        files_.SetContentFolder(dir_.Path());
        log_.now = [this] { return now_; };
        context_.Files = &files_;
        context_.MidiClock = [this] { return now_; };
        context_.MidiPumped = true;
        context_.MidiOutputs = test::LogOutputs(log_);
        // Notes on channels 0 and 9 from the start, one on channel 1 from
        // 100 ms, all to 2000 ms; the volume of channel 2 set to 100.
        Write("song.mid", MidiFile(0, 480, {TTrack().Event(0, {0xC0, 0x05}).Event(0, {0x90, 0x3C, 0x64})
                                                .Event(0, {0x99, 0x24, 0x64}).Event(96, {0x91, 0x40, 0x64})
                                                .Event(0, {0xB2, 0x07, 0x64}).Event(1824, {0x80, 0x3C, 0x00})
                                                .Event(0, {0x89, 0x24, 0x00}).Event(0, {0x81, 0x40, 0x00}).End(480)}));
        Write("short.mid", MidiFile(0, 480, {TTrack().Event(0, {0xC3, 0x01}).End(96)}));
        Write("empty.mid", {});
        manager_ = std::make_unique<TMidiManager>(context_);
    }

    void Write(const std::string& name, const TBytes& bytes) {
        std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
    }
    void RunTo(std::uint32_t ms) {
        while (now_ < ms) {
            now_ += TMidiPlayV::kInterval;
            manager_->Pump();
        }
    }
    // The lines since mark that match a filter: notes, or control changes
    // of one controller.
    std::vector<std::string> Notes(std::size_t mark) {
        std::vector<std::string> out;
        for (const std::string& l : log_.Since(mark)) {
            const std::string m = l.substr(l.find(':') + 1);
            if (m.size() == 6 && (m[0] == '8' || m[0] == '9')) out.push_back(l);
        }
        return out;
    }
    std::vector<std::string> Controller(std::size_t mark, const char* number) {
        std::vector<std::string> out;
        for (const std::string& l : log_.Since(mark)) {
            const std::string m = l.substr(l.find(':') + 1);
            if (m.size() == 6 && m[0] == 'B' && m.compare(2, 2, number) == 0) out.push_back(m);
        }
        return out;
    }
    std::vector<std::string> AllChannels(const char* controller, const char* value) {
        std::vector<std::string> out;
        for (int c = 0; c < 16; ++c) out.push_back("B" + std::string(1, "0123456789ABCDEF"[c]) + controller + value);
        return out;
    }

    test::TTempDir dir_;
    TVrFileManager files_;
    std::uint32_t now_ = 0;
    test::TMidiLog log_;
    TMediaContext context_;
    std::unique_ptr<TMidiManager> manager_;
};

TEST_F(MidiItems, PauseReleasesEverySoundingNoteAndPlayGoesOnFromThere) {
    TDMediaItem& song = manager_->AddItem("song.mid");
    EXPECT_TRUE(song.IsMidi());
    song.Play();
    EXPECT_TRUE(song.IsPlaying());
    RunTo(300);
    EXPECT_EQ(Notes(0), (std::vector<std::string>{"10:903C64", "10:99" "2464", "110:914064"}));
    const std::size_t mark = log_.Size();
    song.Pause();
    EXPECT_FALSE(song.IsPlaying());
    EXPECT_FALSE(song.IsEnded());
    EXPECT_EQ(song.GetPosition(), 300);
    // Every channel hears "all notes off", the three sounding ones too.
    EXPECT_EQ(Controller(mark, "7B"), AllChannels("7B", "00"));
    RunTo(1000);
    EXPECT_TRUE(Notes(mark).empty());

    // Play goes on from the event before the next one due after the
    // remembered position: everything before it is chased but the notes,
    // which sound again only from their next events.
    song.Play();
    EXPECT_TRUE(song.IsPlaying());
    EXPECT_EQ(song.GetPosition(), 100);
    RunTo(3000);
    EXPECT_EQ(Notes(mark), (std::vector<std::string>{"2910:803C00", "2910:892400", "2910:814000"}));
    EXPECT_TRUE(song.IsEnded());
    EXPECT_TRUE(song.IsPlaying());
}

TEST_F(MidiItems, VolumeIsTheVolumeControllersPercentage) {
    struct Case {
        std::int32_t volume;
        int percent;
    } cases[] = {{-10000, 0}, {-20000, 0}, {-9999, 1}, {-5000, 50}, {-150, 99}, {-99, 100}, {0, 100}, {500, 100}};
    for (const Case& c : cases) EXPECT_EQ(TMidiItem::VolumePercent(c.volume), c.percent) << c.volume;
    // The sound component's volume reaches MIDI items as 10 v - 10000.
    for (auto [v, percent] : {std::pair{0, 0}, {500, 50}, {1000, 100}})
        EXPECT_EQ(TMidiItem::VolumePercent(MappedVolume(v, true)), percent) << v;

    TDMediaItem& song = manager_->AddItem("song.mid");
    song.SetVolume(-5000);
    EXPECT_EQ(song.GetVolume(), -5000);
    song.Play();
    // Every channel's 127 goes out as 63 at once; channel 2's 100 as 50
    // when the file sets it.
    EXPECT_EQ(Controller(0, "07"), AllChannels("07", "3F"));
    std::size_t mark = log_.Size();
    RunTo(200);
    EXPECT_EQ(Controller(mark, "07"), std::vector<std::string>{"B20732"});
    mark = log_.Size();
    song.SetVolume(0);
    std::vector<std::string> full = AllChannels("07", "7F");
    full[2] = "B20764";
    EXPECT_EQ(Controller(mark, "07"), full);
    mark = log_.Size();
    song.SetVolume(-10000);
    EXPECT_EQ(Controller(mark, "07"), AllChannels("07", "00"));
    // The master volume went out before the sequence started.
    const std::vector<std::string> lines = log_.Lines();
    EXPECT_NE(std::ranges::find(lines, "0:F07F7F0401007FF7"), lines.end());
}

TEST_F(MidiItems, LengthsAreMeasuredAndMissingOrEmptyFilesNeverPlay) {
    TDMediaItem& song = manager_->AddItem("song.mid");
    EXPECT_EQ(song.GetLength(), 2500);
    EXPECT_FALSE(song.IsPlaying());
    EXPECT_EQ(log_.Size(), 0u);  // measuring opens nothing
    for (const char* name : {"none.mid", "empty.mid"}) {
        TDMediaItem& item = manager_->AddItem(name);
        EXPECT_EQ(item.GetLength(), 0) << name;
        item.Play();
        EXPECT_FALSE(item.IsPlaying()) << name;
        EXPECT_FALSE(item.IsEnded()) << name;
    }
    EXPECT_EQ(log_.Size(), 0u);
    EXPECT_EQ(manager_->Current(), nullptr);
}

TEST_F(MidiItems, TheLastItemPlayedControlsTheSequencerAndClosesItWhenItGoes) {
    TDMediaItem& song = manager_->AddItem("song.mid");
    TDMediaItem& jingle = manager_->AddItem("short.mid");
    song.Play();
    RunTo(50);
    jingle.SetAutoRepeat(true);
    jingle.Play();
    EXPECT_FALSE(song.IsPlaying());
    EXPECT_TRUE(jingle.IsPlaying());
    EXPECT_TRUE(manager_->Sequencer().LoopEnabled());
    RunTo(400);
    EXPECT_FALSE(jingle.IsEnded());  // it loops
    jingle.SetAutoRepeat(false);
    RunTo(600);
    EXPECT_TRUE(jingle.IsEnded());
    EXPECT_FALSE(song.IsEnded());
    const std::size_t mark = log_.Size();
    manager_->RemoveItem(&jingle);
    EXPECT_EQ(manager_->Current(), nullptr);
    EXPECT_EQ(log_.Since(mark), Concat(test::AllNotesOffAt(600), {"600:reset", "600:close"}));
    // The first plays again, opening the output anew.
    song.Play();
    EXPECT_TRUE(song.IsPlaying());
    EXPECT_EQ(log_.Since(mark)[18], "600:open -1");
}

TEST_F(MidiItems, DevicesAreTheMapperThenThePortsAndSwitchingKeepsThePlace) {
    EXPECT_EQ(manager_->DeviceCount(), 3);
    const std::string mapper = "MIDI\x83\x7D\x83\x62\x83\x70\x81\x5B";
    for (auto [i, name] : {std::pair{0, mapper}, {1, std::string("one")}, {2, std::string("two")}, {3, mapper}, {-1, mapper}})
        EXPECT_EQ(manager_->DeviceName(i), name) << i;
    manager_->SetDeviceIndex(7);
    EXPECT_EQ(manager_->DeviceIndex(), 2);
    manager_->SetDeviceName("nothing");
    EXPECT_EQ(manager_->DeviceIndex(), 0);

    TDMediaItem& song = manager_->AddItem("song.mid");
    song.SetVolume(-5000);
    song.Play();
    RunTo(500);
    EXPECT_EQ(log_.Lines().front(), "0:open -1");
    const std::size_t mark = log_.Size();
    manager_->SetDeviceName("two");
    EXPECT_EQ(manager_->DeviceIndex(), 2);
    EXPECT_TRUE(song.IsPlaying());
    EXPECT_EQ(song.GetPosition(), 100);
    const std::vector<std::string> after = log_.Since(mark);
    // The old port released and closed, the new one opened and brought to
    // the same state: program, volume at the item's level.
    const auto open = std::ranges::find(after, "500:open 1");
    ASSERT_NE(open, after.end());
    EXPECT_NE(std::find(after.begin(), open, "500:close"), open);
    EXPECT_NE(std::find(open, after.end(), "500:C005"), after.end());
    EXPECT_NE(std::find(open, after.end(), "500:B0073F"), after.end());
    EXPECT_NE(std::find(open, after.end(), "500:B20732"), after.end());
    // From 100 ms on again: the notes end at 2000 ms of the file.
    RunTo(2500);
    EXPECT_EQ(Notes(mark), (std::vector<std::string>{"2410:803C00", "2410:892400", "2410:814000"}));
}

TEST_F(MidiItems, ASuspendedManagerPausesAndResumesWhatPlayed) {
    TDMediaItem& song = manager_->AddItem("song.mid");
    manager_->SetEnabled(false);
    song.Play();
    EXPECT_FALSE(song.IsPlaying());
    EXPECT_TRUE(song.ResumeMark);
    manager_->SetEnabled(true);
    EXPECT_TRUE(song.IsPlaying());
    RunTo(200);
    manager_->Suspend();
    EXPECT_FALSE(song.IsPlaying());
    manager_->Resume();
    EXPECT_TRUE(song.IsPlaying());
}

}  // namespace
}  // namespace vesk
