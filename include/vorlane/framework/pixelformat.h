#pragma once
// The engine's pixel-format codes, the format fallback a package applies to its
// outputs, and the byte size of a texture level.

#include <cstdint>

namespace Quendra {

// Uncompressed formats by name; the other codes the engine knows (block-compressed
// ones among them) are handled by number. Bits 0x20 and 0x80 are flags on a code and
// do not change its storage size.
enum PixelFormat : std::int32_t {
    PixelFormat_RGBA8 = 0,
    PixelFormat_RGBx8 = 4,
    PixelFormat_RGB8 = 8,
    PixelFormat_L8 = 12,
    PixelFormat_RGBA16 = 16,
    PixelFormat_RGBx16 = 20,
    PixelFormat_RGB16 = 24,
    PixelFormat_L16 = 28,
    PixelFormat_RGBA32F = 64,
    PixelFormat_RGBx32F = 68,
    PixelFormat_RGB32F = 72,
    PixelFormat_L32F = 76,
    PixelFormat_RGBA16F = 80,
    PixelFormat_RGBx16F = 84,
    PixelFormat_RGB16F = 88,
    PixelFormat_L16F = 92,
};

// Bit i of a formats mask accepts format family i; these are all eleven.
constexpr std::uint32_t AllFormatFamilies = 2047;

// The format an output renders to when the formats mask must be honoured: a code
// whose family the mask accepts, or that belongs to no family, stays; otherwise the
// canonical code of the first accepted family in the family's preference order; a
// code for which no listed family is accepted stays too.
std::int32_t applyFormatFallback(std::int32_t format, std::uint32_t formatsMask);

// Bytes of one level of width x height pixels in the format; 0 for a code with no
// size rule. Computed in 64 bits: no 16-bit size overflows it.
std::uint64_t getPixelDataSize(std::uint32_t width, std::uint32_t height, std::int32_t format);

} // namespace Quendra
