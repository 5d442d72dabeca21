/*
 * Opens the first CD drive whose table of contents can be read and serves its audio tracks on
 * Linux; on other systems OpenCdDrive returns null. OpenCdDrive tries /dev/cdrom, then /dev/sr0 to
 * /dev/sr7, and keeps the first descriptor for which ReadToc succeeds. The drive object owns that
 * descriptor and closes it when destroyed. ReadToc fills the start table and audio flags that
 * Track answers from, so it must run first, while ReadSectors asks the kernel for raw audio frames
 * at a sector address.
 */
#include "platform/cd_drive.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <vector>

#if defined(__linux__)
#include <linux/cdrom.h>
#endif

namespace vesk::platform {

#if defined(__linux__)

namespace {

// A drive opened through the kernel's CD interface.
class TLinuxCdDrive final : public TCdDrive {
public:
    explicit TLinuxCdDrive(int fd) : fd_(fd) {}
    ~TLinuxCdDrive() override { ::close(fd_); }

    // Reads the table of contents; false when the disc has no track.
    bool ReadToc() {
        cdrom_tochdr header{};
        if (::ioctl(fd_, CDROMREADTOCHDR, &header) != 0 || header.cdth_trk1 < 1) return false;
        last_ = header.cdth_trk1;
        // The table is sized last_ + 2 so that index last_ + 1 holds the lead-out start, while
        // index 0 stays 0. With tracks 1 to 3, starts_ has 5 entries and the loop fills 1 to 4.
        starts_.assign(static_cast<std::size_t>(last_) + 2, 0);
        audio_.assign(static_cast<std::size_t>(last_) + 1, false);
        for (int t = header.cdth_trk0; t <= last_ + 1; ++t) {
            cdrom_tocentry entry{};
            // Past the last track the entry asked for is the lead-out, whose start ends the last
            // track.
            entry.cdte_track = static_cast<unsigned char>(t > last_ ? CDROM_LEADOUT : t);
            entry.cdte_format = CDROM_LBA;
            if (::ioctl(fd_, CDROMREADTOCENTRY, &entry) != 0) return false;
            starts_[static_cast<std::size_t>(t)] = entry.cdte_addr.lba;
            // A track counts as audio when the data-track bit of its control field is clear.
            if (t <= last_) audio_[static_cast<std::size_t>(t)] = (entry.cdte_ctrl & CDROM_DATA_TRACK) == 0;
        }
        return true;
    }

    int TrackCount() override { return last_; }

    bool Track(int track, std::int64_t& firstSector, std::int64_t& sectors) override {
        // Track numbers outside 1 to last_ are refused, and so are data tracks.
        if (track < 1 || track > last_ || !audio_[static_cast<std::size_t>(track)]) return false;
        firstSector = starts_[static_cast<std::size_t>(track)];
        // A track's length is the next start (or the lead-out's) minus its own; for example,
        // starts 150 and 15000 give 14850 sectors.
        sectors = starts_[static_cast<std::size_t>(track) + 1] - firstSector;
        return sectors > 0;
    }

    bool ReadSectors(std::int64_t sector, int count, std::uint8_t* out) override {
        cdrom_read_audio request{};
        // The sector is narrowed to int for the kernel's LBA field, count is a number of frames,
        // and out must have room for all of them.
        request.addr.lba = static_cast<int>(sector);
        request.addr_format = CDROM_LBA;
        request.nframes = count;
        request.buf = out;
        return ::ioctl(fd_, CDROMREADAUDIO, &request) == 0;
    }

private:
    int fd_;
    int last_ = 0;
    std::vector<std::int64_t> starts_;  // by track, with the lead-out after the last
    std::vector<bool> audio_;
};

}  // namespace

std::unique_ptr<TCdDrive> OpenCdDrive() {
    std::vector<std::string> devices{"/dev/cdrom"};
    for (int i = 0; i < 8; ++i) devices.push_back("/dev/sr" + std::to_string(i));
    for (const std::string& device : devices) {
        // The device is opened without blocking, so that the open does not wait on a drive that
        // holds no disc.
        const int fd = ::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        auto drive = std::make_unique<TLinuxCdDrive>(fd);
        // A drive whose table cannot be read, or that has no track, is closed as drive leaves
        // scope, and the next device is tried.
        if (drive->ReadToc()) return drive;
    }
    return nullptr;
}

#else

std::unique_ptr<TCdDrive> OpenCdDrive() { return nullptr; }

#endif

}  // namespace vesk::platform
