#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vesk::plugin {

// The bytes a media file is read from: the player's stream through its
// callbacks, or a copy in memory. Positions are clamped to 0 .. Size.
class TByteSource {
public:
    virtual ~TByteSource() = default;
    // Up to count bytes; 0 at the end.
    virtual int Read(std::uint8_t* buffer, int count) = 0;
    // Moves to pos (clamped) and returns the new position.
    virtual std::int64_t Seek(std::int64_t pos) = 0;
    virtual std::int64_t Position() = 0;
    virtual std::int64_t Size() = 0;
};

// The player's stream, read through the callbacks of veskInit and given back
// through its free-object callback when the source goes.
std::unique_ptr<TByteSource> PlayerStreamSource(void* stream);
std::unique_ptr<TByteSource> MemorySource(std::vector<std::uint8_t> bytes);
// Two views of one source that two threads may read (a film's pictures and
// its soundtrack): each keeps its own position, and every read seeks the
// shared source to it under one lock.
std::pair<std::unique_ptr<TByteSource>, std::unique_ptr<TByteSource>> SplitSource(
    std::unique_ptr<TByteSource> source);

}  // namespace vesk::plugin
