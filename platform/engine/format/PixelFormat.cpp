/*
 * Maps pixel format codes to their channel layouts and sizes mipmapped textures: pixelLayout looks
 * a code up in a fixed table, mipmapLevels counts the levels of a chain, and textureBytes adds up
 * the bytes of that many levels.
 */
#include "PixelFormat.h"

#include <algorithm>

namespace Vrl {

namespace {

struct FormatEntry
{
    std::int32_t code;
    PixelLayout layout;
};

constexpr FormatEntry kFormats[] = {
    {0x00, {4, 1, ChannelEncoding::Unorm, false}}, // RGBA8
    {0x04, {4, 1, ChannelEncoding::Unorm, true}},  // RGBX8
    {0x08, {3, 1, ChannelEncoding::Unorm, false}}, // RGB8
    {0x0C, {1, 1, ChannelEncoding::Unorm, false}}, // L8
    {0x10, {4, 2, ChannelEncoding::Unorm, false}}, // RGBA16
    {0x14, {4, 2, ChannelEncoding::Unorm, true}},  // RGBX16
    {0x18, {3, 2, ChannelEncoding::Unorm, false}}, // RGB16
    {0x1C, {1, 2, ChannelEncoding::Unorm, false}}, // L16
    {0x40, {4, 4, ChannelEncoding::Float, false}}, // RGBA32F
    {0x44, {4, 4, ChannelEncoding::Float, true}},  // RGBX32F
    {0x48, {3, 4, ChannelEncoding::Float, false}}, // RGB32F
    {0x4C, {1, 4, ChannelEncoding::Float, false}}, // L32F
    {0x50, {4, 2, ChannelEncoding::Half, false}},  // RGBA16F
    {0x54, {4, 2, ChannelEncoding::Half, true}},   // RGBX16F
    {0x58, {3, 2, ChannelEncoding::Half, false}},  // RGB16F
    {0x5C, {1, 2, ChannelEncoding::Half, false}},  // L16F
};

} // namespace

const PixelLayout* pixelLayout(std::int32_t format)
{
    // Codes above one byte are refused before masking, so 0x124 is not read as 0x04.
    if (format < 0 || format > 0xFF)
        return nullptr;
    // Clearing bits 0x20 and 0x80 turns a flagged code into its base code, so 0xA4 becomes 0x04;
    // codes with bit 0 set keep that bit and match no entry.
    const std::int32_t base = format & 0x5F;
    for (const FormatEntry& entry : kFormats)
        if (entry.code == base)
            return &entry.layout;
    return nullptr;
}

std::uint32_t mipmapLevels(std::uint32_t width, std::uint32_t height, std::uint32_t mipmaps)
{
    std::uint32_t chain = 1;
    // Counts the halvings of the longer side: for 256 x 64 the loop runs for 256, 128, ..., 2, so
    // chain is 9.
    for (std::uint32_t side = std::max(width, height); side > 1; side >>= 1)
        ++chain;
    return mipmaps == 0 ? chain : std::min(mipmaps, chain);
}

std::size_t textureBytes(const PixelLayout& layout, std::uint32_t width, std::uint32_t height,
                         std::uint32_t levels)
{
    std::size_t total = 0;
    for (std::uint32_t level = 0; level < levels; ++level) {
        // Each level uses the dimensions already halved for it. RGBA8 at 4 x 2 over 3 levels gives
        // 32 + 8 + 4 = 44 bytes.
        total += std::size_t(width) * height * layout.bytesPerPixel();
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
    }
    return total;
}

} // namespace Vrl
