#pragma once

#include "components/objects/objectid.h"
#include "script/command.h"

namespace vesk {

class TVeskBaseList;

// Stops a sound or a video: at once (it is deleted), or fading out over a
// time, while the flow may wait for it to go. Its state (the fading
// component, whether it waits, whether it holds events back) travels with
// saved games.
class TComMovieStop final : public TCommand {
public:
    using TCommand::TCommand;
    std::uint8_t Kind() const override { return CK_MOVIESTOP; }
    void Fields(TFieldVisitor& v) override {
        v.Op("object", Component);
        v.Op("fade", Fade);
        v.Op("wait", WaitOp);
        v.Op("hold", Hold, 107);
    }
    void Enter(TCallMan& cm) override;
    void Execute(TCallMan& cm) override;
    bool Yields() const override { return Waiting; }
    bool BlocksEvents() const override { return HoldEvents; }
    void SaveState(TStream& s) override;
    void LoadState(TStream& s) override;

    TOpList Component, Fade, WaitOp, Hold;
    bool Waiting = false;
    bool HoldEvents = false;

private:
    TVeskBaseList* registry_ = nullptr;  // not owned
    TObjectId target_ = kNoObject;
    std::string loadedName_;
};

// Starts a sound or a video again from the beginning.
class TComMediaPlay final : public TCommand {
public:
    using TCommand::TCommand;
    std::uint8_t Kind() const override { return CK_MEDIAPLAY; }
    void Fields(TFieldVisitor& v) override { v.Op("object", Component); }
    void Execute(TCallMan& cm) override;
    TOpList Component;
};

}  // namespace vesk
