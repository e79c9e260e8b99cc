// The copy of render results into host bitmaps, for every format the outputs show, through the storage's
// memory and through PutPixels alike.
#include "outputs/PixelCopy.h"
#include "outputs/PixelLoops.h"

#include "host_bitmaps.h"

#include <hostcore/Bitmaps.h>
#include <hostsdk/Bitmap.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {
// Copies the values' object representation into a byte vector in the machine's own byte order, so
// that a case can spell one pixel of any channel type; for example, Bytes<float>({0.5f}) gives
// four bytes.
template <class T> std::vector<unsigned char> Bytes(std::initializer_list<T> values)
{
    std::vector<unsigned char> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

// Points the texture at the vector's storage without copying it, so the vector must outlive the
// texture and must not grow while the texture is in use. Width and height are narrowed to 16 bits,
// and format and order to 8 bits.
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

// One row of the format table: a single source pixel, the storage type its format must map to, and
// the colour that GetPixels must give back for it.
struct FormatCase
{
    const char* name;
    int format;
    int order;
    std::vector<unsigned char> pixel; // one source pixel
    // The value that GetBitmapStorageType must return for the format; it is checked before any
    // copy is made.
    int storageType;
    float r, g, b; // what the bitmap reads back
    // The allowed error for each channel, to which 1e-6 is added. It is zero for formats that are
    // copied exactly, 1/31 where the storage keeps 5 bits, and 1/65535 for a half float rounded
    // into 16 bits.
    float tolerance;
};

// Red at offset 2 and blue at offset 0: the channel order byte 0b11'00'01'10.
constexpr int kBgra = 0xC6;

// The bool parameter chooses whether the host exposes the bitmap's memory to the copy. TearDown
// turns exposure back on, so the tests that follow begin from the exposed state.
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
    // For the "by order" cases the bytes are reversed and kBgra reads red from offset 2, so the
    // same colour results. In "BGRA16F by order" the NaN sits at offset 0, which is blue, and must
    // come back as 0. The 32-bit float storage keeps 2.5 and -1 as they are. The L16F cases clamp
    // into [0, 1]: two gives 1 and minus one gives 0.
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
        // Checking the format's mapping first lets a wrong storage type end this case before the
        // copy is judged.
        ASSERT_EQ(Vorlane::GetBitmapStorageType(c.format), c.storageType);
        // 3 x 2 pixels, the case's pixel last, zeros before it.
        std::vector<unsigned char> pixels(c.pixel.size() * 5, 0);
        // Six pixels in all, so the case's pixel lands at column 2 of row 1, the last pixel of the
        // bitmap.
        pixels.insert(pixels.end(), c.pixel.begin(), c.pixel.end());
        BitmapPtr bitmap = MakeBitmap(c.storageType, 3, 2);
        ASSERT_TRUE(Vorlane::CopyPixels(Texture(pixels, 3, 2, c.format, c.order), pixels.size(), *bitmap));
        BMM_Color_fl back[3];
        // Reads all of row 1. back[2] is the case's pixel and back[1] is a zero pixel that must
        // stay zero, which catches a copy written one pixel off.
        ASSERT_EQ(bitmap->GetPixels(0, 1, 3, back), 1);
        EXPECT_NEAR(back[2].r, c.r, c.tolerance + 1e-6);
        EXPECT_NEAR(back[2].g, c.g, c.tolerance + 1e-6);
        EXPECT_NEAR(back[2].b, c.b, c.tolerance + 1e-6);
        EXPECT_EQ(back[1].r, 0.0f);
        // Every source alpha in the table is non-zero (0x40, 0 or 1), yet these three storages
        // must read back an alpha of 0.
        if (c.storageType == BMM_TRUE_32 || c.storageType == BMM_TRUE_64 ||
            c.storageType == BMM_FLOAT_RGBA_32) {
            EXPECT_EQ(back[2].a, 0.0f) << "alpha is not copied";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ThroughMemoryAndPutPixels, PixelCopyFormats, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names each instance after its parameter: true exposes the storage
                             // memory, false makes the copy go through PutPixels.
                             return info.param ? "StorageMemory" : "PutPixels";
                         });

