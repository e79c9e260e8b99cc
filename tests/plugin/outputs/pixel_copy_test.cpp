// The copy of render results into host bitmaps, for every format the outputs show, through the storage's
// memory and through PutPixels alike.
#include "outputs/PixelCopy.h"

#include <hostcore/Bitmaps.h>
#include <hostsdk/Bitmap.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {
struct BitmapDeleter
{
    void operator()(Bitmap* bitmap) const { bitmap->DeleteThis(); }
};
using BitmapPtr = std::unique_ptr<Bitmap, BitmapDeleter>;

BitmapPtr MakeBitmap(int type, int width, int height)
{
    BitmapInfo info;
    info.SetType(type);
    info.SetWidth(static_cast<WORD>(width));
    info.SetHeight(static_cast<WORD>(height));
    return BitmapPtr(TheManager->Create(&info));
}

template <class T> std::vector<unsigned char> Bytes(std::initializer_list<T> values)
{
    std::vector<unsigned char> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

VorlaneTexture Texture(std::vector<unsigned char>& pixels, int width, int height, int format,
                       int order = 0xE4)
{
    VorlaneTexture texture{};
    texture.buffer = pixels.data();
    texture.width = static_cast<std::uint16_t>(width);
    texture.height = static_cast<std::uint16_t>(height);
    texture.format = static_cast<std::uint8_t>(format);
    texture.channelOrder = static_cast<std::uint8_t>(order);
    return texture;
}

struct FormatCase
{
    const char* name;
    int format;
    int order;
    std::vector<unsigned char> pixel; // one source pixel
    int storageType;
    float r, g, b; // what the bitmap reads back
    float tolerance;
};

// Red at offset 2 and blue at offset 0: the channel order byte 0b11'00'01'10.
constexpr int kBgra = 0xC6;

class PixelCopyFormats : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override { HostCore::SetBitmapMemoryExposed(GetParam()); }
    void TearDown() override { HostCore::SetBitmapMemoryExposed(true); }
};

TEST_P(PixelCopyFormats, EveryFormatReachesItsStorageWithTheRightValues)
{
    const std::uint16_t halfQuarter = 0x3400, halfHalf = 0x3800, halfOne = 0x3C00, halfTwo = 0x4000,
                        halfNaN = 0x7E00, halfMinusOne = 0xBC00;
    const FormatCase cases[] = {
        {"RGBA8", 0x00, 0xE4, Bytes<std::uint8_t>({0x10, 0x80, 0xFF, 0x40}), BMM_TRUE_32, 0x10 / 255.f,
         0x80 / 255.f, 1, 0},
        {"BGRA8 by order", 0x00, kBgra, Bytes<std::uint8_t>({0xFF, 0x80, 0x10, 0x40}), BMM_TRUE_32,
         0x10 / 255.f, 0x80 / 255.f, 1, 0},
        {"RGBA8 flag 0x20", 0x20, 0xE4, Bytes<std::uint8_t>({0x10, 0x80, 0xFF, 0x40}), BMM_TRUE_32,
         0x10 / 255.f, 0x80 / 255.f, 1, 0},
        {"L8", 0x0C, 0xE4, Bytes<std::uint8_t>({0x80}), BMM_GRAY_8, 0x80 / 255.f, 0x80 / 255.f, 0x80 / 255.f,
         0},
        {"RGBA16", 0x10, kBgra, Bytes<std::uint16_t>({0x1234, 0x8000, 0xFFFF, 0}), BMM_TRUE_64,
         0x1234 / 65535.f, 0x8000 / 65535.f, 1, 0},
        {"L16", 0x1C, 0xE4, Bytes<std::uint16_t>({0xBEEF}), BMM_GRAY_16, 0xBEEF / 65535.f, 0xBEEF / 65535.f,
         0xBEEF / 65535.f, 0},
        {"RGBA32F", 0x40, 0xE4, Bytes<float>({0.25f, 2.5f, -1.0f, 1}), BMM_FLOAT_RGBA_32, 0.25f, 2.5f, -1.0f,
         0},
        {"BGRA32F by order", 0x40, kBgra, Bytes<float>({-1.0f, 2.5f, 0.25f, 1}), BMM_FLOAT_RGBA_32, 0.25f,
         2.5f, -1.0f, 0},
        {"L32F", 0x4C, 0xE4, Bytes<float>({0.5f}), BMM_FLOAT_GRAY_32, 0.5f, 0.5f, 0.5f, 0},
        {"RGBA16F", 0x50, 0xE4, Bytes<std::uint16_t>({halfQuarter, halfHalf, halfTwo, halfOne}), BMM_TRUE_16,
         0.25f, 0.5f, 1, 1 / 31.f},
        {"BGRA16F by order", 0x50, kBgra, Bytes<std::uint16_t>({halfNaN, halfHalf, halfQuarter, halfOne}),
         BMM_TRUE_16, 0.25f, 0.5f, 0, 1 / 31.f},
        {"L16F", 0x5C, 0xE4, Bytes<std::uint16_t>({halfHalf}), BMM_GRAY_16, 0.5f, 0.5f, 0.5f, 1 / 65535.f},
        {"L16F above one", 0x5C, 0xE4, Bytes<std::uint16_t>({halfTwo}), BMM_GRAY_16, 1, 1, 1, 0},
        {"L16F below zero", 0x5C, 0xE4, Bytes<std::uint16_t>({halfMinusOne}), BMM_GRAY_16, 0, 0, 0, 0},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Vorlane::GetBitmapStorageType(c.format), c.storageType);
        // 3 x 2 pixels, the case's pixel last, zeros before it.
        std::vector<unsigned char> pixels(c.pixel.size() * 5, 0);
        pixels.insert(pixels.end(), c.pixel.begin(), c.pixel.end());
        BitmapPtr bitmap = MakeBitmap(c.storageType, 3, 2);
        ASSERT_TRUE(Vorlane::CopyPixels(Texture(pixels, 3, 2, c.format, c.order), pixels.size(), *bitmap));
        BMM_Color_fl back[3];
        ASSERT_EQ(bitmap->GetPixels(0, 1, 3, back), 1);
        EXPECT_NEAR(back[2].r, c.r, c.tolerance + 1e-6);
        EXPECT_NEAR(back[2].g, c.g, c.tolerance + 1e-6);
        EXPECT_NEAR(back[2].b, c.b, c.tolerance + 1e-6);
        EXPECT_EQ(back[1].r, 0.0f);
        if (c.storageType == BMM_TRUE_32 || c.storageType == BMM_TRUE_64 ||
            c.storageType == BMM_FLOAT_RGBA_32) {
            EXPECT_EQ(back[2].a, 0.0f) << "alpha is not copied";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ThroughMemoryAndPutPixels, PixelCopyFormats, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "StorageMemory" : "PutPixels";
                         });

