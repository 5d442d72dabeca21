/*
 * Maps a volume linearly to a level: -2500 gives 0.5.
 */
#include "media/media_item.h"

#include <algorithm>

namespace vesk {

double LinearLevel(std::int32_t volume) { return (std::max(volume, -5000) + 5000) / 5000.0; }

}  // namespace vesk
