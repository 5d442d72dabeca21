#include "common/error.h"
#include "common/stream_io.h"
#include "script/callman.h"
#include "script/command.h"
#include "values/param_collection.h"

namespace vesk {

namespace {

// The Entered byte of a frame record also says whether the frame was pushed
// by the start of an event page (bit 1): only the return from such a frame
// ends an event page, and nothing else in the record tells the two apart.
constexpr std::uint8_t kEnteredBit = 1, kFromEventBit = 2;

void WriteStrings(TStream& s, const std::vector<std::string>& list) {
    WriteInt32(s, static_cast<std::int32_t>(list.size()));
    for (const std::string& a : list) WriteString(s, a);
}

std::vector<std::string> ReadStrings(TStream& s) {
    const std::int32_t count = ReadInt32(s);
    CheckCount(s, count, 4);
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) list.push_back(ReadString(s));
    return list;
}

}  // namespace

void TCallMan::SaveFrame(TStream& s, const TStack& frame) {
    WriteString(s, frame.PageName);
    WriteInt32(s, frame.ReturnIndex);
    WriteByte(s, static_cast<std::uint8_t>((frame.Entered ? kEnteredBit : 0) | (frame.FromEvent ? kFromEventBit : 0)));
    WriteFlag(s, frame.RunOn);
    WriteString(s, frame.ResultName);
    WriteStrings(s, frame.Args);
    WriteString(s, frame.Sender != kNoObject && components_.Exists(frame.Sender) ? components_.NameOf(frame.Sender)
                                                                                 : std::string());
    const std::vector<std::uint8_t> none;
    const std::vector<std::uint8_t>& state = frame.State ? frame.State->Bytes() : none;
    WriteInt32(s, static_cast<std::int32_t>(state.size()));
    s.Write(state.data(), static_cast<std::int64_t>(state.size()));
    WriteByte(s, frame.Result ? frame.Result->Kind() : 0);
    if (frame.Result) frame.Result->SaveToStream(s);
}

std::unique_ptr<TStack> TCallMan::LoadFrame(TStream& s) {
    auto frame = std::make_unique<TStack>();
    frame->PageName = ReadString(s);
    frame->ReturnIndex = ReadInt32(s);
    const std::uint8_t entered = ReadByte(s);
    frame->Entered = (entered & kEnteredBit) != 0;
    frame->FromEvent = (entered & kFromEventBit) != 0;
    frame->RunOn = ReadFlag(s);
    frame->ResultName = ReadString(s);
    frame->Args = ReadStrings(s);
    const std::string sender = ReadString(s);
    frame->Sender = sender.empty() ? kNoObject : components_.FindComponent(sender);
    const std::int32_t stateSize = ReadInt32(s);
    CheckCount(s, stateSize, 1);
    if (stateSize > 0) {
        std::vector<std::uint8_t> state(static_cast<std::size_t>(stateSize));
        if (s.Read(state.data(), stateSize) != stateSize) throw EStreamError("frame state");
        frame->State = std::make_unique<TMemoryStream>(std::move(state));
    }
    if (const std::uint8_t kind = ReadByte(s)) {
        frame->Result = CreateParam(kind);
        if (!frame->Result) throw EStreamError("frame result kind " + std::to_string(kind));
        frame->Result->LoadFromStream(s);
    }
    return frame;
}

void TCallMan::SaveState(TStream& s) {
    WriteString(s, CurrentPage ? CurrentPage->Name : std::string());
    WriteInt32(s, CommandIndex);
    WriteFlag(s, RunOn);
    WriteFlag(s, Entered);
    WriteInt32(s, State);
    WriteString(s, Sender != kNoObject && components_.Exists(Sender) ? components_.NameOf(Sender) : std::string());
    WriteStrings(s, Args);
    SaveFrame(s, Stack.Spare());
    WriteInt32(s, Stack.Count());
    for (int i = 0; i < Stack.Count(); ++i) SaveFrame(s, Stack.At(i));
    WriteInt32(s, Level);
    if (TCommand* command = Entered ? CurrentCommand() : nullptr) command->SaveState(s);
}

void TCallMan::LoadState(TStream& s, std::int32_t version) {
    const std::string page = ReadString(s);
    CommandIndex = ReadInt32(s);
    RunOn = ReadFlag(s);
    Entered = ReadFlag(s);
    State = ReadInt32(s);
    if (State < CS_MAIN || State > CS_NESTED) throw EStreamError("call state " + std::to_string(State));
    const std::string sender = ReadString(s);
    Sender = sender.empty() ? kNoObject : components_.FindComponent(sender);
    Args = ReadStrings(s);
    LoadFrame(s);  // the spare frame: kept by the format, of no use here
    const std::int32_t count = ReadInt32(s);
    // The smallest frame record: three empty strings, two counts, the
    // index, three bytes and the state size.
    CheckCount(s, count, 4 * 6 + 3);
    Stack.Clear();
    bool marked = false;
    for (std::int32_t i = 0; i < count; ++i) marked |= Stack.Push(LoadFrame(s)).FromEvent;
    Level = version >= 116 ? ReadInt32(s) : 2;
    if (Level < 2) throw EStreamError("event level " + std::to_string(Level));
    if (!marked && State != CS_MAIN) {
        // A record without the marks (written by another player): one event
        // page runs per level below Level, each most likely started
        // straight from the one below, so the top frames are theirs.
        for (int i = Stack.Count() - 1, n = Level - 1; i >= 0 && n > 0; --i, --n) Stack.At(i).FromEvent = true;
    }
    CurrentPage = page.empty() ? nullptr : GetPage(page, true);
    yielded_ = stayed_ = returnedFromEvent_ = false;
    lastTraced_ = nullptr;
    if (TCommand* command = Entered ? CurrentCommand() : nullptr) command->LoadState(s);
}

}  // namespace vesk
