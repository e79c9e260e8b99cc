// Conversion between the engine's float colours and the bytes of each pixel format.
//
// Pure functions, thread-safe. Encoding clamps unsigned-normalised channels to 0..1
// and rounds to nearest; one-channel formats store the Rec. 709 luminance; formats
// with an ignored fourth channel store 1 there.
#pragma once

#include "Generator.h"
#include "PixelFormat.h"

#include <cstdint>

namespace Vrl {

std::uint16_t floatToHalf(float value);
float halfToFloat(std::uint16_t half);

void encodePixel(const PixelLayout& layout, const Float4& color, std::uint8_t* out);
Float4 decodePixel(const PixelLayout& layout, const std::uint8_t* in);

// Fills the levels after the first of a mipmap chain, each the 2 x 2 box average of
// the one before; texture holds the levels one after the other.
void buildMipmaps(const PixelLayout& layout, std::uint8_t* texture, std::uint32_t width, std::uint32_t height,
                  std::uint32_t levels);

} // namespace Vrl
