#include "platform/process_memory.h"

#include <malloc.h>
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

std::int64_t HeapBytesInUse() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    // Small blocks and the large ones mapped on their own.
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

}  // namespace vesk::platform
