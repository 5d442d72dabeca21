#pragma once

#include <cstdint>

namespace vesk::platform {

// The bytes of this process's memory that are resident now; -1 when the
// system does not tell.
std::int64_t ResidentBytes();

}  // namespace vesk::platform
