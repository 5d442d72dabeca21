#include "platform/process_memory.h"

#include <unistd.h>

#include <cstdio>

namespace vesk::platform {

std::int64_t ResidentBytes() {
    // statm: the program's size and its resident part, in pages.
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long long size = 0, resident = 0;
    const bool read = std::fscanf(f, "%lld %lld", &size, &resident) == 2;
    std::fclose(f);
    const long page = sysconf(_SC_PAGESIZE);
    return read && page > 0 ? resident * page : -1;
}

}  // namespace vesk::platform
