/*
 * Groups pixel format codes into families, and a bit mask accepts or refuses each family by its
 * index. applyFormatFallback keeps a format whose family is accepted or unknown; otherwise it
 * returns the canonical code of the first accepted family in that family's preference order.
 * getPixelDataSize multiplies the pixel count by a per-format byte count, or, for the other listed
 * codes, multiplies the number of 4 by 4 blocks, with sides rounded up.
 */
#include <vorlane/framework/pixelformat.h>

#include <iterator>

namespace Quendra {

namespace {

struct FormatFamily
{
    std::int32_t canonical;
    std::int32_t members[3];
    std::uint8_t preference[11]; // family indices, the family itself first
};

constexpr std::int32_t None = -1;

// Each family's members and the families it prefers when its own is not accepted.
constexpr FormatFamily gFamilies[] = {
    {0, {0, 4, 8}, {0, 6, 5, 4, 2, 7, 9, 1, 3, 8, 10}},
    {12, {12, None, None}, {1, 0, 3, 8, 10, 4, 6, 5, 2, 7, 9}},
    {16, {16, 20, 24}, {2, 9, 7, 0, 6, 5, 4, 3, 10, 8, 1}},
    {28, {28, None, None}, {3, 10, 8, 2, 9, 7, 1, 0, 4, 6, 5}},
    {1, {1, None, None}, {4, 6, 5, 0, 2, 7, 9, 1, 3, 8, 10}},
    {9, {5, 9, None}, {5, 6, 4, 0, 2, 7, 9, 1, 3, 8, 10}},
    {17, {13, 17, None}, {6, 5, 4, 0, 2, 7, 9, 1, 3, 8, 10}},
    {80, {80, 84, 88}, {7, 9, 2, 0, 6, 5, 4, 8, 10, 3, 1}},
    {92, {92, None, None}, {8, 10, 7, 9, 3, 2, 1, 0, 4, 6, 5}},
    {64, {64, 68, 72}, {9, 7, 2, 0, 6, 5, 4, 10, 8, 3, 1}},
    {76, {76, None, None}, {10, 9, 8, 7, 3, 2, 1, 0, 4, 6, 5}},
};

const FormatFamily* findFamily(std::int32_t format, std::uint32_t& index)
{
    // On return, index holds the matching family's position, or the family count when no family
    // matches.
    for (index = 0; index < std::size(gFamilies); ++index) {
        for (std::int32_t member : gFamilies[index].members) {
            if (member == format)
                return &gFamilies[index];
        }
    }
    return nullptr;
}

} // namespace

std::int32_t applyFormatFallback(std::int32_t format, std::uint32_t formatsMask)
{
    std::uint32_t index = 0;
    const FormatFamily* family = findFamily(format, index);
    // Example: format 4 is in family 0. If mask bit 0 is clear and bit 6 is set, preference entry
    // 6 is the first one tried, and family 6's canonical code 17 is returned.
    if (!family || (formatsMask >> index & 1u))
        return format;
    for (std::size_t i = 1; i < std::size(family->preference); ++i) {
        const std::uint8_t candidate = family->preference[i];
        if (formatsMask >> candidate & 1u)
            return gFamilies[candidate].canonical;
    }
    // With no accepted family at all, the format is returned unchanged.
    return format;
}

std::uint64_t getPixelDataSize(std::uint32_t width, std::uint32_t height, std::int32_t format)
{
    const std::uint64_t pixels = std::uint64_t(width) * height;
    // Each side is rounded up to whole blocks: a 5 by 3 image has 2 by 1 blocks.
    const std::uint64_t blocks = (std::uint64_t(width) + 3) / 4 * ((std::uint64_t(height) + 3) / 4);
    // Only bits in 0x5F take part in the match, so codes that differ only in other bits share a
    // case. Codes not listed give 0.
    switch (format & 0x5F) {
    case 0:
    case 4:
    case 76: return pixels * 4;
    case 8: return pixels * 3;
    case 12: return pixels;
    case 16:
    case 20:
    case 80:
    case 84: return pixels * 8;
    case 24:
    case 88: return pixels * 6;
    case 28:
    case 92: return pixels * 2;
    case 64:
    case 68: return pixels * 16;
    case 72: return pixels * 12;
    case 1:
    case 25: return blocks * 8;
    case 5:
    case 9:
    case 13:
    case 17:
    case 21: return blocks * 16;
    default: return 0;
    }
}

} // namespace Quendra
