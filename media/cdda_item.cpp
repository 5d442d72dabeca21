/*
 * Plays one CD audio track through the audio bus. Open makes the item the manager's current one
 * and starts a thread that reads the track's sectors into samples_. It also adds Mix as a bus
 * source, which on the device's thread advances playFrame_ over what has been read, scaled by
 * level_. lock_ guards the state these three threads share. Only the current item reports a
 * position, playing or ended; any other item reports 0 or false.
 */
#include "media/cdda_item.h"

#include <algorithm>
#include <cmath>

#include "media/audio_bus.h"
#include "media/media_managers.h"

namespace vesk {

namespace {

// Frames per second, used to convert frames to and from milliseconds.
constexpr std::int64_t kRate = 44100;
// Sectors read at a time: a second of sound.
constexpr int kReadSectors = platform::TCdDrive::kSectorsPerSecond;

}  // namespace

TCddaItem::TCddaItem(TCddaManager& manager, int track) : manager_(manager), track_(track) {}

TCddaItem::~TCddaItem() { Release(); }

bool TCddaItem::Current() const { return manager_.Current() == this; }

// The item leaves the bus first, so Mix stops running. The reader thread is then stopped and
// joined, and samples already read are kept.
void TCddaItem::Release() {
    if (manager_.Current() == this) manager_.SetCurrent(nullptr);
    if (TAudioBus* bus = manager_.Context().Bus) bus->Remove(this);
    stopReading_ = true;
    if (reader_.joinable()) reader_.join();
    std::lock_guard<std::mutex> guard(lock_);
    playing_ = false;
}

std::int32_t TCddaItem::GetLength() {
    std::int64_t frames = 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        frames = lengthFrames_;
    }
    // A negative length means not yet known, and the drive is asked. A failed query stores 0.
    if (frames < 0) {
        std::int64_t first = 0, sectors = 0;
        platform::TCdDrive* drive = manager_.Drive();
        frames = drive && drive->Track(track_, first, sectors) ? sectors * platform::TCdDrive::kSectorFrames : 0;
        std::lock_guard<std::mutex> guard(lock_);
        lengthFrames_ = frames;
    }
    // Whole seconds only: 100000 frames give 2, which is 2000 ms.
    return static_cast<std::int32_t>(frames / kRate * 1000);
}

void TCddaItem::SetAutoRepeat(bool on) {
    std::lock_guard<std::mutex> guard(lock_);
    repeat_ = on;
}

void TCddaItem::SetVolume(std::int32_t v) {
    volume_ = v;
    std::lock_guard<std::mutex> guard(lock_);
    // Mix reads level_, so it is changed under the lock.
    level_ = LinearLevel(v);
}

std::int32_t TCddaItem::GetPosition() {
    if (!Current()) return 0;
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<std::int32_t>(playFrame_ / kRate * 1000);
}

void TCddaItem::SetPosition(std::int32_t ms) {
    std::lock_guard<std::mutex> guard(lock_);
    // Rounds down to whole seconds: 2500 ms gives 88200 frames, and a negative time gives 0.
    playFrame_ = std::max(ms, 0) / 1000 * kRate;
    ended_ = false;
}

bool TCddaItem::IsPlaying() {
    if (!Current()) return false;
    std::lock_guard<std::mutex> guard(lock_);
    return playing_;
}

bool TCddaItem::IsEnded() {
    if (!Current()) return false;
    std::lock_guard<std::mutex> guard(lock_);
    return ended_;
}

