#pragma once
// Output sizes. A graph's "$outputsize" holds base-2 logarithms of the width and height; the settings hold
// the default width and height in pixels (GlobalX, GlobalY), which take what a map's output size takes.
#include <optional>

namespace Vorlane {
// The largest size the engines render: 2^13 = 8192 pixels a side.
constexpr int kMaxOutputSizeLog2 = 13;
constexpr int kMaxOutputSide = 1 << kMaxOutputSizeLog2;

constexpr bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// Whether a side in pixels is one the engines render: a power of two from 1 to the largest.
constexpr bool IsOutputSide(int pixels)
{
    return IsPowerOfTwo(pixels) && pixels <= kMaxOutputSide;
}

// The side in pixels of an "$outputsize" component; 0, which no check accepts, outside 0 to the largest.
constexpr int OutputSideOfLog2(int log2)
{
    return log2 >= 0 && log2 <= kMaxOutputSizeLog2 ? 1 << log2 : 0;
}

// Refuse a side the engines do not render: MAXException (code 0) with the output size's message for the
// width or the height.
void CheckOutputWidth(int pixels);
void CheckOutputHeight(int pixels);
// Refuses a size the engines do not render, testing the width first.
void CheckOutputSize(int width, int height);

// The integer part of log2(value), for a positive value.
constexpr int FloorLog2(int value)
{
    int log2 = 0;
    while (value > 1) {
        value >>= 1;
        ++log2;
    }
    return log2;
}

// The "$outputsize" component for a default size in pixels: the integer part of its log2, at most the
// largest size; none for a size that is not positive, which leaves the package's own size.
constexpr std::optional<int> OutputSizeLog2(int pixels)
{
    if (pixels <= 0)
        return std::nullopt;
    const int log2 = FloorLog2(pixels);
    return log2 < kMaxOutputSizeLog2 ? log2 : kMaxOutputSizeLog2;
}

// A side of a bitmap made for a default size in pixels: the size, at most the largest one; 512 (the
// settings' default) for a size that is not positive.
constexpr int BitmapSide(int pixels)
{
    return pixels <= 0 ? 512 : pixels < kMaxOutputSide ? pixels : kMaxOutputSide;
}
} // namespace Vorlane
