/*
 * Keeps the event queue as owned entries in queue order; pending entries (level 0) are found and
 * pruned by sender and event code, running ones by the level that took them.
 */
#include "components/registry/timerlist.h"

#include <algorithm>

namespace vesk {

void TTimerList::Add(TTimerData entry) { items_.push_back(std::make_unique<TTimerData>(std::move(entry))); }

TTimerData* TTimerList::FirstPending() {
    for (auto& e : items_)
        if (e->Level == 0) return e.get();
    return nullptr;
}

void TTimerList::RemoveLevel(std::int32_t level) {
    // erase_if keeps the remaining entries in their order, so FirstPending still answers the
    // oldest waiting event.
    std::erase_if(items_, [level](const auto& e) { return e->Level == level; });
}

void TTimerList::RemoveRunning() {
    std::erase_if(items_, [](const auto& e) { return e->Level != 0; });
}

void TTimerList::RemovePendingFrom(TObjectId sender) {
    std::erase_if(items_, [sender](const auto& e) { return e->Level == 0 && e->Sender == sender; });
}

void TTimerList::RemovePendingFrom(TObjectId sender, std::uint8_t code) {
    std::erase_if(items_,
                  [sender, code](const auto& e) { return e->Level == 0 && e->Sender == sender && e->Code == code; });
}

}  // namespace vesk
