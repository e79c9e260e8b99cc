// The uncompressed pixel formats the stand-in engine produces.
//
// A format code names a channel count and a channel encoding; bits 0x20 and 0x80
// are flags that do not change the layout. Block-compressed codes (1, 5, 9, 13,
// 17, 21, 25) and unknown codes have no layout: the linker refuses them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Vrl {

enum class ChannelEncoding : std::uint8_t { Unorm, Half, Float };

struct PixelLayout
{
    std::uint8_t channels;        // 1 (luminance), 3 (RGB) or 4 (RGBA)
    std::uint8_t bytesPerChannel; // 1, 2 or 4
    ChannelEncoding encoding;
    bool opaque; // a fourth channel that is written as 1 whatever alpha is

    std::size_t bytesPerPixel() const { return std::size_t(channels) * bytesPerChannel; }
};

// The layout of a format code, or null when the engine cannot produce it.
const PixelLayout* pixelLayout(std::int32_t format);

// Number of levels of a mipmap chain for a w x h top level and the "mipmaps"
// value of an output: 0 asks for the whole chain down to 1 x 1, n for n levels.
std::uint32_t mipmapLevels(std::uint32_t width, std::uint32_t height, std::uint32_t mipmaps);

// Bytes of a texture of that layout with that many levels.
std::size_t textureBytes(const PixelLayout& layout, std::uint32_t width, std::uint32_t height,
                         std::uint32_t levels);

} // namespace Vrl