TEST(PixelCopy, SourcesOfAnotherLayoutThanTheStorageAreConverted)
{
    std::vector<unsigned char> grey = Bytes<std::uint8_t>({0xFF, 0x00});
    BitmapPtr deep = MakeBitmap(BMM_GRAY_16, 2, 1);
    // The 0xFF grey pixel must become 0xFF00, a shift by 8, and not 0xFFFF.
    ASSERT_TRUE(Vorlane::CopyPixels(Texture(grey, 2, 1, 0x0C), grey.size(), *deep));
    BMM_Color_64 back[2];
    deep->GetPixels(0, 0, 2, back);
    EXPECT_EQ(back[0].r, 0xFF00) << "8 bits shifted into 16";

    std::vector<unsigned char> colour = Bytes<std::uint8_t>({30, 60, 90, 255});
    BitmapPtr flat = MakeBitmap(BMM_GRAY_8, 1, 1);
    ASSERT_TRUE(Vorlane::CopyPixels(Texture(colour, 1, 1, 0x00), colour.size(), *flat));
    flat->GetPixels(0, 0, 1, back);
    // The mean is (30 + 60 + 90) / 3 = 60; alpha is left out of it. The 8-bit grey is read back
    // through a 16-bit channel, so the top byte is compared.
    EXPECT_EQ(back[0].r >> 8, 60) << "a colour into grey takes the mean";
}

TEST(PixelCopy, NeverReadsPastTheResultNorWritesPastTheBitmap)
{
    // A 4 x 4 RGBA8 result needs 64 bytes, each set to 0x7F so that any write would show.
    std::vector<unsigned char> pixels(4 * 4 * 4, 0x7F);
    BitmapPtr bitmap = MakeBitmap(BMM_TRUE_32, 4, 4);
    EXPECT_FALSE(Vorlane::CopyPixels(Texture(pixels, 4, 4, 0x00), pixels.size() - 1, *bitmap))
        << "short buffer";
    // 8 x 2 has the same 16 pixels as the bitmap, but a size that differs from the bitmap's is
    // still refused.
    EXPECT_FALSE(Vorlane::CopyPixels(Texture(pixels, 8, 2, 0x00), pixels.size(), *bitmap)) << "another size";
    EXPECT_FALSE(Vorlane::CopyPixels(Texture(pixels, 4, 4, 0x08), pixels.size(), *bitmap))
        << "RGB8: not shown";
    VorlaneTexture noBuffer = Texture(pixels, 4, 4, 0x00);
    noBuffer.buffer = nullptr;
    EXPECT_FALSE(Vorlane::CopyPixels(noBuffer, pixels.size(), *bitmap));
    BMM_Color_64 c;
    bitmap->GetPixels(3, 3, 1, &c);
    // The source bytes are 0x7F and the bitmap starts at zero, so a zero at the last pixel shows
    // that none of the refused calls wrote to it.
    EXPECT_EQ(c.r, 0) << "nothing written";
    EXPECT_EQ(Vorlane::GetBitmapStorageType(0x08), BMM_NO_TYPE);
}

// The storage's pixel memory after a copy, whichever way the copy went.
std::vector<unsigned char> StorageBytes(Bitmap& bitmap, std::size_t bytes)
{
    // Exposes the memory whatever the copy used and leaves it exposed, so later code in the same
    // test sees exposure turned on.
    HostCore::SetBitmapMemoryExposed(true);
    const auto* memory = static_cast<const unsigned char*>(bitmap.Storage()->GetStoragePtr(nullptr));
    return std::vector<unsigned char>(memory, memory + bytes);
}

// A half float's value, decoded by its definition.
float HalfValue(std::uint16_t half)
{
    // The exponent has 5 bits and the mantissa 10. A subnormal is mantissa x 2^-24 and a normal is
    // (mantissa + 1024) x 2^(exponent - 25). For 0x3C00, exponent 15 and mantissa 0 give 1024 x
    // 2^-10 = 1.
    const int exponent = (half >> 10) & 0x1F, mantissa = half & 0x3FF;
    const float sign = (half & 0x8000) ? -1.0f : 1.0f;
    if (exponent == 0x1F)
        return mantissa ? std::numeric_limits<float>::quiet_NaN()
                        : sign * std::numeric_limits<float>::infinity();
    if (exponent == 0)
        return sign * std::ldexp(static_cast<float>(mantissa), -24);
    return sign * std::ldexp(static_cast<float>(mantissa + 1024), exponent - 25);
}

// The 16-bit channel of a float in an integer storage: clamped, scaled, rounded half up.
std::uint16_t WordOf(float f)
{
    // The negated test also sends NaN to zero, as well as zero and every negative value.
    if (!(f > 0.0f))
        return 0;
    // For 0.5: 0.5 x 65535 + 0.5 = 32768, which is 0x8000. Anything at 1 or above gives 65535.
    return static_cast<std::uint16_t>((f < 1.0f ? f : 1.0f) * 65535.0f + 0.5f);
}

// Every 16-bit pattern in ascending order, two bytes each in native order: 131072 bytes, one half
// per pattern.
std::vector<unsigned char> EveryHalf()
{
    std::vector<unsigned char> halves(65536 * 2);
    for (std::uint32_t h = 0; h < 65536; ++h) {
        const std::uint16_t half = static_cast<std::uint16_t>(h);
        std::memcpy(&halves[2 * h], &half, 2);
    }
    return halves;
}

