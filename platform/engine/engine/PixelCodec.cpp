/*
 * Converts between Float4 colours and the stored bytes of a pixel layout, one channel at a time
 * through store and load, with a float-to-half conversion that rounds to nearest even. Mipmap
 * chains are built by decoding, box-averaging and re-encoding each level from the one before.
 */
#include "PixelCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vrl {

namespace {

float clamp01(float v)
{
    return v > 0 ? (v < 1 ? v : 1) : 0;
} // NaN gives 0

float luminance(const Float4& c)
{
    return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
}

void store(const PixelLayout& layout, float value, std::uint8_t* out)
{
    switch (layout.encoding) {
    case ChannelEncoding::Unorm:
        // Unorm channels are 8-bit when one byte wide and 16-bit otherwise; 0.5 stores as
        // lround(127.5), which is 128.
        if (layout.bytesPerChannel == 1) {
            *out = std::uint8_t(std::lround(clamp01(value) * 255.0f));
        } else {
            const auto v = std::uint16_t(std::lround(clamp01(value) * 65535.0f));
            std::memcpy(out, &v, 2);
        }
        break;
    case ChannelEncoding::Half: {
        const std::uint16_t v = floatToHalf(value);
        std::memcpy(out, &v, 2);
        break;
    }
    case ChannelEncoding::Float: std::memcpy(out, &value, 4); break;
    }
}

float load(const PixelLayout& layout, const std::uint8_t* in)
{
    switch (layout.encoding) {
    case ChannelEncoding::Unorm:
        // Same width rule as store: one byte reads as 8-bit unorm, any other width as 16-bit.
        if (layout.bytesPerChannel == 1)
            return *in / 255.0f;
        {
            std::uint16_t v;
            std::memcpy(&v, in, 2);
            return v / 65535.0f;
        }
    case ChannelEncoding::Half: {
        std::uint16_t v;
        std::memcpy(&v, in, 2);
        return halfToFloat(v);
    }
    case ChannelEncoding::Float: {
        float v;
        std::memcpy(&v, in, 4);
        return v;
    }
    }
    // Reached only for an encoding value outside the enum.
    return 0;
}

} // namespace

std::uint16_t floatToHalf(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const std::uint32_t sign = (bits >> 16) & 0x8000u;
    const std::uint32_t magnitude = bits & 0x7FFFFFFFu;
    // A NaN keeps a mantissa bit so it stays NaN in half precision instead of becoming infinity.
    if (magnitude >= 0x7F800000u) // infinity or NaN
        return std::uint16_t(sign | 0x7C00u | (magnitude > 0x7F800000u ? 0x200u : 0u));
    if (magnitude >= 0x477FF000u)
        return std::uint16_t(sign | 0x7C00u); // rounds above the largest half
    if (magnitude < 0x38800000u) {            // a half subnormal, or zero
        // Magnitudes below this bound round to signed zero.
        if (magnitude < 0x33000000u)
            return std::uint16_t(sign);
        const std::uint32_t exponent = magnitude >> 23;
        const std::uint32_t mantissa = (magnitude & 0x7FFFFFu) | 0x800000u;
        // With the implicit bit restored, shifting by 126 minus the exponent field yields the half
        // subnormal: 2^-15 has field 112, shift 14, and 0x800000 >> 14 is 0x200.
        const std::uint32_t shift = 126 - exponent;
        std::uint32_t half = mantissa >> shift;
        const std::uint32_t rest = mantissa & ((1u << shift) - 1);
        const std::uint32_t halfway = 1u << (shift - 1);
        if (rest > halfway || (rest == halfway && (half & 1)))
            ++half;
        return std::uint16_t(sign | half);
    }
    // Normal: rebias the exponent, round the mantissa to nearest even.
    std::uint32_t half = (magnitude - 0x38000000u) >> 13;
    const std::uint32_t rest = magnitude & 0x1FFFu;
    // A carry out of the mantissa moves into the exponent, which is still the correctly rounded
    // next half value.
    if (rest > 0x1000u || (rest == 0x1000u && (half & 1)))
        ++half;
    return std::uint16_t(sign | half);
}

float halfToFloat(std::uint16_t half)
{
    const std::uint32_t sign = std::uint32_t(half & 0x8000u) << 16;
    std::uint32_t exponent = (half >> 10) & 0x1Fu;
    std::uint32_t mantissa = half & 0x3FFu;
    std::uint32_t bits;
    if (exponent == 0x1F) {
        bits = sign | 0x7F800000u | (mantissa << 13);
    } else if (exponent != 0) {
        // 112 is the difference of the two exponent biases, 127 - 15.
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    } else if (mantissa == 0) {
        bits = sign;
    } else { // subnormal: normalise
        // The mantissa shifts up until its implicit bit appears, lowering the exponent each step;
        // mantissa 1 takes ten steps and ends at field 103, which is 2^-24.
        exponent = 113;
        while (!(mantissa & 0x400u)) {
            mantissa <<= 1;
            --exponent;
        }
        bits = sign | (exponent << 23) | ((mantissa & 0x3FFu) << 13);
    }
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

void encodePixel(const PixelLayout& layout, const Float4& color, std::uint8_t* out)
{
    if (layout.channels == 1)
        return store(layout, luminance(color), out);
    for (int c = 0; c < layout.channels; ++c)
        store(layout, c == 3 && layout.opaque ? 1.0f : color[c], out + c * layout.bytesPerChannel);
}

Float4 decodePixel(const PixelLayout& layout, const std::uint8_t* in)
{
    if (layout.channels == 1) {
        const float v = load(layout, in);
        return {v, v, v, 1};
    }
    // Channels the layout lacks stay 0 and alpha stays 1, so a two-channel pixel decodes as (r, g,
    // 0, 1).
    Float4 color{0, 0, 0, 1};
    for (int c = 0; c < layout.channels; ++c)
        color[c] = load(layout, in + c * layout.bytesPerChannel);
    if (layout.opaque)
        color[3] = 1;
    return color;
}

void buildMipmaps(const PixelLayout& layout, std::uint8_t* texture, std::uint32_t width, std::uint32_t height,
                  std::uint32_t levels)
{
    const std::size_t pixel = layout.bytesPerPixel();
    std::uint8_t* source = texture;
    // Each level starts right after the one before, so texture must have room for every level;
    // levels of 0 or 1 leave it untouched.
    for (std::uint32_t level = 1; level < levels; ++level) {
        const std::uint32_t w = std::max(1u, width / 2), h = std::max(1u, height / 2);
        std::uint8_t* target = source + std::size_t(width) * height * pixel;
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                Float4 sum{};
                // Clamping covers a side of 1: a 4 x 1 level averages row 0 with itself and
                // becomes 2 x 1.
                const std::uint32_t x1 = std::min(2 * x + 1, width - 1), y1 = std::min(2 * y + 1, height - 1);
                for (std::uint32_t sy : {2 * y, y1})
                    for (std::uint32_t sx : {2 * x, x1}) {
                        const Float4 c = decodePixel(layout, source + (std::size_t(sy) * width + sx) * pixel);
                        for (int k = 0; k < 4; ++k)
                            sum[k] += c[k] * 0.25f;
                    }
                // Averages are re-encoded, so each level is rounded again before it feeds the
                // next.
                encodePixel(layout, sum, target + (std::size_t(y) * w + x) * pixel);
            }
        source = target;
        width = w;
        height = h;
    }
}

} // namespace Vrl
