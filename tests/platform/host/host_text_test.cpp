/*
 * Checks HostText's conversion between bytes and 16-bit units. Widening sign-extends each byte, so
 * 0xE9 becomes 0xFFE9, and narrowing keeps the low byte of each unit, so every byte value survives
 * the round trip.
 */
#include <gtest/gtest.h>
#include <hostsdk/HostText.h>

namespace {
TEST(HostText, WidensEachByteAsASigned16BitCharacter)
{
    EXPECT_EQ(HostText::Widen("A"), L"A");
    EXPECT_EQ(HostText::Widen("\xE9"), std::wstring(1, wchar_t(0xFFE9)));
    EXPECT_EQ(HostText::Widen("\x80\x7F"), (std::wstring{wchar_t(0xFF80), wchar_t(0x7F)}));
    // The explicit lengths keep the embedded null in both strings.
    EXPECT_EQ(HostText::Widen(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}

TEST(HostText, NarrowsToTheLowByteOfEach16BitUnit)
{
    EXPECT_EQ(HostText::Narrow(L"Vorlane"), "Vorlane");
    EXPECT_EQ(HostText::Narrow(std::wstring(1, wchar_t(0xFFE9))), "\xE9");
    EXPECT_EQ(HostText::Narrow(L"\u0141\u00e9"), "\x41\xE9");
    // U+1F600 is the surrogate pair D83D DE00 on Windows: two units, two bytes.
    EXPECT_EQ(HostText::Narrow(L"\U0001F600"), std::string("\x3D\x00", 2));
}

TEST(HostText, EveryByteSurvivesWideningAndNarrowing)
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    EXPECT_EQ(HostText::Narrow(HostText::Widen(bytes)), bytes);
}
} // namespace
