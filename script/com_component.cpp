/*
 * Runs the script commands that create components and the ones that act on components already
 * made: menu closing, property motions and cabinets. A creation command gets its object from the
 * registry's kind factory, then calls Prepare, applies the property set and calls Finish, so a
 * subclass can hook in before and after the properties. Cabinet commands move children between the
 * registry's inactive base and a named cabinet control, and delete the cabinet once it is empty.
 * Each command reaches the registry through the call manager. All of them step CommandIndex on at
 * once, except the menu close, which stays on its index until the named component exists.
 */
#include "script/com_component.h"

#include <algorithm>

#include "common/cp932.h"
#include "common/error.h"
#include "components/kinds/vmenu.h"
#include "components/kinds/vpropmotion.h"
#include "components/properties/propids.h"
#include "components/registry/vbaselist.h"
#include "script/callman.h"
#include "script/prop_apply.h"

namespace vesk {

// The index is stepped first, so the command moves on even when there is no registry, the kind is
// LT_NONE or the factory returns nothing.
void TComComponent::Execute(TCallMan& cm) {
    ++cm.CommandIndex;
    TVeskBaseList* registry = cm.Components().Registry();
    if (!registry || CreatesKind() == LT_NONE) return;
    TVeskObject* obj = registry->CreateKind(CreatesKind());
    if (!obj) return;
    Prepare(*obj);
    ApplyPropertySet(*obj, Props, *registry);
    Finish(*obj);
}

void TComMediaNew::Finish(TVeskObject& obj) {
    // The play state is 1 when the applied properties left a nonzero PR_DELAY, and 0 otherwise.
    if (auto* media = dynamic_cast<TVeskComponent*>(&obj)) media->SetPlayState(obj.GetDelay() != 0 ? 1 : 0);
}

void TComMenu::Finish(TVeskObject& obj) {
    if (auto* menu = dynamic_cast<TVeskMenu*>(&obj)) menu->SetPlayState(TVeskMenu::kOpening);
}

// The index is stepped only once a component of that name is found. Until then each call repeats
// this lookup, and the command waits. A found object that is not a TVeskComponent is not closed,
// but the command still steps on.
void TComMenuClose::Execute(TCallMan& cm) {
    TVeskBaseList* registry = cm.Components().Registry();
    const std::string name = OpStr(Menu);
    TVeskObject* obj = registry && !name.empty() ? registry->FindComponent(name) : nullptr;
    if (!obj) return;
    if (auto* c = dynamic_cast<TVeskComponent*>(obj)) c->SetPlayState(3);
    ++cm.CommandIndex;
}

void TComPropMotion::Execute(TCallMan& cm) {
    // Stepped before anything can throw, so a failed property op does not leave the command
    // rerunning on the same index.
    ++cm.CommandIndex;
    TVeskBaseList* registry = cm.Components().Registry();
    if (!registry) return;
    auto* motion = dynamic_cast<TVeskPropMotion*>(registry->CreateKind(LT_PROPMOTION));
    if (!motion) return;
    // An empty name or target leaves the factory's own value in place.
    if (const std::string name = OpStr(Name); !name.empty()) motion->SetName(name);
    if (const std::string target = OpStr(Target); !target.empty()) motion->SetTargetName(target);
    const TCustomParam* prop = EvalOp(Property);
    if (!prop) throw EVeskError(Sj("プロパティ指定が不正です"));
    // The property id keeps only the low byte of the evaluated integer.
    motion->SetPropertyId(static_cast<std::uint8_t>(prop->AsInt()));
    if (const TCustomParam* v = EvalOp(Value)) motion->SetTargetValue(v->AsFloat());
    if (const TCustomParam* v = EvalOp(Duration)) motion->SetMotionTime(v->AsInt());
    if (const TCustomParam* v = EvalOp(MotionType)) motion->SetMode(static_cast<std::uint8_t>(v->AsInt()));
    if (const TCustomParam* v = EvalOp(Paused)) motion->SetPaused(v->AsBool());
}

void TComImgNew::Prepare(TVeskObject& obj) {
    // Only a list present in the set is handed over; without one, the object keeps its own delay.
    if (Props[PR_DELAY]) obj.TakeExpression(PR_DELAY, *Props[PR_DELAY]);
}

// The names are evaluated again on each call, and ops that yield nothing are skipped. For example,
// with names {"a"}, "a" alone moves when Invert is false, and every child but "a" moves when it is
// true.
void TComCabinet::MoveSelected(TVeskControl& from, TVeskControl& to) {
    std::vector<std::string> names;
    for (const TOpList& op : Names)
        if (const TCustomParam* v = EvalOp(op)) names.push_back(v->AsStr());
    const bool invert = OpBool(Invert, false);
    // The loop walks from last to first because SetParent takes the child out of from, which
    // shifts the indices after it.
    for (int i = from.ChildCount() - 1; i >= 0; --i) {
        TVeskControl* child = from.Child(i);
        const bool named = std::find(names.begin(), names.end(), child->Name()) != names.end();
        if (named != invert) child->SetParent(&to);
    }
}

namespace {

TVeskControl* FindCabinet(TVeskBaseList& registry, const std::string& name) {
    // An empty name is never looked up, and an object of that name that is not a cabinet counts as
    // not found.
    TVeskObject* obj = name.empty() ? nullptr : registry.FindByName(name);
    return obj && obj->CompoType() == LT_CABINET ? obj->AsControl() : nullptr;
}

void DeleteIfEmpty(TVeskBaseList& registry, TVeskControl& cabinet) {
    if (cabinet.ChildCount() == 0) registry.Destroy(cabinet);
}

}  // namespace

void TComCabinetSave::Execute(TCallMan& cm) {
    ++cm.CommandIndex;
    TVeskBaseList* registry = cm.Components().Registry();
    if (!registry) return;
    const std::string name = OpStr(Props[PR_NAME]);
    TVeskControl* cabinet = FindCabinet(*registry, name);
    // With no cabinet of that name, one is made on base 0. It stays unnamed when the name is
    // empty.
    if (!cabinet) {
        TVeskObject* made = registry->CreateKind(LT_CABINET);
        if (!made || !made->AsControl()) return;
        if (!name.empty()) made->SetName(name);
        cabinet = made->AsControl();
        cabinet->SetParent(&registry->Base(0));
    }
    MoveSelected(registry->InactiveBase(), *cabinet);
    // A cabinet that received nothing, new or not, is destroyed straight away.
    DeleteIfEmpty(*registry, *cabinet);
}

void TComCabinetLoad::Execute(TCallMan& cm) {
    ++cm.CommandIndex;
    TVeskBaseList* registry = cm.Components().Registry();
    if (!registry) return;
    TVeskControl* cabinet = FindCabinet(*registry, OpStr(Props[PR_NAME]));
    if (!cabinet) return;
    // A cabinet emptied by the load is deleted, while one that keeps unselected children stays.
    MoveSelected(*cabinet, registry->InactiveBase());
    DeleteIfEmpty(*registry, *cabinet);
}

}  // namespace vesk
