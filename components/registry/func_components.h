#pragma once

#include "values/func_sources.h"

namespace vesk {

class TVeskBaseList;
class TVeskControl;
class TVeskObject;

// The built-in functions' view of the component registry: components by
// exact name, their properties, placement and the items of list boxes,
// menus and preview menus.
class TRegistryFuncSource final : public TFuncComponentSource {
public:
    explicit TRegistryFuncSource(TVeskBaseList& registry) : registry_(registry) {}

    bool Exists(const std::string& name) override { return Find(name) != nullptr; }
    std::uint8_t PropertyKind(int id) override;
    bool GetProp(TCustomParam& dest, const std::string& name, int id) override;
    bool SetProp(const std::string& name, int id, TCustomParam& value) override;
    std::vector<std::string> List(int kind, const std::optional<std::string>& parent) override;
    std::optional<std::int32_t> Convert(const std::string& name, std::int32_t v, bool vertical, bool toClient) override;
    std::int32_t IndexOfItem(const std::string& name, const std::string& text) override;
    std::optional<bool> ItemState(const std::string& name, const TItemRef& item, TItemState state) override;
    void SetItemState(const std::string& name, const TItemRef& item, TItemState state, bool on) override;
    std::optional<std::int32_t> GroupIndex(const std::string& name, const TItemRef& item) override;
    std::uint8_t KindOf(const std::string& name) override;
    bool InPrimary(const std::string& name) override;
    bool InCabinet(const std::string& name) override;

private:
    // The first component of that name in component order; never a base
    // or a system component.
    TVeskObject* Find(const std::string& name) const;
    TVeskControl* FindControl(const std::string& name) const;

    TVeskBaseList& registry_;
};

}  // namespace vesk
