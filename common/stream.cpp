/*
 * Streams share one interface. Each stream supplies Read, Write and Seek. TStream builds size,
 * remaining bytes, exact reads and writes, and copying on top of these. TMemoryStream holds
 * growable bytes in data_ at position pos_. TConstMemoryStream only reads a fixed block of size_
 * bytes. Both clamp seeks at 0 through SeekWithin but allow positions past the end. Reading there
 * returns 0 bytes, and writing a memory stream there zero-fills the gap.
 */
#include "common/stream.h"

#include <algorithm>
#include <cstring>

#include "common/error.h"

namespace vesk {

// Seeks to the end to learn the size, then restores the position, so Seek must return the new
// position.
std::int64_t TStream::Size() {
    const std::int64_t pos = Position();
    const std::int64_t end = Seek(0, SeekOrigin::End);
    SetPosition(pos);
    return end;
}

void TStream::SetSize(std::int64_t) { throw EStreamError("stream size cannot be changed"); }

// Never negative: a position past the end gives 0.
std::int64_t TStream::Remaining() { return std::max<std::int64_t>(0, Size() - Position()); }

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
    // Read may return fewer bytes than asked. Any short read, or a negative count, becomes
    // EStreamError.
    if (count < 0 || Read(buffer, count) != count) throw EStreamError("stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
    if (count < 0 || Write(buffer, count) != count) throw EStreamError("stream write error");
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
    // A count of 0 means the whole source from its start. Any other count copies from the source's
    // current position.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    // Copies in chunks of at most 1 MiB: 3 MiB goes in three passes, and a short source read
    // throws midway.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::int64_t>(count, 1 << 20)));
    std::int64_t left = count;
    while (left > 0) {
        const std::int64_t n = std::min<std::int64_t>(left, static_cast<std::int64_t>(buffer.size()));
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        left -= n;
    }
    return count;
}

namespace {

std::int64_t SeekWithin(std::int64_t pos, std::int64_t size, std::int64_t offset, SeekOrigin origin) {
    std::int64_t base = 0;
    if (origin == SeekOrigin::Current) base = pos;
    if (origin == SeekOrigin::End) base = size;
    const std::int64_t target = base + offset;
    // Offsets are relative to 0, pos or size. Only the lower side is clamped: pos 10, Current,
    // offset -15 gives 0.
    return target < 0 ? 0 : target;
}

}  // namespace

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
    // Bytes available, capped by count and never negative. At or past the end this is 0, and pos_
    // stays put.
    const std::int64_t n = std::clamp<std::int64_t>(Size() - pos_, 0, std::max<std::int64_t>(count, 0));
    if (n > 0) std::memcpy(buffer, data_.data() + pos_, static_cast<std::size_t>(n));
    pos_ += n;
    return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
    if (count <= 0) return 0;
    const std::int64_t end = pos_ + count;
    if (pos_ == Size()) {
        // Appending: no zero-filling of bytes about to be overwritten.
        const auto* p = static_cast<const std::uint8_t*>(buffer);
        data_.insert(data_.end(), p, p + count);
        pos_ = end;
        return count;
    }
    // Writing past the end grows the vector. If pos_ lay beyond the old end, the gap is
    // zero-filled: size 4, pos 6, writing 2 gives size 8 with bytes 4 and 5 zero.
    if (end > Size()) data_.resize(static_cast<std::size_t>(end));
    std::memcpy(data_.data() + pos_, buffer, static_cast<std::size_t>(count));
    pos_ = end;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
    pos_ = SeekWithin(pos_, Size(), offset, origin);
    return pos_;
}

void TMemoryStream::SetSize(std::int64_t size) {
    // A negative size empties the stream. Shrinking pulls pos_ back to the new end.
    data_.resize(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
    pos_ = std::min(pos_, Size());
}

void TMemoryStream::Clear() {
    data_.clear();
    pos_ = 0;
}

std::int64_t TConstMemoryStream::Read(void* buffer, std::int64_t count) {
    // Same clamp as TMemoryStream::Read, over the fixed block.
    const std::int64_t n = std::clamp<std::int64_t>(size_ - pos_, 0, std::max<std::int64_t>(count, 0));
    if (n > 0) std::memcpy(buffer, data_ + pos_, static_cast<std::size_t>(n));
    pos_ += n;
    return n;
}

std::int64_t TConstMemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
    pos_ = SeekWithin(pos_, size_, offset, origin);
    return pos_;
}

}  // namespace vesk
