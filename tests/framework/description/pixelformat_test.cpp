#include <vorlane/framework/pixelformat.h>

#include <gtest/gtest.h>

using namespace Quendra;

TEST(FormatFallback, KeepsAcceptedAndUnknownCodesAndFallsBackInPreferenceOrder)
{
    struct Case
    {
        std::int32_t format;
        std::uint32_t mask;
        std::int32_t expected;
    };
    const Case cases[] = {
        {4, AllFormatFamilies, 4},      // accepted, non-canonical code kept
        {4, 1u << 6, 17},               // family 0 refused: first accepted of 6, 5, 4, ...
        {4, (1u << 6) | (1u << 5), 17}, // 6 comes before 5 for family 0
        {4, 1u << 5, 9},
        {12, 1u << 10, 76}, // L8 falls back to L32F only after its other choices
        {12, (1u << 3) | (1u << 10), 28},
        {64, 1u << 1, 12}, // last choice of family 9
        {3, 0, 3},         // in no family
        {0, 0, 0},         // nothing accepted: unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(applyFormatFallback(c.format, c.mask), c.expected) << c.format << " mask " << c.mask;
}

TEST(PixelDataSize, FollowsTheFormatRulesInSixtyFourBits)
{
    struct Case
    {
        std::uint32_t width, height;
        std::int32_t format;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {5, 3, 1, 16}, // 2 x 1 blocks of 8 bytes
        {5, 3, 9, 32}, // 2 x 1 blocks of 16 bytes
        {4, 4, PixelFormat_RGBA8, 64},
        {4, 4, PixelFormat_RGBA8 | 0x20, 64}, // a flag bit does not change the size
        {4, 4, PixelFormat_RGB8, 48},
        {4, 4, PixelFormat_L8, 16},
        {4, 4, PixelFormat_RGB16F, 96},
        {4, 4, PixelFormat_RGB32F, 192},
        {4, 4, PixelFormat_L32F, 64},
        {4, 4, 3, 0}, // no rule
        {65535, 65535, PixelFormat_RGBA32F, 65535ull * 65535ull * 16ull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getPixelDataSize(c.width, c.height, c.format), c.expected) << c.format;
}
