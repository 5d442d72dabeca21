#pragma once

#include <memory>

#include "components/kinds/kinds.h"
#include "components/kinds/vbox.h"
#include "components/kinds/vbutton.h"
#include "components/kinds/vcabinet.h"
#include "components/kinds/vcglabel.h"
#include "components/kinds/vhttp.h"
#include "components/kinds/vimages.h"
#include "components/kinds/vlabel.h"
#include "components/kinds/vmapimage.h"
#include "components/kinds/vmenu.h"
#include "components/kinds/vprevmenu.h"
#include "components/kinds/vpropmotion.h"
#include "components/kinds/vmes.h"
#include "components/kinds/vsound.h"
#include "components/kinds/vtile.h"
#include "components/kinds/vvideo.h"
#include "components/kinds/vtimer.h"
#include "components/objects/vcontrol.h"

namespace vesk {

// The kinds that have no behaviour of their own in this player: each class
// reports its kind, carries the properties every control (or every
// component) shares, and is saved and loaded with the common state. They
// draw, play and compute nothing; their own properties read as the base
// defaults and writes to them are ignored.

// Visible kinds.
class TVeskCinema : public TVeskControl {
public:
    using TVeskControl::TVeskControl;
    std::uint8_t CompoType() const override { return LT_CINEMA; }
};

class TVeskFire : public TVeskControl {
public:
    using TVeskControl::TVeskControl;
    std::uint8_t CompoType() const override { return LT_FIRE; }
};

class TVeskParticle : public TVeskControl {
public:
    using TVeskControl::TVeskControl;
    std::uint8_t CompoType() const override { return LT_PARTICLE; }
};

class TVeskWave : public TVeskControl {
public:
    using TVeskControl::TVeskControl;
    std::uint8_t CompoType() const override { return LT_WAVE; }
};

class TVeskBaseList;

// The kind factory: a new, empty object of the kind (the low 7 bits of the
// byte) for the registry, not yet adopted by it; nullptr for LT_NONE,
// LT_AUDIO, LT_MAP and values above LT_CABINET.
std::unique_ptr<TVeskObject> CreateComponent(std::uint8_t kind, TVeskBaseList* owner);

}  // namespace vesk
