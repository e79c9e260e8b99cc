// The storage types: each keeps its colour in one plane of 1 or 3 channels per pixel (8-bit, 16-bit or
// float), the four-channel types their alpha in a plane of its own, and BMM_TRUE_16 packs 5-bit red,
// green and blue with one alpha bit into 16 bits.
#include "BitmapStorages.h"

#include <hostcore/Bitmaps.h>

#include <vector>

namespace {
// Shared by every storage and read on each GetStoragePtr call, so a change also affects storages
// already made. While false, GetStoragePtr returns null and reports BMM_NO_TYPE.
bool gMemoryExposed = true;

// Applied before a float is scaled and cast to an integer channel, so out-of-range values saturate
// instead of overflowing the cast; 1.5 becomes 1.0 and then 65535.
float Clamp01(float f)
{
    return f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f; // NaN gives 0
}

// Channel conversions: To<Out>(value) between the stored channel types (BYTE, WORD, float) and the
// colour channel types (WORD, float), as the header of <hostsdk/Bitmap.h> states them.
template <class Out> Out To(BYTE v);
// Multiplying by 257 copies the byte into both halves of the word, so 0xFF gives 0xFFFF and 0x80
// gives 0x8080; the full byte range covers the full word range.
template <> WORD To<WORD>(BYTE v)
{
    return static_cast<WORD>(v * 257);
}
template <> float To<float>(BYTE v)
{
    // Dividing by 255 maps 255 to exactly 1.0.
    return v / 255.0f;
}
template <class Out> Out To(WORD v);
template <> WORD To<WORD>(WORD v)
{
    return v;
}
template <> float To<float>(WORD v)
{
    return v / 65535.0f;
}
// Keeps the high byte, the inverse of the multiply by 257: 0x8080 gives back 0x80. Low bits are
// truncated, not rounded.
template <> BYTE To<BYTE>(WORD v)
{
    return static_cast<BYTE>(v >> 8);
}
template <class Out> Out To(float v);
template <> float To<float>(float v)
{
    return v;
}
template <> WORD To<WORD>(float v)
{
    // Adding 0.5 rounds to the nearest step: 0.5 scales to 32767.5 and is stored as 32768.
    return static_cast<WORD>(Clamp01(v) * 65535.0f + 0.5f);
}
template <> BYTE To<BYTE>(float v)
{
    return static_cast<BYTE>(Clamp01(v) * 255.0f + 0.5f);
}

// Describes each colour type for the storages: its channel type, the value of an opaque alpha, and
// how three channels become one when written to a grey plane.
template <class Colour> struct ColourTraits;
template <> struct ColourTraits<BMM_Color_64>
{
    using Channel = WORD;
    static constexpr WORD kOpaque = 0xFFFF;
    // The sum is taken as unsigned so three full channels do not wrap around: 3 × 65535 = 196605,
    // and dividing by 3 gives 65535.
    static WORD Grey(const BMM_Color_64& c) { return static_cast<WORD>((unsigned(c.r) + c.g + c.b) / 3); }
};
template <> struct ColourTraits<BMM_Color_fl>
{
    using Channel = float;
    static constexpr float kOpaque = 1.0f;
    static float Grey(const BMM_Color_fl& c)
    {
        // Equal channels are returned unchanged, so a grey float colour round-trips exactly
        // without rounding error from the average.
        return c.r == c.g && c.g == c.b ? c.r : (c.r + c.g + c.b) / 3.0f;
    }
};

// Colour in a plane of Channels (1 or 3) values of T per pixel; alpha in a plane of its own when HasAlpha.
template <class T, int Channels, bool HasAlpha> class PlaneStorage final : public BitmapStorage
{
public:
    // Both vectors are value-initialised, so a new storage is black with alpha 0. mAlpha stays
    // empty for types without alpha. exposedType is what GetStoragePtr reports; for the
    // four-channel types it names only the three-channel colour plane, since alpha is kept in
    // mAlpha.
    PlaneStorage(const BitmapInfo& info, int exposedType)
        : BitmapStorage(info), mExposedType(exposedType), mColour(Pixels() * Channels),
          mAlpha(HasAlpha ? Pixels() : 0)
    {
    }

    int GetPixels(int x, int y, int count, BMM_Color_64* pixels) override { return Get(x, y, count, pixels); }
    int PutPixels(int x, int y, int count, const BMM_Color_64* pixels) override
    {
        return Put(x, y, count, pixels);
    }
    int GetPixels(int x, int y, int count, BMM_Color_fl* pixels) override { return Get(x, y, count, pixels); }
    int PutPixels(int x, int y, int count, const BMM_Color_fl* pixels) override
    {
        return Put(x, y, count, pixels);
    }

    // Exposes only the colour plane. The alpha plane is never handed out.
    void* GetStoragePtr(int* type) override
    {
        if (type)
            *type = gMemoryExposed ? mExposedType : BMM_NO_TYPE;
        return gMemoryExposed ? mColour.data() : nullptr;
    }

private:
    // Casting before the multiply keeps Width × Height from overflowing int.
    std::size_t Pixels() const { return static_cast<std::size_t>(Width()) * Height(); }
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * Width() + x; }

