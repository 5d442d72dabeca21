// The component functions through the compiler and evaluator, over a small
// registry: a box with a child, a menu with items, a cabinet with a child.
#include <gtest/gtest.h>

#include "components/registry/func_components.h"
#include "tests/components/scene_fixture.h"
#include "tests/values/func_harness.h"
#include "text/fontpixel_manager.h"

namespace vesk {
namespace {

using namespace vesk::test;
using vesk::testing::RunRows;
using vesk::testing::TFuncRow;

// Builds a registry holding "box" with its child "inner", a three-item "menu", and "cab" with its
// child "kept"; the component functions see it only through source.
struct FuncComponents : TScene {
    TFontPixelManager cache;
    TRegistryFuncSource source{r};
    TFuncSources sources;

    FuncComponents() {
        // Installs the member cache as the global glyph cache; the destructor clears it, so the
        // global never points at a destroyed member.
        TFontPixelManager::SetGlobal(&cache);
        r.SetSize(320, 240);
        // Sources get the registry view by pointer, so source must outlive every RunRows call.
        sources.SetComponents(&source);
        Box("box", 10, 5, 40, 30, 0xFF);
        // The box sits at (10, 5) and "inner" at (4, 3) inside it, so inner's screen origin is
        // (14, 8); the ToClient and ToScreen rows below follow from this, e.g. ToClientX 30 - 14 =
        // 16 and ToClientY 30 - 8 = 22.
        Box("inner", 4, 3, 8, 8, 0xFF00, "box");
        TVeskControl& menu = Make(LT_MENU, "menu", 100, 20, -1, -1);
        SetInt(menu, PR_FONTHEIGHT, 16);
        // Items are split at CR LF into item0, Item1 and item2; IndexOfMenu finds "ITEM1" at 1
        // whatever the case, but "item" alone at -1, so a whole item must match.
        SetStr(menu, PR_TEXT, "item0\r\nItem1\r\nitem2");
        Make(LT_CABINET, "cab", 0, 0, 10, 10);
        Box("kept", 0, 0, 4, 4, 0, "cab");
    }
    ~FuncComponents() override {
        // Resets the registry while the cache is still installed, and only then clears the global.
        r.Reset();
        TFontPixelManager::SetGlobal(nullptr);
    }
};

TEST_F(FuncComponents, PropertiesListsAndPlacement) {
    // Each row gives an optional statement run first, the expression, its expected result, and
    // optionally a variable with its expected contents.
    const TFuncRow rows[] = {
        {nullptr, "Exists(\"box\")", "TRUE"},
        {nullptr, "Exists(\"\")", "FALSE"},
        {nullptr, "Exists(\"nope\")", "FALSE"},
        {nullptr, "GetProp(\"box\", 3)", "10"},
        {nullptr, "GetProp(\"inner\", 0)", "inner"},
        {nullptr, "GetProp(\"nope\", 3)", "0"},
        {nullptr, "GetProp(\"box\", 999)", "!GetPropエラー"},
        {nullptr, "GetProp(\"box\", 0 - 1)", "!GetPropエラー"},
        {nullptr, "SetProp(\"box\", 999, 1)", "!SetPropエラー"},
        {nullptr, "ListCompo(t)", "5", "t", "box|inner|menu|cab|kept"},
        {nullptr, "ListCompo(t, 2)", "3", "t", "box|inner|kept"},
        {nullptr, "ListCompo(t, 28)", "5", "t", "box|inner|menu|cab|kept"},
        {nullptr, "ListCompo(t, 0, \"box\")", "1", "t", "inner"},
        {nullptr, "ListCompo(t, 12, \"box\")", "0", "t", ""},
        {nullptr, "ListCompo(sa, 0, \"nope\")", "0", "sa", ""},
        {nullptr, "ToClientX(\"inner\", 30)", "16"},
        {nullptr, "ToClientY(\"inner\", 30)", "22"},
        {nullptr, "ToScreenX(\"inner\", 16)", "30"},
        {nullptr, "ToScreenY(\"inner\", 22)", "30"},
        {nullptr, "ToClientY(\"nope\", 7)", "7"},
        {nullptr, "InPrimary(\"inner\")", "TRUE"},
        {nullptr, "InPrimary(\"kept\")", "FALSE"},
        {nullptr, "InCabinet(\"kept\")", "TRUE"},
        {nullptr, "InCabinet(\"box\")", "FALSE"},
        {nullptr, "InCabinet(\"nope\")", "FALSE"},
        // The registry is shared by the rows: this one moves the box last.
        {"SetProp(\"box\", 3, 25)", "GetProp(\"box\", 3)", "25"},
    };
    RunRows(rows, &sources);
}

TEST_F(FuncComponents, MenuItems) {
    const TFuncRow rows[] = {
        {nullptr, "IndexOfMenu(\"menu\", \"ITEM1\")", "1"},
        {nullptr, "IndexOfMenu(\"menu\", \"item\")", "-1"},
        {nullptr, "IndexOfMenu(\"box\", \"item0\")", "-1"},
        {nullptr, "IndexOfMenu(\"nope\", \"item0\")", "-1"},
        {nullptr, "GetCheck(\"menu\", 1)", "FALSE"},
        {"SetCheck(\"menu\", 1, TRUE)", "GetCheck(\"menu\", 1)", "TRUE"},
        {"SetCheck(\"menu\", 1, TRUE)", "GetCheck(\"menu\", 2)", "FALSE"},
        {"SetCheck(\"menu\", 7, TRUE)", "GetCheck(\"menu\", 7)", "FALSE"},
        {nullptr, "GetCheck(\"menu\", 0 - 1)", "FALSE"},
        {nullptr, "GetCheck(\"nope\", 0)", "FALSE"},
        // Only preview menus have enabled, visible and selected buttons.
        {nullptr, "GetEnabled(\"menu\", 0)", "FALSE"},
        {nullptr, "GetGroupIndex(\"menu\", 0)", "0"},
        {nullptr, "SetVisible(\"nope\", 0, TRUE)", "FALSE"},
    };
    RunRows(rows, &sources);
}

}  // namespace
}  // namespace vesk
