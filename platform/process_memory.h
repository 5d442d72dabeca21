#pragma once

#include <cstdint>

namespace vesk::platform {

// The bytes of this process's memory that are resident now; -1 when the
// system does not tell.
std::int64_t ResidentBytes();

// The bytes the allocator has handed out and not yet been given back; -1
// when the allocator does not tell. Set against ResidentBytes it tells
// growth of what the program holds from memory freed but kept.
std::int64_t HeapBytesInUse();

}  // namespace vesk::platform
