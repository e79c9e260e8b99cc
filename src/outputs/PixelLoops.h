#pragma once
// The pixel conversions of the copy into host bitmaps, each a loop over a whole plane of pixels. Where the
// CPU offers them, the byte shuffle (SSSE3) and the half-float conversion (F16C) do the work; otherwise plain
// loops and tables give the same bytes. The choice is made once, at the first call, from what the CPU
// reports, so the code runs on any x86-64. Any thread; the tables are built once, thread-safely.
#include <cstddef>
#include <cstdint>

namespace Vorlane::PixelLoops {
// A half float as a 16-bit channel: clamped to [0, 1] (NaN gives 0), times 65535, plus 0.5, truncated.
std::uint16_t WordFromHalf(std::uint16_t half);
// The half float's exact value.
float FloatFromHalf(std::uint16_t half);

// Red, green and blue of each 4-byte pixel, taken at byte offsets r, g and b (0 to 3), as 3 bytes.
void RgbFromRgba8(const unsigned char* in, unsigned char* out, std::size_t pixels, int r, int g, int b);
// Each half float as WordFromHalf gives it.
void WordsFromHalves(const unsigned char* in, unsigned char* out, std::size_t values);
// Each 4-half pixel as 16 bits: red (offset r, in halves) in bits 10-14, green in 5-9, blue in 0-4, each the
// top 5 bits of WordFromHalf; bit 15 (alpha) clear.
void Rgb555FromHalves(const unsigned char* in, unsigned char* out, std::size_t pixels, int r, int g, int b);

// The plain loops alone, whatever the CPU offers: the reference the tests and the benchmark hold the
// others to.
namespace Plain {
void RgbFromRgba8(const unsigned char* in, unsigned char* out, std::size_t pixels, int r, int g, int b);
void WordsFromHalves(const unsigned char* in, unsigned char* out, std::size_t values);
void Rgb555FromHalves(const unsigned char* in, unsigned char* out, std::size_t pixels, int r, int g, int b);
} // namespace Plain

// Whether the CPU's byte shuffle and half-float conversion are used.
bool UsesShuffle();
bool UsesHalfConversion();
} // namespace Vorlane::PixelLoops
