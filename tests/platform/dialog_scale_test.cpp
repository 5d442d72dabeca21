/*
 * Checks that ScaleForDpi returns the density over 96, rounded and held within 1 to 8, and that
 * without a display dialogs get scale 1 and no window.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/platform.h"

namespace vesk::platform {
namespace {

TEST(DialogScale, TheDensityOver96Rounded) {
    struct Case {
        double dpi;
        int scale;
    } cases[] = {{96, 1}, {72, 1}, {143.9, 1}, {144, 2}, {192, 2}, {240, 3}, {288, 3}, {384, 4},
                 {0, 1},  {-5, 1}, {1e9, 8},   {NAN, 1}, {INFINITY, 8}};
    // 143.9 / 96 falls just under 1.5 and gives 1, while 144 / 96 = 1.5 gives 2.
    for (const Case& c : cases) EXPECT_EQ(ScaleForDpi(c.dpi), c.scale) << c.dpi;
    // Without a display there is nothing to scale for.
    EXPECT_EQ(Platform().DialogScale(), 1);
    EXPECT_EQ(Platform().CreateDialogWindow(270, 179, "x"), nullptr);
}

}  // namespace
}  // namespace vesk::platform
