/*
 * Creates a media item for a sound name from the manager that MediaKindOf's kind selects. Each
 * item is paired with the manager that made it, so Release can hand it back.
 */
#include "components/kinds/sound_items.h"

namespace vesk {

void TMediaItemRef::Release() {
    // Both pointers are cleared even when nothing was handed back, so a second Release does
    // nothing.
    if (Item && Manager) Manager->RemoveItem(Item);
    Item = nullptr;
    Manager = nullptr;
}

// rfind from position 0 can only match at the start, making this a case-sensitive prefix test.
bool IsCdName(const std::string& name) { return name.rfind("CD_", 0) == 0; }

TMediaItemRef MakeSoundItem(const TMediaManagerSet& media, const std::string& name) {
    // Without a file list, listed is false.
    const bool listed = media.Files && media.Files->Exists(name);
    switch (MediaKindOf(name, listed)) {
        case TMediaKind::WindowsMedia:
            if (media.Wmp) return {&media.Wmp->AddItem(name), media.Wmp};
            break;
        case TMediaKind::Ogg:
            if (media.Ogg) return {&media.Ogg->AddItem(name), media.Ogg};
            break;
        case TMediaKind::Cdda:
            if (media.Cdda) return {&media.Cdda->AddItem(name), media.Cdda};
            break;
        case TMediaKind::Midi:
            if (media.Midi) return {&media.Midi->AddItem(name), media.Midi};
            break;
        case TMediaKind::None:
            break;
    }
    // An empty reference, which tests false.
    return {};
}

}  // namespace vesk
