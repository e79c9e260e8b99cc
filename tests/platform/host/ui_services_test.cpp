// The host services the user interface relies on that need no widget: the colour manager and the script
// listener.
#include <hostsdk/ColorManager.h>
#include <hostsdk/Listener.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {
// ID 113 must have a non-zero colour, while an unknown ID such as 99999 answers 0. SetColor
// answers true only when the value changes, so setting the same value a second time answers false.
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
    // Restores the scheme's colour so later tests see the original.
    colors->SetColor(113, old);
}

TEST(ScriptListener, KeepsWhatEveryThreadPrintedUntilTaken)
{
    // Clears anything printed earlier. Four threads printing ab 100 times each give 4 × 100 × 2 =
    // 800 characters.
    HostCore::TakeListenerText();
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] {
            for (int n = 0; n < 100; ++n)
                mputs(L"ab");
        });
    for (std::thread& t : threads)
        t.join();
    const std::wstring text = HostCore::TakeListenerText();
    ASSERT_EQ(text.size(), 800u);
    for (std::size_t i = 0; i < text.size(); i += 2)
        ASSERT_EQ(text.substr(i, 2), L"ab") << "prints do not interleave, at " << i;
    // Taking the text also empties the store.
    EXPECT_EQ(HostCore::TakeListenerText(), L"");
}
} // namespace
