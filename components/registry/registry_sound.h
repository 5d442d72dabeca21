#pragma once

#include "components/registry/vbaselist.h"
#include "values/sysvar_sources.h"

namespace vesk {

// @SoundON: the registry's sound-on flag, which reaches every media manager.
class TRegistrySoundSource final : public TSysSoundSource {
public:
    explicit TRegistrySoundSource(TVeskBaseList& registry) : registry_(registry) {}
    bool SoundOn() override { return registry_.SoundOn(); }
    void SetSoundOn(bool on) override { registry_.SetSoundOn(on); }

private:
    TVeskBaseList& registry_;
};

}  // namespace vesk