// Every half float, through the storage's memory and through PutPixels, gives the same 16-bit grey.
TEST(PixelCopyBytes, EveryHalfFloatGivesItsRoundedWordInA16BitGreyStorage)
{
    // 256 x 256 = 65536 grey pixels, so each half is copied exactly once.
    std::vector<unsigned char> halves = EveryHalf();
    std::vector<unsigned char> expected(halves.size());
    for (std::uint32_t h = 0; h < 65536; ++h) {
        // The expected word is built from the half's definition and not from the code under test.
        const std::uint16_t word = WordOf(HalfValue(static_cast<std::uint16_t>(h)));
        std::memcpy(&expected[2 * h], &word, 2);
    }
    for (bool exposed : {true, false}) {
        SCOPED_TRACE(exposed ? "memory" : "PutPixels");
        HostCore::SetBitmapMemoryExposed(exposed);
        BitmapPtr bitmap = MakeBitmap(BMM_GRAY_16, 256, 256);
        ASSERT_TRUE(Vorlane::CopyPixels(Texture(halves, 256, 256, 0x5C), halves.size(), *bitmap));
        EXPECT_EQ(StorageBytes(*bitmap, halves.size()), expected);
    }
    // The loops alone, on lengths that end inside a vector's width.
    for (std::size_t values : {65536u, 65535u, 7u, 1u}) {
        std::vector<unsigned char> plain(2 * values), chosen(2 * values);
        // The Plain loop and the loop chosen at run time must agree with each other and with the
        // head of the expected words.
        Vorlane::PixelLoops::Plain::WordsFromHalves(halves.data(), plain.data(), values);
        Vorlane::PixelLoops::WordsFromHalves(halves.data(), chosen.data(), values);
        const std::vector<unsigned char> head(expected.begin(),
                                              expected.begin() + 2 * std::ptrdiff_t(values));
        EXPECT_EQ(plain, head) << values;
        EXPECT_EQ(chosen, head) << values;
    }
}

struct OrderCase
{
    const char* name;
    int order; // the channel order byte
    int r, g, b;
};
const OrderCase kOrders[] = {{"RGBA", 0xE4, 0, 1, 2},
                             {"BGRA", 0xC6, 2, 1, 0},
                             {"ARGB", 0x39, 1, 2, 3},
                             {"alpha thrice", 0x3F, 3, 3, 3}};

// Half-float RGBA into the 5-5-5 storage: every half in every channel, both ways, and the loops alone.
TEST(PixelCopyBytes, HalfFloatRgbaGivesTheTopFiveBitsOfEachChannelIn555)
{
    const std::vector<unsigned char> halves = EveryHalf(); // 16384 pixels of 4 halves
    for (const OrderCase& o : kOrders) {
        SCOPED_TRACE(o.name);
        // Two bytes for each 5-5-5 pixel: 131072 / 4 = 32768 bytes for 16384 pixels.
        std::vector<unsigned char> expected(halves.size() / 4);
        for (std::size_t p = 0; p < expected.size() / 2; ++p) {
            auto top = [&](int channel) {
                std::uint16_t half;
                std::memcpy(&half, &halves[8 * p + 2 * std::size_t(channel)], 2);
                // The top five bits of the rounded 16-bit word; 1.0 gives 65535 >> 11 = 31.
                return unsigned(WordOf(HalfValue(half)) >> 11);
            };
            // Red goes in bits 10 to 14, green in 5 to 9 and blue in 0 to 4, with bit 15 left
            // clear. Each channel is picked by the order's offset, so "alpha thrice" fills all
            // three from offset 3.
            const std::uint16_t packed =
                static_cast<std::uint16_t>(top(o.r) << 10 | top(o.g) << 5 | top(o.b));
            std::memcpy(&expected[2 * p], &packed, 2);
        }
        for (bool exposed : {true, false}) {
            SCOPED_TRACE(exposed ? "memory" : "PutPixels");
            HostCore::SetBitmapMemoryExposed(exposed);
            BitmapPtr bitmap = MakeBitmap(BMM_TRUE_16, 128, 128);
            // Texture needs a non-const vector, and halves is const, so each pass copies it.
            std::vector<unsigned char> source = halves;
            ASSERT_TRUE(
                Vorlane::CopyPixels(Texture(source, 128, 128, 0x50, o.order), source.size(), *bitmap));
            EXPECT_EQ(StorageBytes(*bitmap, expected.size()), expected);
        }
        // 16383 and 3 leave a tail shorter than a full step of the loop.
        for (std::size_t pixels : {16384u, 16383u, 3u}) {
            std::vector<unsigned char> plain(2 * pixels), chosen(2 * pixels);
            Vorlane::PixelLoops::Plain::Rgb555FromHalves(halves.data(), plain.data(), pixels, o.r, o.g, o.b);
            Vorlane::PixelLoops::Rgb555FromHalves(halves.data(), chosen.data(), pixels, o.r, o.g, o.b);
            const std::vector<unsigned char> head(expected.begin(),
                                                  expected.begin() + 2 * std::ptrdiff_t(pixels));
            EXPECT_EQ(plain, head) << pixels;
            EXPECT_EQ(chosen, head) << pixels;
        }
    }
}

