#include "outputs/PixelCopy.h"

#include <hostsdk/Bitmap.h>

#include <cstring>
#include <vector>

namespace Vorlane {
namespace {
enum SourceFormat : int {
    kRGBA8 = 0x00,
    kL8 = 0x0C,
    kRGBA16 = 0x10,
    kL16 = 0x1C,
    kRGBA32F = 0x40,
    kL32F = 0x4C,
    kRGBA16F = 0x50,
    kL16F = 0x5C,
};

int Plain(int pixelFormat)
{
    return pixelFormat & ~0x20;
}

float DecodeHalf(std::uint16_t half)
{
    const std::uint32_t sign = static_cast<std::uint32_t>(half & 0x8000) << 16;
    std::uint32_t exponent = (half >> 10) & 0x1F;
    std::uint32_t mantissa = half & 0x3FF;
    std::uint32_t bits;
    if (exponent == 0x1F) { // infinity or NaN
        bits = sign | 0x7F800000 | (mantissa << 13);
    } else if (exponent != 0) {
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    } else if (mantissa == 0) {
        bits = sign;
    } else { // subnormal: normalise
        exponent = 113;
        while (!(mantissa & 0x400)) {
            mantissa <<= 1;
            --exponent;
        }
        bits = sign | (exponent << 23) | ((mantissa & 0x3FF) << 13);
    }
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Every half float decoded once: a table look-up per value.
float HalfToFloat(std::uint16_t half)
{
    static const std::vector<float> table = [] {
        std::vector<float> values(65536);
        for (std::uint32_t h = 0; h < values.size(); ++h)
            values[h] = DecodeHalf(static_cast<std::uint16_t>(h));
        return values;
    }();
    return table[half];
}

WORD WordFromUnit(float f)
{
    return static_cast<WORD>((f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f) * 65535.0f + 0.5f); // NaN gives 0
}

// Every half float as a clamped 16-bit channel.
WORD WordFromHalf(std::uint16_t half)
{
    static const std::vector<WORD> table = [] {
        std::vector<WORD> values(65536);
        for (std::uint32_t h = 0; h < values.size(); ++h)
            values[h] = WordFromUnit(HalfToFloat(static_cast<std::uint16_t>(h)));
        return values;
    }();
    return table[half];
}

template <class T> T Load(const unsigned char* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Where red, green and blue sit in a four-channel pixel, in channels.
struct Order
{
    int r, g, b;
};

Order OrderOf(const VorlaneTexture& texture)
{
    const int plain = Plain(texture.format);
    if (plain == kRGBA16)
        return {0, 1, 2};
    return {texture.channelOrder & 3, (texture.channelOrder >> 2) & 3, (texture.channelOrder >> 4) & 3};
}

// One row through PutPixels: 16-bit colours for integer sources, float colours for float ones, alpha 0.
void PutRow(const VorlaneTexture& texture, const unsigned char* in, int y, Bitmap& bitmap,
            std::vector<BMM_Color_64>& words, std::vector<BMM_Color_fl>& floats)
{
    const int width = texture.width;
    const Order order = OrderOf(texture);
    switch (Plain(texture.format)) {
    case kL8:
        for (int x = 0; x < width; ++x) {
            const WORD v = static_cast<WORD>(in[x] * 257);
            words[static_cast<std::size_t>(x)] = {v, v, v, 0};
        }
        break;
    case kL16:
        for (int x = 0; x < width; ++x) {
            const WORD v = Load<WORD>(in + 2 * x);
            words[static_cast<std::size_t>(x)] = {v, v, v, 0};
        }
        break;
    case kRGBA8:
        for (int x = 0; x < width; ++x, in += 4)
            words[static_cast<std::size_t>(x)] = {static_cast<WORD>(in[order.r] * 257),
                                                  static_cast<WORD>(in[order.g] * 257),
                                                  static_cast<WORD>(in[order.b] * 257), 0};
        break;
    case kRGBA16:
        for (int x = 0; x < width; ++x, in += 8)
            words[static_cast<std::size_t>(x)] = {Load<WORD>(in), Load<WORD>(in + 2), Load<WORD>(in + 4), 0};
        break;
    case kL32F:
        for (int x = 0; x < width; ++x) {
            const float v = Load<float>(in + 4 * x);
            floats[static_cast<std::size_t>(x)] = {v, v, v, 0};
        }
        bitmap.PutPixels(0, y, width, floats.data());
        return;
    case kL16F:
        for (int x = 0; x < width; ++x) {
            const float v = HalfToFloat(Load<std::uint16_t>(in + 2 * x));
            floats[static_cast<std::size_t>(x)] = {v, v, v, 0};
        }
        bitmap.PutPixels(0, y, width, floats.data());
        return;
    case kRGBA32F:
        for (int x = 0; x < width; ++x, in += 16)
            floats[static_cast<std::size_t>(x)] = {Load<float>(in + 4 * order.r),
                                                   Load<float>(in + 4 * order.g),
                                                   Load<float>(in + 4 * order.b), 0};
        bitmap.PutPixels(0, y, width, floats.data());
        return;
    case kRGBA16F:
        for (int x = 0; x < width; ++x, in += 8)
            floats[static_cast<std::size_t>(x)] = {HalfToFloat(Load<std::uint16_t>(in + 2 * order.r)),
                                                   HalfToFloat(Load<std::uint16_t>(in + 2 * order.g)),
                                                   HalfToFloat(Load<std::uint16_t>(in + 2 * order.b)), 0};
        bitmap.PutPixels(0, y, width, floats.data());
        return;
    }
    bitmap.PutPixels(0, y, width, words.data());
}

// Copies straight into storage memory of layout memoryType where the source has a direct form for it;
// false when it has none.
bool CopyDirect(const VorlaneTexture& texture, int memoryType, unsigned char* memory)
{
    const std::size_t pixels = static_cast<std::size_t>(texture.width) * texture.height;
    const auto* in = static_cast<const unsigned char*>(texture.buffer);
    const int format = Plain(texture.format);
    const Order order = OrderOf(texture);
    if ((memoryType == BMM_GRAY_8 && format == kL8) || (memoryType == BMM_GRAY_16 && format == kL16) ||
        ((memoryType == BMM_FLOAT_GRAY_32 || memoryType == BMM_FLOAT_A_32) && format == kL32F)) {
        std::memcpy(memory, in, pixels * static_cast<std::size_t>(GetCopyBytesPerPixel(format)));
    } else if (memoryType == BMM_GRAY_8 && format == kL16) {
        for (std::size_t i = 0; i < pixels; ++i)
            memory[i] = static_cast<unsigned char>(Load<WORD>(in + 2 * i) >> 8);
    } else if (memoryType == BMM_GRAY_16 && format == kL8) {
        for (std::size_t i = 0; i < pixels; ++i) {
            const WORD v = static_cast<WORD>(in[i] * 257);
            std::memcpy(memory + 2 * i, &v, 2);
        }
    } else if (memoryType == BMM_GRAY_16 && format == kL16F) {
        for (std::size_t i = 0; i < pixels; ++i) {
            const WORD v = WordFromHalf(Load<std::uint16_t>(in + 2 * i));
            std::memcpy(memory + 2 * i, &v, 2);
        }
    } else if (memoryType == BMM_TRUE_24 && format == kRGBA8) {
        for (std::size_t i = 0; i < pixels; ++i, in += 4, memory += 3) {
            memory[0] = in[order.r];
            memory[1] = in[order.g];
            memory[2] = in[order.b];
        }
    } else if (memoryType == BMM_TRUE_48 && format == kRGBA16) {
        for (std::size_t i = 0; i < pixels; ++i, in += 8, memory += 6)
            std::memcpy(memory, in, 6);
    } else if (memoryType == BMM_FLOAT_RGB_32 && format == kRGBA32F) {
        for (std::size_t i = 0; i < pixels; ++i, in += 16, memory += 12) {
            std::memcpy(memory, in + 4 * order.r, 4);
            std::memcpy(memory + 4, in + 4 * order.g, 4);
            std::memcpy(memory + 8, in + 4 * order.b, 4);
        }
    } else {
        return false;
    }
    return true;
}
} // namespace

int GetBitmapStorageType(int pixelFormat)
{
    switch (Plain(pixelFormat)) {
    case kRGBA8: return BMM_TRUE_32;
    case kL8: return BMM_GRAY_8;
    case kRGBA16: return BMM_TRUE_64;
    case kL16: return BMM_GRAY_16;
    case kRGBA32F: return BMM_FLOAT_RGBA_32;
    case kL32F: return BMM_FLOAT_GRAY_32;
    case kRGBA16F: return BMM_TRUE_16;
    case kL16F: return BMM_GRAY_16;
    default: return BMM_NO_TYPE;
    }
}

int GetCopyBytesPerPixel(int pixelFormat)
{
    switch (Plain(pixelFormat)) {
    case kL8: return 1;
    case kL16:
    case kL16F: return 2;
    case kRGBA8:
    case kL32F: return 4;
    case kRGBA16:
    case kRGBA16F: return 8;
    case kRGBA32F: return 16;
    default: return 0;
    }
}

bool CopyPixels(const VorlaneTexture& texture, std::uint64_t sourceBytes, Bitmap& bitmap)
{
    BitmapStorage* storage = bitmap.Storage();
    const int bytesPerPixel = GetCopyBytesPerPixel(texture.format);
    if (!storage || bytesPerPixel == 0 || !texture.buffer || texture.width != storage->Width() ||
        texture.height != storage->Height())
        return false;
    if (static_cast<std::uint64_t>(texture.width) * texture.height *
            static_cast<std::uint64_t>(bytesPerPixel) >
        sourceBytes)
        return false;

    int memoryType = BMM_NO_TYPE;
    auto* memory = static_cast<unsigned char*>(storage->GetStoragePtr(&memoryType));
    if (memory && CopyDirect(texture, memoryType, memory))
        return true;
    std::vector<BMM_Color_64> words(texture.width);
    std::vector<BMM_Color_fl> floats(texture.width);
    const auto* in = static_cast<const unsigned char*>(texture.buffer);
    const std::size_t rowBytes =
        static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(bytesPerPixel);
    for (int y = 0; y < texture.height; ++y)
        PutRow(texture, in + rowBytes * static_cast<std::size_t>(y), y, bitmap, words, floats);
    return true;
}
} // namespace Vorlane
