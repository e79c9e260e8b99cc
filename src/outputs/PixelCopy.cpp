/*
 * Copies a framework texture's pixels into a host bitmap. CopyPixels checks the size and format,
 * then tries CopyDirect, which writes straight into the storage memory when the texture format has
 * a direct form for that storage layout. Otherwise PutRow converts one row at a time to 16-bit or
 * float colours and writes it with PutPixels. The format helpers clear bit 0x20 before they
 * decide. CopyBitmapPixels copies between two bitmaps of the same size through float rows.
 */
#include "outputs/PixelCopy.h"

#include "outputs/PixelLoops.h"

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

// Clears bit 0x20, so 0x30 is handled as kRGBA16 and 0x7C as kL16F; every switch here compares
// plain values.
int Plain(int pixelFormat)
{
    return pixelFormat & ~0x20;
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

// Channel positions are packed two bits each in channelOrder: 0x06 gives red at 2, green at 1 and
// blue at 0. kRGBA16 sources ignore it and read in stored order.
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
    // CopyPixels only calls this with one of the eight formats, because any other format gives 0
    // bytes per pixel and is refused there.
    const int width = texture.width;
    const Order order = OrderOf(texture);
    switch (Plain(texture.format)) {
    case kL8:
        for (int x = 0; x < width; ++x) {
            // Shifting an 8-bit value up by 8 maps 255 to 0xFF00, not to 0xFFFF.
            const WORD v = static_cast<WORD>(in[x] << 8);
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
        // The four-channel cases step in by a whole pixel and pick channels through order; the
        // one-channel cases index by x.
        for (int x = 0; x < width; ++x, in += 4)
            words[static_cast<std::size_t>(x)] = {static_cast<WORD>(in[order.r] << 8),
                                                  static_cast<WORD>(in[order.g] << 8),
                                                  static_cast<WORD>(in[order.b] << 8), 0};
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
            const float v = PixelLoops::FloatFromHalf(Load<std::uint16_t>(in + 2 * x));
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
            floats[static_cast<std::size_t>(x)] = {
                PixelLoops::FloatFromHalf(Load<std::uint16_t>(in + 2 * order.r)),
                PixelLoops::FloatFromHalf(Load<std::uint16_t>(in + 2 * order.g)),
                PixelLoops::FloatFromHalf(Load<std::uint16_t>(in + 2 * order.b)), 0};
        bitmap.PutPixels(0, y, width, floats.data());
        return;
    }
    // Only the integer formats reach this line, with words filled.
    bitmap.PutPixels(0, y, width, words.data());
}

// Copies straight into storage memory of layout memoryType where the source has a direct form for it;
// false when it has none.
bool CopyDirect(const VorlaneTexture& texture, int memoryType, unsigned char* memory)
{
    // Writes the storage as width times height contiguous pixels, in the same row-major order as
    // the source.
    const std::size_t pixels = static_cast<std::size_t>(texture.width) * texture.height;
    const auto* in = static_cast<const unsigned char*>(texture.buffer);
    const int format = Plain(texture.format);
    const Order order = OrderOf(texture);
    if ((memoryType == BMM_GRAY_8 && format == kL8) || (memoryType == BMM_GRAY_16 && format == kL16) ||
        ((memoryType == BMM_FLOAT_GRAY_32 || memoryType == BMM_FLOAT_A_32) && format == kL32F)) {
        std::memcpy(memory, in, pixels * static_cast<std::size_t>(GetCopyBytesPerPixel(format)));
    } else if (memoryType == BMM_GRAY_8 && format == kL16) {
        // Keeps the high byte: 0x1234 becomes 0x12.
        for (std::size_t i = 0; i < pixels; ++i)
            memory[i] = static_cast<unsigned char>(Load<WORD>(in + 2 * i) >> 8);
    } else if (memoryType == BMM_GRAY_16 && format == kL8) {
        for (std::size_t i = 0; i < pixels; ++i) {
            const WORD v = static_cast<WORD>(in[i] << 8);
            std::memcpy(memory + 2 * i, &v, 2);
        }
    } else if (memoryType == BMM_GRAY_16 && format == kL16F) {
        PixelLoops::WordsFromHalves(in, memory, pixels);
    } else if (memoryType == BMM_TRUE_24 && format == kRGBA8) {
        PixelLoops::RgbFromRgba8(in, memory, pixels, order.r, order.g, order.b);
    } else if (memoryType == BMM_TRUE_16 && format == kRGBA16F) {
        PixelLoops::Rgb555FromHalves(in, memory, pixels, order.r, order.g, order.b);
    } else if (memoryType == BMM_TRUE_48 && format == kRGBA16) {
        // Copies the three 16-bit colour channels of each eight-byte pixel and drops the fourth.
        for (std::size_t i = 0; i < pixels; ++i, in += 8, memory += 6)
            std::memcpy(memory, in, 6);
    } else if (memoryType == BMM_FLOAT_RGB_32 && format == kRGBA32F) {
        // Reorders the floats to red, green, blue and drops the fourth one.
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

// For kRGBA8, kRGBA16 and kRGBA32F, the type chosen here has no direct form in CopyDirect, so
// CopyPixels fills such bitmaps through PutRow.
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
    // Computed in 64 bits so that large sizes cannot wrap: 4096 by 4096 at 16 bytes per pixel
    // needs 268435456 source bytes.
    if (static_cast<std::uint64_t>(texture.width) * texture.height *
            static_cast<std::uint64_t>(bytesPerPixel) >
        sourceBytes)
        return false;

    int memoryType = BMM_NO_TYPE;
    auto* memory = static_cast<unsigned char*>(storage->GetStoragePtr(&memoryType));
    // Falls back to row copies when the storage exposes no memory or when the pair of layouts has
    // no direct form.
    if (memory && CopyDirect(texture, memoryType, memory))
        return true;
    // Both buffers are sized once per call and reused by every row.
    std::vector<BMM_Color_64> words(texture.width);
    std::vector<BMM_Color_fl> floats(texture.width);
    const auto* in = static_cast<const unsigned char*>(texture.buffer);
    // Source rows are taken as tightly packed: row y starts at y times width times bytes per
    // pixel.
    const std::size_t rowBytes =
        static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(bytesPerPixel);
    for (int y = 0; y < texture.height; ++y)
        PutRow(texture, in + rowBytes * static_cast<std::size_t>(y), y, bitmap, words, floats);
    return true;
}

bool CopyBitmapPixels(Bitmap& from, Bitmap& to)
{
    const int width = from.Width(), height = from.Height();
    if (width != to.Width() || height != to.Height())
        return false;
    // Float colours carry every storage's channels unchanged, alpha included.
    std::vector<BMM_Color_fl> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y)
        if (!from.GetPixels(0, y, width, row.data()) || !to.PutPixels(0, y, width, row.data()))
            return false;
    return true;
}
} // namespace Vorlane
