/*
 * Implements the byte sources: the player's stream reached through callbacks copied from the
 * shared state, a vector held in memory, and a view over one source shared with a second view.
 * Each clamps positions to 0..Size and read counts to what is there. SplitSource makes the views,
 * and both keep the shared source alive until the last one goes.
 */
#include "plugin/vesk/byte_source.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

#include "plugin/vesk/vesk_state.h"

namespace vesk::plugin {

namespace {

class TPlayerStream final : public TByteSource {
public:
    // The callbacks are copied once under the state lock; a missing one makes the matching call
    // return 0 or do nothing.
    explicit TPlayerStream(void* stream) : stream_(stream) {
        std::lock_guard<std::mutex> guard(StateLock());
        const auto& s = State();
        free_ = s.freeObject;
        read_ = s.streamRead;
        getPos_ = s.streamGetPosition;
        setPos_ = s.streamSetPosition;
    }
    ~TPlayerStream() override {
        if (stream_ && free_) free_(stream_);
    }

    int Read(std::uint8_t* buffer, int count) override {
        if (!read_ || count <= 0) return 0;
        const int n = read_(stream_, buffer, count);
        // Keeps a negative error or an overlong count from the player inside 0..count.
        return std::clamp(n, 0, count);
    }
    std::int64_t Seek(std::int64_t pos) override {
        if (!setPos_) return 0;
        // The target is clamped to the learnt size before it is passed on, and the position the
        // player then reports is returned.
        setPos_(stream_, std::clamp<std::int64_t>(pos, 0, Size()));
        return Position();
    }
    std::int64_t Position() override { return getPos_ ? std::max<std::int64_t>(0, getPos_(stream_)) : 0; }
    std::int64_t Size() override {
        // The player's set-position stops at the end of its stream, which is
        // how its size is learnt without a callback of its own.
        if (size_ < 0 && setPos_ && getPos_) {
            // size_ of -1 means not yet learnt, so the probe runs once; the position is restored
            // afterwards, so asking the size never moves a reader.
            const std::int64_t here = Position();
            setPos_(stream_, std::numeric_limits<std::int64_t>::max());
            size_ = std::max<std::int64_t>(0, getPos_(stream_));
            setPos_(stream_, here);
        }
        return std::max<std::int64_t>(size_, 0);
    }

private:
    void* stream_;
    TVeskFreeObject free_ = nullptr;
    TVeskStreamRead read_ = nullptr;
    TVeskStreamGetPosition getPos_ = nullptr;
    TVeskStreamSetPosition setPos_ = nullptr;
    std::int64_t size_ = -1;
};

class TMemorySource final : public TByteSource {
public:
    explicit TMemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    int Read(std::uint8_t* buffer, int count) override {
        // With 10 bytes and pos_ at 8, a read of 5 copies 2 and leaves pos_ at 10; a negative
        // count reads nothing.
        const auto n = static_cast<int>(std::clamp<std::int64_t>(Size() - pos_, 0, std::max(count, 0)));
        if (n > 0) std::memcpy(buffer, bytes_.data() + pos_, static_cast<std::size_t>(n));
        pos_ += n;
        return n;
    }
    std::int64_t Seek(std::int64_t pos) override { return pos_ = std::clamp<std::int64_t>(pos, 0, Size()); }
    std::int64_t Position() override { return pos_; }
    std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }

private:
    std::vector<std::uint8_t> bytes_;
    std::int64_t pos_ = 0;
};

// The source two views share, and the lock that keeps one view's seek and
// read together.
struct TSharedSource {
    std::mutex lock;
    std::unique_ptr<TByteSource> source;
};

class TSourceView final : public TByteSource {
public:
    explicit TSourceView(std::shared_ptr<TSharedSource> shared) : shared_(std::move(shared)) {}

    int Read(std::uint8_t* buffer, int count) override {
        std::lock_guard<std::mutex> guard(shared_->lock);
        // The other view may have moved the shared source since, so each read first seeks it to
        // this view's own position, and the lock keeps that seek and the read together.
        shared_->source->Seek(pos_);
        const int n = shared_->source->Read(buffer, count);
        pos_ += n;
        return n;
    }
    std::int64_t Seek(std::int64_t pos) override {
        std::lock_guard<std::mutex> guard(shared_->lock);
        // Only records the position; the shared source moves at the next read.
        return pos_ = std::clamp<std::int64_t>(pos, 0, shared_->source->Size());
    }
    std::int64_t Position() override { return pos_; }
    std::int64_t Size() override {
        std::lock_guard<std::mutex> guard(shared_->lock);
        return shared_->source->Size();
    }

private:
    std::shared_ptr<TSharedSource> shared_;
    std::int64_t pos_ = 0;
};

}  // namespace

std::pair<std::unique_ptr<TByteSource>, std::unique_ptr<TByteSource>> SplitSource(
    std::unique_ptr<TByteSource> source) {
    auto shared = std::make_shared<TSharedSource>();
    shared->source = std::move(source);
    // Both views start at 0, whatever the source's position was.
    return {std::make_unique<TSourceView>(shared), std::make_unique<TSourceView>(shared)};
}

std::unique_ptr<TByteSource> PlayerStreamSource(void* stream) {
    return std::make_unique<TPlayerStream>(stream);
}

std::unique_ptr<TByteSource> MemorySource(std::vector<std::uint8_t> bytes) {
    return std::make_unique<TMemorySource>(std::move(bytes));
}

}  // namespace vesk::plugin
