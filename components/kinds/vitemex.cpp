/*
 * Builds a new component object from a kind byte by constructing the class that matches the kind
 * and handing it the owner. The caller receives sole ownership through the unique_ptr. A kind with
 * no case here yields nullptr, so callers must check the result before use.
 */
#include "components/kinds/vitemex.h"

#include "components/kinds/vedit.h"
#include "components/kinds/vgauge.h"
#include "components/kinds/vscrollbar.h"
#include "components/kinds/vslider.h"

namespace vesk {

std::unique_ptr<TVeskObject> CreateComponent(std::uint8_t kind, TVeskBaseList* owner) {
    // The top bit of the byte is masked off, so a kind byte with it set builds the same class as
    // the byte without it.
    switch (kind & 0x7F) {
        case LT_BOX: return std::make_unique<TVeskBox>(owner);
        case LT_BUTTON: return std::make_unique<TVeskButton>(owner);
        case LT_CABINET: return std::make_unique<TVeskCabinet>(owner);
        case LT_CGLABEL: return std::make_unique<TVeskCGLabel>(owner);
        case LT_CINEMA: return std::make_unique<TVeskCinema>(owner);
        case LT_EDIT: return std::make_unique<TVeskEdit>(owner);
        case LT_FIRE: return std::make_unique<TVeskFire>(owner);
        case LT_GAUGE: return std::make_unique<TVeskGauge>(owner);
        case LT_HTTP: return std::make_unique<TVeskHttp>(owner);
        case LT_IMAGES: return std::make_unique<TVeskImages>(owner);
        case LT_LABEL: return std::make_unique<TVeskLabel>(owner);
        case LT_MAPIMG: return std::make_unique<TVeskMapImage>(owner);
        case LT_MEMO: return std::make_unique<TVeskMemo>(owner);
        case LT_MENU: return std::make_unique<TVeskMenu>(owner);
        case LT_MES: return std::make_unique<TVeskMes>(owner);
        case LT_PARTICLE: return std::make_unique<TVeskParticle>(owner);
        case LT_PREVMENU: return std::make_unique<TVeskPrevMenu>(owner);
        case LT_PROPMOTION: return std::make_unique<TVeskPropMotion>(owner);
        case LT_SCROLLBAR: return std::make_unique<TVeskScrollbar>(owner);
        case LT_SLIDER: return std::make_unique<TVeskSlider>(owner);
        case LT_SOUND: return std::make_unique<TVeskSound>(owner);
        case LT_TILE: return std::make_unique<TVeskTile>(owner);
        case LT_TIMER: return std::make_unique<TVeskTimer>(owner);
        case LT_VIDEO: return std::make_unique<TVeskVideo>(owner);
        case LT_WAVE: return std::make_unique<TVeskWave>(owner);
        // Any kind not listed, including those whose low 7 bits match no case, gives nullptr
        // rather than a placeholder object.
        default: return nullptr;
    }
}

}  // namespace vesk
