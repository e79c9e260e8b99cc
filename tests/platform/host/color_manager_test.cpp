/*
 * Checks the shared colour manager: a known colour ID is non-zero and an unknown one reads as
 * black. SetColor returns true only when the value changes, and it keeps all 32 bits. The old
 * colour is restored for later tests.
 */
#include <hostsdk/ColorManager.h>

#include <gtest/gtest.h>

namespace {
TEST(ColorManager, GivesTheSchemesColoursAndBlackForUnknownOnes)
{
    IColorManager* colors = GetColorManager();
    EXPECT_NE(colors->GetColor(113), 0u);
    EXPECT_EQ(colors->GetColor(99999), 0u);
    const COLORREF old = colors->GetColor(113);
    EXPECT_TRUE(colors->SetColor(113, 0xFF102030));
    EXPECT_FALSE(colors->SetColor(113, 0xFF102030));
    EXPECT_EQ(colors->GetColor(113, 0), 0xFF102030u)
        << "the colour comes back as it was set, top byte and all";
    colors->SetColor(113, old);
}
} // namespace
