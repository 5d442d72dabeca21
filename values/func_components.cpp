// Components by name: properties, listing, coordinates, and the items of
// menus and selection lists.
#include <optional>

#include "values/func_call.h"
#include "values/param_convert.h"
#include "values/sysfuncman.h"

namespace vesk {

namespace {

// Every function here goes through the component source held by the call's manager; the bodies
// only unpack arguments and shape results.
TFuncComponentSource& Components(TFuncCall& c) { return c.Man().Sources().Components(); }

void GetProp(TFuncCall& c) { Components(c).GetProp(c.Result(), c.Str(0), c.Int(1)); }

void SetProp(TFuncCall& c) { Components(c).SetProp(c.Str(0), c.Int(1), c.Arg(2)); }

void Exists(TFuncCall& c) {
    const std::string name = c.Str(0);
    // An empty name is answered false without asking the source.
    c.ReturnBool(!name.empty() && Components(c).Exists(name));
}

// Kind codes of 28 and above name no kind and list every component, as 0 does.
constexpr std::int32_t kKindCodeCount = 28;

void ListCompo(TFuncCall& c) {
    std::int32_t kind = c.IntOr(1, 0);
    if (kind >= kKindCodeCount) kind = 0;
    // Without a third argument no parent is passed at all, which is not the same as passing an
    // empty name.
    const std::optional<std::string> parent = c.Has(2) ? std::optional<std::string>(c.Str(2)) : std::nullopt;
    const std::vector<std::string> names = Components(c).List(kind, parent);
    // The names go to the first argument when it is writable, and an empty list makes it an empty
    // string. The count is returned either way.
    if (TCustomParam* v = c.Writable(0)) {
        if (names.empty()) {
            v->SetStr("");
        } else {
            v->SetDims({static_cast<std::int32_t>(names.size())});
            for (std::size_t i = 0; i < names.size(); ++i) v->SetStrAt(static_cast<int>(i), names[i]);
        }
    }
    c.ReturnInt(static_cast<std::int32_t>(names.size()));
}

template <bool Vertical, bool ToClient>
void Convert(TFuncCall& c) {
    const std::int32_t v = c.Int(1);
    // When the source returns no value, the given coordinate comes back unchanged.
    c.ReturnInt(Components(c).Convert(c.Str(0), v, Vertical, ToClient).value_or(v));
}

void IndexOfMenu(TFuncCall& c) { c.ReturnInt(Components(c).IndexOfItem(c.Str(0), c.Str(1))); }

TItemRef Item(TFuncCall& c, int i) {
    TItemRef ref;
    const TCustomParam& arg = c.Arg(i);
    // Index is always set from AsInt. A string argument is taken as a name only when it does not
    // parse as an integer, so "3" still selects item 3 by index.
    ref.Index = arg.AsInt();
    if (arg.Kind() == PT_STR) {
        ref.Name = arg.AsStr();
        std::int32_t n = 0;
        ref.ByName = !TryParseInt(ref.Name, n);
    }
    return ref;
}

template <TItemState State>
void GetState(TFuncCall& c) {
    // When the source has no state to report, the result temporary is left as it was;
    // GetGroupIndex does the same.
    if (const std::optional<bool> on = Components(c).ItemState(c.Str(0), Item(c, 1), State)) c.ReturnBool(*on);
}

template <TItemState State>
void SetState(TFuncCall& c) {
    Components(c).SetItemState(c.Str(0), Item(c, 1), State, c.Bool(2));
}

void GetGroupIndex(TFuncCall& c) {
    if (const std::optional<std::int32_t> g = Components(c).GroupIndex(c.Str(0), Item(c, 1))) c.ReturnInt(*g);
}

void InPrimary(TFuncCall& c) { c.ReturnBool(Components(c).InPrimary(c.Str(0))); }
void InCabinet(TFuncCall& c) { c.ReturnBool(Components(c).InCabinet(c.Str(0))); }

// The templates give one body per item state, and the four Vertical and ToClient pairs of Convert
// each have their own index.
constexpr TFuncBinding kBindings[] = {
    {2, GetProp},
    {3, SetProp},
    {19, Exists},
    {24, GetState<TItemState::Checked>},
    {25, SetState<TItemState::Checked>},
    {32, ListCompo},
    {33, Convert<false, true>},
    {34, Convert<true, true>},
    {35, Convert<false, false>},
    {36, Convert<true, false>},
    {47, IndexOfMenu},
    {69, InPrimary},
    {131, GetState<TItemState::Enabled>},
    {132, SetState<TItemState::Enabled>},
    {140, GetState<TItemState::Visible>},
    {141, SetState<TItemState::Visible>},
    {145, GetGroupIndex},
    {146, GetState<TItemState::Selected>},
    {147, SetState<TItemState::Selected>},
    {154, InCabinet},
};

}  // namespace

std::span<const TFuncBinding> ComponentFunctions() { return kBindings; }

}  // namespace vesk