TEST(PixelCopy, SourcesOfAnotherLayoutThanTheStorageAreConverted)
{
    std::vector<unsigned char> grey = Bytes<std::uint8_t>({0xFF, 0x00});
    BitmapPtr deep = MakeBitmap(BMM_GRAY_16, 2, 1);
    ASSERT_TRUE(Vorlane::CopyPixels(Texture(grey, 2, 1, 0x0C), grey.size(), *deep));
    BMM_Color_64 back[2];
    deep->GetPixels(0, 0, 2, back);
    EXPECT_EQ(back[0].r, 0xFFFF) << "8 bits widened into 16";

    std::vector<unsigned char> colour = Bytes<std::uint8_t>({30, 60, 90, 255});
    BitmapPtr flat = MakeBitmap(BMM_GRAY_8, 1, 1);
    ASSERT_TRUE(Vorlane::CopyPixels(Texture(colour, 1, 1, 0x00), colour.size(), *flat));
    flat->GetPixels(0, 0, 1, back);
    EXPECT_EQ(back[0].r >> 8, 60) << "a colour into grey takes the mean";
}

TEST(PixelCopy, NeverReadsPastTheResultNorWritesPastTheBitmap)
{
    std::vector<unsigned char> pixels(4 * 4 * 4, 0x7F);
    BitmapPtr bitmap = MakeBitmap(BMM_TRUE_32, 4, 4);
    EXPECT_FALSE(Vorlane::CopyPixels(Texture(pixels, 4, 4, 0x00), pixels.size() - 1, *bitmap))
        << "short buffer";
    EXPECT_FALSE(Vorlane::CopyPixels(Texture(pixels, 8, 2, 0x00), pixels.size(), *bitmap)) << "another size";
    EXPECT_FALSE(Vorlane::CopyPixels(Texture(pixels, 4, 4, 0x08), pixels.size(), *bitmap))
        << "RGB8: not shown";
    VorlaneTexture noBuffer = Texture(pixels, 4, 4, 0x00);
    noBuffer.buffer = nullptr;
    EXPECT_FALSE(Vorlane::CopyPixels(noBuffer, pixels.size(), *bitmap));
    BMM_Color_64 c;
    bitmap->GetPixels(3, 3, 1, &c);
    EXPECT_EQ(c.r, 0) << "nothing written";
    EXPECT_EQ(Vorlane::GetBitmapStorageType(0x08), BMM_NO_TYPE);
}
} // namespace