    // Returns 1 after filling count pixels, or 0 for a null buffer or when InRow refuses the span.
    // One-channel planes copy the value into r, g and b, and types without alpha report kOpaque.
    template <class Colour> int Get(int x, int y, int count, Colour* pixels)
    {
        using Out = typename ColourTraits<Colour>::Channel;
        if (!pixels || !InRow(x, y, count))
            return 0;
        const std::size_t at = Index(x, y);
        const T* colour = &mColour[at * Channels];
        for (int i = 0; i < count; ++i, colour += Channels) {
            Colour& c = pixels[i];
            c.r = To<Out>(colour[0]);
            c.g = Channels == 3 ? To<Out>(colour[1]) : c.r;
            c.b = Channels == 3 ? To<Out>(colour[2]) : c.r;
            // The alpha plane has one value per pixel, so it is indexed by at + i, while the
            // colour plane is indexed by (at + i) × Channels.
            c.a =
                HasAlpha ? To<Out>(mAlpha[at + static_cast<std::size_t>(i)]) : ColourTraits<Colour>::kOpaque;
        }
        return 1;
    }

    // A one-channel plane stores the Grey of each colour. For example, BMM_Color_64 (0x1000,
    // 0x2000, 0x3000) written to a BYTE plane averages to 0x2000, which is stored as 0x20. Alpha
    // is dropped when there is no alpha plane.
    template <class Colour> int Put(int x, int y, int count, const Colour* pixels)
    {
        if (!pixels || !InRow(x, y, count))
            return 0;
        const std::size_t at = Index(x, y);
        T* colour = &mColour[at * Channels];
        for (int i = 0; i < count; ++i, colour += Channels) {
            const Colour& c = pixels[i];
            if (Channels == 3) {
                colour[0] = To<T>(c.r);
                colour[1] = To<T>(c.g);
                colour[2] = To<T>(c.b);
            } else {
                colour[0] = To<T>(ColourTraits<Colour>::Grey(c));
            }
            if (HasAlpha)
                mAlpha[at + static_cast<std::size_t>(i)] = To<T>(c.a);
        }
        return 1;
    }

    int mExposedType;
    std::vector<T> mColour;
    std::vector<T> mAlpha;
};

// 16 bits per pixel: alpha in bit 15, red in bits 10-14, green in 5-9, blue in 0-4.
class True16Storage final : public BitmapStorage
{
public:
    // One zeroed WORD per pixel: black, with the alpha bit clear.
    explicit True16Storage(const BitmapInfo& info)
        : BitmapStorage(info), mPixels(static_cast<std::size_t>(info.Width()) * info.Height())
    {
    }

    int GetPixels(int x, int y, int count, BMM_Color_64* pixels) override { return Get(x, y, count, pixels); }
    int PutPixels(int x, int y, int count, const BMM_Color_64* pixels) override
    {
        return Put(x, y, count, pixels);
    }
    int GetPixels(int x, int y, int count, BMM_Color_fl* pixels) override { return Get(x, y, count, pixels); }
    int PutPixels(int x, int y, int count, const BMM_Color_fl* pixels) override
    {
        return Put(x, y, count, pixels);
    }

    void* GetStoragePtr(int* type) override
    {
        if (type)
            *type = gMemoryExposed ? BMM_TRUE_16 : BMM_NO_TYPE;
        return gMemoryExposed ? mPixels.data() : nullptr;
    }

private:
    // Widens 5 bits to 16 by repeating the bit pattern, so 31 gives 0xFFFF, 0 gives 0, and 16
    // gives 0x8421.
    static WORD Widen(unsigned five)
    {
        return static_cast<WORD>((five << 11) | (five << 6) | (five << 1) | (five >> 4));
    }

