#pragma once

#include "script/command.h"

namespace vesk {

// Game save and load. Executing one steps on to the next command, records
// the request for the end of the frame and ends the frame's work.
class TComGameSave final : public TCommand {
public:
    using TCommand::TCommand;
    std::uint8_t Kind() const override { return CK_GAMESAVE; }
    bool ContinueAfter() const override { return false; }
    void Execute(TCallMan& cm) override;
    void Fields(TFieldVisitor& v) override {
        v.Op("slot", Slot);
        v.Str("page", ResumePage);
        v.Int("index", ResumeIndex, 105);
        v.Op("title", Title);
    }
    TOpList Slot;
    std::string ResumePage;
    std::int32_t ResumeIndex = 0;
    TOpList Title;
};

class TComGameLoad final : public TCommand {
public:
    using TCommand::TCommand;
    std::uint8_t Kind() const override { return CK_GAMELOAD; }
    bool ContinueAfter() const override { return false; }
    void Execute(TCallMan& cm) override;
    void Fields(TFieldVisitor& v) override { v.Op("slot", Slot); }
    TOpList Slot;
};

}  // namespace vesk
