// Saved games' captions and the message histories' sizes.
#include "values/func_call.h"
#include "values/sysfuncman.h"

namespace vesk {

namespace {

// This is the game source in use; until an owner sets one, the null source reports no saves and no
// histories.
TFuncGameSource& Game(TFuncCall& c) { return c.Man().Sources().Game(); }

void GetSaveCaption(TFuncCall& c) { c.ReturnStr(Game(c).SaveCaption(c.Int(0))); }

void ListSaveCaption(TFuncCall& c) {
    const std::vector<TSavedGame> saves = Game(c).SavedGames();
    const auto n = static_cast<std::int32_t>(saves.size());
    if (n > 0) {
        // Both arrays are optional. They are resized and filled only when there is at least one
        // save; with none they stay as they were.
        if (TCustomParam* captions = c.Has(0) ? c.Writable(0) : nullptr) {
            captions->SetDims({n});
            for (std::int32_t i = 0; i < n; ++i) captions->SetStrAt(i, saves[static_cast<std::size_t>(i)].Caption);
        }
        if (TCustomParam* numbers = c.Has(1) ? c.Writable(1) : nullptr) {
            numbers->SetDims({n});
            for (std::int32_t i = 0; i < n; ++i) numbers->SetIntAt(i, saves[static_cast<std::size_t>(i)].Number);
        }
    }
    // The count is returned whether or not any array was filled.
    c.ReturnInt(n);
}

// A missing history reads as -1, as does its maximum below.
void GetHistoryCount(TFuncCall& c) { c.ReturnInt(Game(c).HistoryCount(c.Str(0)).value_or(-1)); }
void GetHistoryMaxCount(TFuncCall& c) { c.ReturnInt(Game(c).HistoryMaxCount(c.Str(0)).value_or(-1)); }
void SetHistoryMaxCount(TFuncCall& c) { c.ReturnBool(Game(c).SetHistoryMaxCount(c.Str(0), c.Int(1))); }

constexpr TFuncBinding kBindings[] = {
    {27, GetSaveCaption},     {134, ListSaveCaption},    {142, GetHistoryCount},
    {143, GetHistoryMaxCount}, {144, SetHistoryMaxCount},
};

}  // namespace

std::span<const TFuncBinding> SaveFunctions() { return kBindings; }

}  // namespace vesk
