#pragma once

#include <cstdint>
#include <string>

namespace vesk {

// The game load and save that GameLoad and GameSave ask for; the project
// carries them out at the end of the frame. A slot of -1 means none.
struct TGameRequests {
    std::int32_t Load = -1;
    std::int32_t Save = -1;
    std::string SavePage, SaveTitle;
    std::int32_t SaveIndex = 0;
};

}  // namespace vesk