// 8-bit RGBA into the 24-bit storage, rows of every length around the shuffle's 4-pixel steps, so that the
// last pixels and the bytes after them are held too.
TEST(PixelCopyBytes, Rgba8GivesRedGreenBlueByTheChannelOrderIn24Bit)
{
    for (const OrderCase& o : kOrders) {
        SCOPED_TRACE(o.name);
        for (int width = 1; width <= 11; ++width) {
            SCOPED_TRACE(width);
            // Three rows of width pixels, four bytes per pixel.
            std::vector<unsigned char> source(std::size_t(width) * 3 * 4);
            for (std::size_t i = 0; i < source.size(); ++i)
                source[i] = static_cast<unsigned char>(i * 37 + 11);
            std::vector<unsigned char> expected;
            for (std::size_t p = 0; p < source.size() / 4; ++p)
                for (int channel : {o.r, o.g, o.b})
                    expected.push_back(source[4 * p + std::size_t(channel)]);
            // A BMM_TRUE_32 bitmap whose memory is compared as packed three-byte pixels, in the
            // order that kOrders selects.
            BitmapPtr bitmap = MakeBitmap(BMM_TRUE_32, width, 3);
            ASSERT_TRUE(
                Vorlane::CopyPixels(Texture(source, width, 3, 0x00, o.order), source.size(), *bitmap));
            EXPECT_EQ(StorageBytes(*bitmap, expected.size()), expected);
            // 16 guard bytes of 0xAB after the output must come through unchanged.
            std::vector<unsigned char> plain(expected.size() + 16, 0xAB);
            Vorlane::PixelLoops::Plain::RgbFromRgba8(source.data(), plain.data(), source.size() / 4, o.r, o.g,
                                                     o.b);
            std::vector<unsigned char> chosen(expected.size() + 16, 0xAB);
            Vorlane::PixelLoops::RgbFromRgba8(source.data(), chosen.data(), source.size() / 4, o.r, o.g, o.b);
            // The guard bytes are appended to the expected bytes, so the comparison also covers
            // everything after the last pixel.
            expected.resize(expected.size() + 16, 0xAB);
            EXPECT_EQ(plain, expected);
            EXPECT_EQ(chosen, expected) << "nothing written after the last pixel";
        }
    }
}

// 8-bit components reach 16-bit storages shifted left by 8, the host's convention, through PutPixels and
// through the storage's memory alike.
TEST(PixelCopyBytes, EightBitComponentsAreShiftedLeftBy8IntoSixteenBitStorages)
{
    struct Case
    {
        const char* name;
        int format;
        int storageType;
    };
    for (const Case& c :
         {Case{"L8 into grey 16", 0x0C, BMM_GRAY_16}, Case{"RGBA8 into RGB 48", 0x00, BMM_TRUE_64}}) {
        for (bool exposed : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (exposed ? " through memory" : " through PutPixels"));
            HostCore::SetBitmapMemoryExposed(exposed);
            std::vector<unsigned char> pixels = Bytes<std::uint8_t>({0x10, 0xFF, 0x00, 0x80});
            // L8 takes the four bytes as four grey pixels; RGBA8 takes them as one pixel.
            const int width = c.format == 0x0C ? 4 : 1;
            BitmapPtr bitmap = MakeBitmap(c.storageType, width, 1);
            ASSERT_TRUE(Vorlane::CopyPixels(Texture(pixels, width, 1, c.format), pixels.size(), *bitmap));
            // Both passes read back with the memory exposed, so only the copy's path differs
            // between them.
            HostCore::SetBitmapMemoryExposed(true);
            BMM_Color_64 back[4];
            ASSERT_EQ(bitmap->GetPixels(0, 0, width, back), 1);
            EXPECT_EQ(back[0].r, 0x1000);
            // In grey storage green repeats red. For RGBA8 the green source 0xFF must give 0xFF00.
            EXPECT_EQ(back[0].g, c.format == 0x0C ? 0x1000 : 0xFF00);
            if (c.format == 0x0C) {
                EXPECT_EQ(back[1].r, 0xFF00);
                EXPECT_EQ(back[3].r, 0x8000);
            } else {
                // The blue source 0x00 stays 0 after the shift.
                EXPECT_EQ(back[0].b, 0x0000);
            }
        }
    }
}
} // namespace