// Becomes the current item and starts reading the track.
bool TCddaItem::Open() {
    // An item that is already current returns at once, and its reader is not restarted.
    if (Current()) return true;
    platform::TCdDrive* drive = manager_.Drive();
    std::int64_t first = 0, sectors = 0;
    if (!drive || !drive->Track(track_, first, sectors)) return false;
    // The previous current item is released first, so only one item reads and mixes at a time.
    if (TCddaItem* before = manager_.Current()) before->Release();
    manager_.SetCurrent(this);
    {
        std::lock_guard<std::mutex> guard(lock_);
        lengthFrames_ = sectors * platform::TCdDrive::kSectorFrames;
    }
    // Reading goes on where a release stopped it.
    stopReading_ = false;
    // A finished reader must be joined before it is replaced, because assigning to a joinable
    // std::thread terminates the program.
    if (reader_.joinable()) reader_.join();
    reader_ = std::thread([this, first, sectors] { Read(first, sectors); });
    if (TAudioBus* bus = manager_.Context().Bus) bus->Add(this, [this](std::int16_t* out, int frames) { Mix(out, frames); });
    return true;
}

void TCddaItem::Read(std::int64_t firstSector, std::int64_t sectors) {
    std::vector<std::uint8_t> chunk;
    std::int64_t done = 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Reading resumes after the whole sectors already held in samples_.
        done = static_cast<std::int64_t>(samples_.size() / 2) / platform::TCdDrive::kSectorFrames;
    }
    while (done < sectors && !stopReading_) {
        // One second per read, and less for the last part of the track.
        const int count = static_cast<int>(std::min<std::int64_t>(kReadSectors, sectors - done));
        chunk.resize(static_cast<std::size_t>(count) * platform::TCdDrive::kSectorBytes);
        // A sector the drive cannot read ends the track there.
        if (!manager_.Drive()->ReadSectors(firstSector + done, count, chunk.data())) {
            std::lock_guard<std::mutex> guard(lock_);
            // The length shrinks to what has been read, so Mix ends the track there.
            lengthFrames_ = static_cast<std::int64_t>(samples_.size() / 2);
            return;
        }
        std::vector<std::int16_t> samples(chunk.size() / 2);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(chunk[2 * i] | chunk[2 * i + 1] << 8);
        std::lock_guard<std::mutex> guard(lock_);
        samples_.insert(samples_.end(), samples.begin(), samples.end());
        done += count;
    }
}

void TCddaItem::Mix(std::int16_t* out, int frames) {
    std::lock_guard<std::mutex> guard(lock_);
    for (int f = 0; f < frames && playing_; ++f) {
        if (playFrame_ >= lengthFrames_) {
            // Without repeat, or with a zero length, playback stops and is marked ended; with
            // repeat it rewinds to frame 0.
            if (!repeat_ || lengthFrames_ == 0) {
                playing_ = false;
                ended_ = true;
                break;
            }
            playFrame_ = 0;
        }
        const auto at = static_cast<std::size_t>(playFrame_) * 2;
        // Not read yet: silence until the reading thread catches up.
        if (at + 1 >= samples_.size()) break;
        for (int c = 0; c < 2; ++c) {
            // The sample is scaled by level_ and added to what is already in the buffer, then
            // clamped to 16 bits.
            const long mixed = out[2 * f + c] + std::lround(samples_[at + static_cast<std::size_t>(c)] * level_);
            out[2 * f + c] = static_cast<std::int16_t>(std::clamp<long>(mixed, -32768, 32767));
        }
        ++playFrame_;
    }
}

void TCddaItem::Play() {
    // Playing starts only when the manager is enabled and the item can open its track; it
    // continues from playFrame_.
    if (!manager_.Enabled() || !Open()) return;
    std::lock_guard<std::mutex> guard(lock_);
    playing_ = true;
    ended_ = false;
}

void TCddaItem::Pause() {
    if (!Current()) return;
    std::lock_guard<std::mutex> guard(lock_);
    if (!playing_) return;
    playing_ = false;
    // Backs up to the whole second before: frame 100000 (second 2) becomes 44100, and any position
    // under two seconds becomes 0.
    playFrame_ = std::max<std::int64_t>(0, playFrame_ / kRate - 1) * kRate;
}

}  // namespace vesk
