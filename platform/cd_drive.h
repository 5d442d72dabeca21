#pragma once

#include <cstdint>
#include <memory>

namespace vesk::platform {

// An audio CD in a drive, read digitally: its audio tracks and the raw
// samples of its sectors (75 a second, each 588 frames of 44.1 kHz 16-bit
// stereo, 2352 bytes).
class TCdDrive {
public:
    static constexpr int kSectorBytes = 2352;
    static constexpr int kSectorFrames = 588;
    static constexpr int kSectorsPerSecond = 75;

    virtual ~TCdDrive() = default;
    // The number of the disc's last track.
    virtual int TrackCount() = 0;
    // Where track (1-based) starts and how many sectors it holds; false for
    // a number outside the disc or a data track.
    virtual bool Track(int track, std::int64_t& firstSector, std::int64_t& sectors) = 0;
    // count sectors from sector into out (count × kSectorBytes bytes);
    // false when the drive cannot read them.
    virtual bool ReadSectors(std::int64_t sector, int count, std::uint8_t* out) = 0;
};

// The first drive that holds a disc with at least one track, or nullptr.
std::unique_ptr<TCdDrive> OpenCdDrive();

}  // namespace vesk::platform