    template <class Colour> int Get(int x, int y, int count, Colour* pixels)
    {
        using Out = typename ColourTraits<Colour>::Channel;
        if (!pixels || !InRow(x, y, count))
            return 0;
        const WORD* in = &mPixels[static_cast<std::size_t>(y) * Width() + x];
        for (int i = 0; i < count; ++i) {
            const WORD p = in[i];
            pixels[i].r = To<Out>(Widen((p >> 10) & 31));
            pixels[i].g = To<Out>(Widen((p >> 5) & 31));
            pixels[i].b = To<Out>(Widen(p & 31));
            // The single alpha bit reads as fully opaque or fully transparent.
            pixels[i].a = (p & 0x8000) ? ColourTraits<Colour>::kOpaque : Out(0);
        }
        return 1;
    }

    template <class Colour> int Put(int x, int y, int count, const Colour* pixels)
    {
        if (!pixels || !InRow(x, y, count))
            return 0;
        WORD* out = &mPixels[static_cast<std::size_t>(y) * Width() + x];
        for (int i = 0; i < count; ++i) {
            const Colour& c = pixels[i];
            // Keeps the top five bits of each 16-bit channel: float 0.5 becomes 32768, and 32768
            // >> 11 = 16.
            const unsigned r = To<WORD>(c.r) >> 11, g = To<WORD>(c.g) >> 11, b = To<WORD>(c.b) >> 11;
            // Alpha is thresholded at half: 0x8000 and above sets bit 15.
            const unsigned a = To<WORD>(c.a) >= 0x8000 ? 0x8000 : 0;
            out[i] = static_cast<WORD>(a | (r << 10) | (g << 5) | b);
        }
        return 1;
    }

    std::vector<WORD> mPixels;
};
} // namespace

namespace HostSdk::Details {
// The counts include the alpha plane: BMM_TRUE_32 is 3 colour bytes plus 1 alpha byte, BMM_TRUE_64
// is 6 + 2, and BMM_FLOAT_RGBA_32 is 12 + 4. A type for which MakeStorage returns null gives 0.
std::size_t StorageBytesPerPixel(int type)
{
    switch (type) {
    case BMM_GRAY_8: return 1;
    case BMM_GRAY_16:
    case BMM_TRUE_16: return 2;
    case BMM_TRUE_32: return 4;
    case BMM_TRUE_64: return 8;
    case BMM_FLOAT_RGBA_32: return 16;
    case BMM_FLOAT_GRAY_32:
    case BMM_FLOAT_A_32: return 4;
    default: return 0;
    }
}

// Each case picks the channel type, channel count and alpha plane of the storage. BMM_FLOAT_A_32
// uses the same one-plane float layout as BMM_FLOAT_GRAY_32 and differs only in the type
// GetStoragePtr reports.
std::unique_ptr<BitmapStorage> MakeStorage(const BitmapInfo& info)
{
    switch (info.Type()) {
    case BMM_GRAY_8: return std::make_unique<PlaneStorage<BYTE, 1, false>>(info, BMM_GRAY_8);
    case BMM_GRAY_16: return std::make_unique<PlaneStorage<WORD, 1, false>>(info, BMM_GRAY_16);
    case BMM_TRUE_16: return std::make_unique<True16Storage>(info);
    case BMM_TRUE_32: return std::make_unique<PlaneStorage<BYTE, 3, true>>(info, BMM_TRUE_24);
    case BMM_TRUE_64: return std::make_unique<PlaneStorage<WORD, 3, true>>(info, BMM_TRUE_48);
    case BMM_FLOAT_RGBA_32: return std::make_unique<PlaneStorage<float, 3, true>>(info, BMM_FLOAT_RGB_32);
    case BMM_FLOAT_GRAY_32: return std::make_unique<PlaneStorage<float, 1, false>>(info, BMM_FLOAT_GRAY_32);
    case BMM_FLOAT_A_32: return std::make_unique<PlaneStorage<float, 1, false>>(info, BMM_FLOAT_A_32);
    default: return nullptr;
    }
}
} // namespace HostSdk::Details

namespace HostCore {
// Takes effect on every storage at its next GetStoragePtr call.
void SetBitmapMemoryExposed(bool exposed)
{
    gMemoryExposed = exposed;
}

bool BitmapMemoryExposed()
{
    return gMemoryExposed;
}
} // namespace HostCore
