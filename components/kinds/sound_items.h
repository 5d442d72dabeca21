#pragma once

#include <string>

#include "media/media_managers.h"

namespace vesk {

// Where a media component's item comes from and goes back to.
struct TMediaItemRef {
    TDMediaItem* Item = nullptr;        // owned by the manager
    TMediaManager* Manager = nullptr;   // the one that made it

    explicit operator bool() const { return Item != nullptr; }
    TDMediaItem* operator->() const { return Item; }
    // Hands the item back to its manager.
    void Release();
};

// Makes the item for a sound file by its extension: MIDI, Windows Media,
// Ogg/WAV, or CD audio for names beginning "CD_". None when the file is
// not among the game's files (CD audio excepted), the kind is unknown or
// its manager is absent.
TMediaItemRef MakeSoundItem(const TMediaManagerSet& media, const std::string& name);
bool IsCdName(const std::string& name);

}  // namespace vesk
