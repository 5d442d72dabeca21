#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "archive/vrcollection.h"
#include "common/error.h"
#include "common/stream_io.h"
#include "platform/safe_write.h"
#include "script/save_file.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// A save whose bytes all follow from its number, so that any mixture of two
// saves or a cut one shows.
constexpr const char* kSlot = "GAMESAVEDATA1";

std::uint8_t PayloadByte(std::int32_t n, std::size_t i) { return static_cast<std::uint8_t>(n * 31 + i * 7 + (i >> 9)); }

void Save(const std::string& path, std::int32_t n, std::size_t size) {
    TVrFileCollection save;
    if (OpenSaveArchive(save, path) == TSaveOpen::Unreadable) throw EStreamError("unreadable");
    save.DeleteEntry(kSlot);
    TMemoryStream& s = *save.AddMemoryEntry(kSlot).Content;
    WriteInt32(s, n);
    WriteInt32(s, static_cast<std::int32_t>(size));
    std::vector<std::uint8_t> payload(size);
    for (std::size_t i = 0; i < size; ++i) payload[i] = PayloadByte(n, i);
    s.Write(payload.data(), static_cast<std::int64_t>(size));
    WriteSaveArchive(save, path);
}

// The number of the save the file holds; fails the test when the save is
// not whole.
std::int32_t Check(const std::string& path, TSaveOpen expected = TSaveOpen::Opened) {
    TVrFileCollection save;
    EXPECT_EQ(OpenSaveArchive(save, path), expected);
    TMemoryStream s;
    save.ReadEntry(kSlot, s);
    const std::int32_t n = ReadInt32(s);
    const std::int32_t size = ReadInt32(s);
    EXPECT_EQ(s.Size(), 8 + size);
    std::vector<std::uint8_t> payload(static_cast<std::size_t>(size));
    s.Read(payload.data(), size);
    for (std::size_t i = 0; i < payload.size(); ++i)
        if (payload[i] != PayloadByte(n, i)) {
            ADD_FAILURE() << "save " << n << " differs at byte " << i;
            break;
        }
    return n;
}

class SaveFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vesk_save_file_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "save.dat").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string path_;
};

// A child saves in a loop, each save one number above the one on disk, and
// is killed at random moments. After every kill the file opens and holds a
// whole save, never older than the one seen before.
TEST_F(SaveFile, AKillAtAnyMomentLeavesTheOldOrTheNewSave) {
    Save(path_, 0, 1);
    std::mt19937 random(12345);
    std::int32_t last = 0;
    int advanced = 0;
    for (int round = 0; round < 200; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                for (std::int32_t n = Check(path_) + 1;; ++n) Save(path_, n, 40000 + static_cast<std::size_t>(n % 7) * 9000);
            } catch (...) {
            }
            _exit(1);
        }
        const timespec pause{0, static_cast<long>(random() % 15000000)};
        nanosleep(&pause, nullptr);
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";
        const std::int32_t n = Check(path_);
        ASSERT_GE(n, last);
        if (n > last) ++advanced;
        last = n;
    }
    // The kills fell in the middle of saves as well as between them.
    EXPECT_GE(advanced, 10);
}

// A write that runs out of room (a file-size limit standing in for a full
// disk) raises and leaves the old save whole, with no new file behind.
TEST_F(SaveFile, AFullDiskLeavesTheOldSave) {
    Save(path_, 5, 1000);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            // Not compressible below the limit.
            TVrFileCollection save;
            OpenSaveArchive(save, path_);
            save.DeleteEntry(kSlot);
            std::mt19937 noise(1);
            TMemoryStream& s = *save.AddMemoryEntry(kSlot).Content;
            for (int i = 0; i < 100000; ++i) WriteInt32(s, static_cast<std::int32_t>(noise()));
            WriteSaveArchive(save, path_);
        } catch (const EStreamError&) {
            _exit(0);
        }
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write that could not fit was reported as done";
    EXPECT_EQ(Check(path_), 5);
    EXPECT_FALSE(fs::exists(path_ + ".new"));
}

// The previous save stays as the backup, which is read when the file is
// missing or damaged; with both unreadable nothing may be written.
TEST_F(SaveFile, TheBackupStandsInForAMissingOrDamagedFile) {
    Save(path_, 1, 100);
    Save(path_, 2, 100);
    EXPECT_EQ(Check(platform::BackupPath(path_)), 1);
    const auto damage = [](const std::string& p) { std::ofstream(p, std::ios::binary | std::ios::trunc) << "garbage!!"; };

    damage(path_);
    EXPECT_EQ(Check(path_, TSaveOpen::Backup), 1);
    // Saving again from the backup makes a whole file once more.
    Save(path_, 3, 100);
    EXPECT_EQ(Check(path_), 3);

    fs::remove(path_);
    EXPECT_EQ(Check(path_, TSaveOpen::Backup), 1);

    damage(path_);
    damage(platform::BackupPath(path_));
    TVrFileCollection save;
    EXPECT_EQ(OpenSaveArchive(save, path_), TSaveOpen::Unreadable);

    // No file at all: a fresh, empty save file.
    fs::remove(path_);
    fs::remove(platform::BackupPath(path_));
    EXPECT_EQ(OpenSaveArchive(save, path_), TSaveOpen::Opened);
    EXPECT_EQ(save.EntryCount(), 0);
}

}  // namespace
}  // namespace vesk
