/*
 * Answers the built-in functions' questions about components by looking them up by name in the
 * registry, skipping unnamed and system components. Each call resolves the name afresh through
 * Find and then casts to the kind it needs: a control, a list box or a preview menu. When the name
 * is unknown or the component is of another kind, it answers empty, false, -1 or 0. Only property
 * ids outside the table raise errors.
 */
#include "components/registry/func_components.h"

#include "common/cp932.h"
#include "common/error.h"
#include "common/sjis.h"
#include "components/kinds/kinds.h"
#include "components/kinds/vlistbox.h"
#include "components/kinds/vprevmenu.h"
#include "components/objects/vcontrol.h"
#include "components/objects/vobject.h"
#include "components/properties/propids.h"
#include "components/properties/propnames.h"
#include "components/registry/vbaselist.h"

namespace vesk {

namespace {

// dynamic_cast yields null for other kinds and for a null object, so these can take Find's result
// directly.
TVeskCustomListBox* AsListBox(TVeskObject* obj) { return dynamic_cast<TVeskCustomListBox*>(obj); }
TVeskPrevMenu* AsPrevMenu(TVeskObject* obj) { return dynamic_cast<TVeskPrevMenu*>(obj); }

// The button an item argument names: its number, or for a text that is not
// a number, the first button of that name.
int ButtonIndex(const TVeskPrevMenu& menu, const TItemRef& item) {
    // A numeric argument is passed on unchecked; a name is matched exactly, case included, and no
    // match gives -1.
    if (!item.ByName) return item.Index;
    for (int i = 0; i < menu.Count(); ++i)
        if (menu.Data(i).Name == item.Name) return i;
    return -1;
}

}  // namespace

TVeskObject* TRegistryFuncSource::Find(const std::string& name) const {
    if (name.empty() || IsSystemName(name)) return nullptr;
    return registry_.FindByName(name);
}

TVeskControl* TRegistryFuncSource::FindControl(const std::string& name) const {
    return dynamic_cast<TVeskControl*>(Find(name));
}

std::uint8_t TRegistryFuncSource::PropertyKind(int id) { return vesk::PropertyKind(id); }

bool TRegistryFuncSource::GetProp(TCustomParam& dest, const std::string& name, int id) {
    // A bad id throws, while an unknown component only answers false.
    if (id < 0 || id >= kPropertyCount) throw EVeskError(Sj("GetPropエラー"));
    TVeskObject* obj = Find(name);
    if (!obj) return false;
    vesk::GetProp(dest, *obj, id);
    return true;
}

bool TRegistryFuncSource::SetProp(const std::string& name, int id, TCustomParam& value) {
    if (id < 0 || id >= kPropertyCount) throw EVeskError(Sj("SetPropエラー"));
    TVeskObject* obj = Find(name);
    if (!obj) return false;
    vesk::SetProp(*obj, id, value);
    return true;
}

std::vector<std::string> TRegistryFuncSource::List(int kind, const std::optional<std::string>& parent) {
    std::vector<std::string> names;
    const TVeskControl* parentControl = nullptr;
    if (parent) {
        parentControl = FindControl(*parent);
        // A parent that is not a control yields an empty list rather than every component.
        if (!parentControl) return names;
    }
    for (int i = 0; i < registry_.Count(); ++i) {
        TVeskObject& obj = registry_.Item(i);
        if (obj.HasSystemName() || obj.Name().empty()) continue;
        // Kind 0 lists every kind.
        if (kind != 0 && obj.CompoType() != kind) continue;
        // Only direct children of the parent match, compared by object identity.
        if (parentControl && obj.Parent() != parentControl) continue;
        names.push_back(obj.Name());
    }
    return names;
}

std::optional<std::int32_t> TRegistryFuncSource::Convert(const std::string& name, std::int32_t v, bool vertical,
                                                         bool toClient) {
    const TVeskControl* c = FindControl(name);
    if (!c) return std::nullopt;
    // toClient subtracts the control's screen origin on the chosen axis and the reverse adds it: x
    // 300 at ScreenX 100 is client 200.
    const std::int32_t origin = vertical ? c->ScreenY() : c->ScreenX();
    // The sum is taken in 64 bits and wrapped to 32: v 2147483647 plus origin 10 gives -2147483639
    // rather than overflowing.
    const auto r = toClient ? static_cast<std::int64_t>(v) - origin : static_cast<std::int64_t>(v) + origin;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(r));
}

std::int32_t TRegistryFuncSource::IndexOfItem(const std::string& name, const std::string& text) {
    const TVeskCustomListBox* list = AsListBox(Find(name));
    if (!list) return -1;
    for (int i = 0; i < list->ItemCount(); ++i)
        if (SjisSameText(list->Item(i), text)) return i;
    return -1;
}

std::optional<bool> TRegistryFuncSource::ItemState(const std::string& name, const TItemRef& item, TItemState state) {
    TVeskObject* obj = Find(name);
    if (!obj) return std::nullopt;
    if (state == TItemState::Checked) {
        // Check state belongs to list boxes and takes the item's number only, never a name.
        if (const TVeskCustomListBox* list = AsListBox(obj)) return list->Check(item.Index);
        return std::nullopt;
    }
    const TVeskPrevMenu* menu = AsPrevMenu(obj);
    if (!menu) return std::nullopt;
    const int i = ButtonIndex(*menu, item);
    switch (state) {
        case TItemState::Enabled: return menu->ButtonEnabled(i);
        case TItemState::Visible: return menu->ButtonVisible(i);
        // Any state other than Enabled and Visible reads the selection.
        default: return menu->ButtonSelected(i);
    }
}

void TRegistryFuncSource::SetItemState(const std::string& name, const TItemRef& item, TItemState state, bool on) {
    TVeskObject* obj = Find(name);
    // An unknown name or a component of the wrong kind is ignored silently.
    if (!obj) return;
    if (state == TItemState::Checked) {
        if (TVeskCustomListBox* list = AsListBox(obj)) list->SetCheck(item.Index, on);
        return;
    }
    TVeskPrevMenu* menu = AsPrevMenu(obj);
    if (!menu) return;
    const int i = ButtonIndex(*menu, item);
    switch (state) {
        case TItemState::Enabled: menu->SetButtonEnabled(i, on); break;
        case TItemState::Visible: menu->SetButtonVisible(i, on); break;
        default: menu->SetButtonSelected(i, on); break;
    }
}

std::optional<std::int32_t> TRegistryFuncSource::GroupIndex(const std::string& name, const TItemRef& item) {
    const TVeskPrevMenu* menu = AsPrevMenu(Find(name));
    if (!menu) return std::nullopt;
    // A name that matches no button reaches GroupIndex as -1.
    return menu->GroupIndex(ButtonIndex(*menu, item));
}

std::uint8_t TRegistryFuncSource::KindOf(const std::string& name) {
    const TVeskObject* obj = Find(name);
    // 0 stands for no such component.
    return obj ? obj->CompoType() : 0;
}

bool TRegistryFuncSource::InPrimary(const std::string& name) {
    const TVeskControl* c = FindControl(name);
    // A control inside a cabinet counts as not primary, even on the active base.
    return c && c->OnActiveBase() && !c->InsideCabinet();
}

bool TRegistryFuncSource::InCabinet(const std::string& name) {
    const TVeskControl* c = FindControl(name);
    return c && c->InsideCabinet();
}

}  // namespace vesk
