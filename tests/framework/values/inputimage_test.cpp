/*
 * Tests for InputImage, which builds images from texture descriptions. When pixels are given,
 * createFromTexture copies them into 16-byte-aligned storage, sized by the format's rule or by the
 * caller's size, and keeps only the top mip level. It refuses sizes it cannot hold. wrapTexture
 * instead keeps the caller's pointer. The token's record exposes the stored fields, and
 * ScopedAccess reports the buffer size and re-arms the flag that takeUpdated reports once. Two
 * counting allocators check that no allocation outlives its image and that alignment does not
 * depend on the allocator.
 */
#include "countingcallbacks.h"

#include <vorlane/framework/inputimage.h>
#include <vorlane/framework/pixelformat.h>
#include <vorlane/framework/values/inputimagetoken.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

using namespace Quendra;

namespace {

// Builds a single-level texture description whose buffer stays null unless one is given; every
// test shares the same channelOrder value.
VorlaneTexture texture(std::uint16_t width, std::uint16_t height, std::uint8_t format, void* buffer = nullptr)
{
    VorlaneTexture result{};
    result.buffer = buffer;
    result.width = width;
    result.height = height;
    result.format = format;
    result.channelOrder = 0xE4;
    result.mipmaps = 1;
    return result;
}

// Reads the stored size through a short-lived ScopedAccess; as the update test shows, ending such
// an access makes the next takeUpdated report true.
std::size_t bufferSize(const InputImage::SPtr& image)
{
    return InputImage::ScopedAccess(image).getBufferSize();
}

// Hands out storage that is 8 but never 16-byte aligned.
class MisalignedCallbacks : public QuendraTest::CountingCallbacks
{
public:
    // Over-allocates by 16 and shifts the result by 8, so a 16-byte-aligned base address reaches
    // the caller 8 past a multiple of 16; the 16 extra bytes cover the shift. A failed base
    // allocation stays null.
    void* allocateMemory(std::size_t bytes, std::size_t alignment) override
    {
        auto* base = static_cast<char*>(CountingCallbacks::allocateMemory(bytes + 16, alignment));
        return base ? base + 8 : nullptr;
    }
    // Undoes the 8-byte shift so the base class frees exactly the pointer it handed out; null
    // passes through as null.
    void freeMemory(void* pointer) override
    {
        CountingCallbacks::freeMemory(pointer ? static_cast<char*>(pointer) - 8 : nullptr);
    }
};

} // namespace

TEST(InputImage, CopiesTheCallersPixelsIntoAlignedStorage)
{
    // 2x2 pixels of 4 bytes each is 16 bytes; iota fills them with 1..16 so a copy can be told
    // apart from zeroed storage.
    std::vector<std::uint8_t> pixels(2 * 2 * 4);
    std::iota(pixels.begin(), pixels.end(), std::uint8_t(1));
    auto image =
        InputImage::createFromTexture(texture(2, 2, PixelFormat_RGBA8, pixels.data()), pixels.size());
    ASSERT_NE(image, nullptr);
    const VorlaneInputImage& record = image->getToken()->getRecord();
    // The record must point at a private copy, not at the caller's vector.
    EXPECT_NE(record.buffer, pixels.data());
    EXPECT_EQ(std::vector<std::uint8_t>(static_cast<std::uint8_t*>(record.buffer),
                                        static_cast<std::uint8_t*>(record.buffer) + pixels.size()),
              pixels);
    // Both width fields, the height, the format, the channel order and the mip count are carried
    // into the record.
    EXPECT_EQ(record.width16, 2);
    EXPECT_EQ(record.width, 2u);
    EXPECT_EQ(record.height, 2u);
    EXPECT_EQ(record.format2, PixelFormat_RGBA8);
    EXPECT_EQ(record.channelOrder, 0xE4);
    EXPECT_EQ(record.mipmaps2, 1);
    EXPECT_EQ(bufferSize(image), pixels.size());
    // The record's address maps back to the very token it belongs to.
    EXPECT_EQ(Details::InputImageToken::fromRecord(&record), image->getToken());
}

TEST(InputImage, KeepsTheTopLevelAloneAndSaysSo)
{
    VorlaneTexture chain = texture(4, 4, PixelFormat_RGBA8);
    chain.mipmaps = 3; // 4x4, 2x2, 1x1
    // Three levels of 4-byte pixels take (16 + 4 + 1) * 4 = 84 bytes, which the size argument
    // covers.
    std::vector<std::uint8_t> pixels((16 + 4 + 1) * 4);
    chain.buffer = pixels.data();
    auto image = InputImage::createFromTexture(chain, pixels.size());
    ASSERT_NE(image, nullptr);
    const VorlaneInputImage& record = image->getToken()->getRecord();
    // Only the top level is kept: 16 pixels * 4 bytes = 64 bytes, and both mip counts in the
    // record drop to 1.
    EXPECT_EQ(bufferSize(image), 16u * 4);
    EXPECT_EQ(record.mipmaps, 1);
    EXPECT_EQ(record.mipmaps2, 1);
}

TEST(InputImage, SizesComeFromTheFormatOrFromTheCaller)
{
    // For this format the stored size comes from the format's own rule, not from the 999 the
    // caller passed.
    auto compressed = InputImage::createFromTexture(texture(5, 3, 1), 999);
    ASSERT_NE(compressed, nullptr);
    EXPECT_EQ(bufferSize(compressed), 16u);

    // For a format with no size rule the caller's size is used as given, and a zero size leaves
    // nothing to size the storage with, so creation fails.
    auto noRule = InputImage::createFromTexture(texture(5, 3, 3), 40);
    ASSERT_NE(noRule, nullptr);
    EXPECT_EQ(bufferSize(noRule), 40u);
    EXPECT_EQ(InputImage::createFromTexture(texture(5, 3, 3), 0), nullptr);
}

TEST(InputImage, RefusesWhatItCannotHoldSafely)
{
    std::vector<std::uint8_t> pixels(16);
    // No size: the image would point at the caller's pixels.
    EXPECT_EQ(InputImage::createFromTexture(texture(2, 2, 3, pixels.data()), 0), nullptr);
    // The caller's buffer holds less than the format needs.
    EXPECT_EQ(InputImage::createFromTexture(texture(4, 4, PixelFormat_RGBA8, pixels.data()), pixels.size()),
              nullptr);
    // A level the engine's record cannot address is refused before any allocation.
    QuendraTest::CountingCallbacks counting;
    // The largest 16-bit dimensions with no pixels and no size must be refused, and the counter
    // created above must still read zero.
    EXPECT_EQ(InputImage::createFromTexture(texture(65535, 65535, PixelFormat_RGBA32F), 0), nullptr);
    EXPECT_EQ(counting.live(), 0);
}

TEST(InputImage, BufferIsSixteenByteAlignedWhateverTheAllocatorReturns)
{
    // Installed for this test only; the inner block destroys the image before live() is read, so a
    // leak or a mismatched free shows as a nonzero count.
    MisalignedCallbacks misaligned;
    {
        auto image = InputImage::createFromTexture(texture(3, 3, PixelFormat_L8), 0);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image->getToken()->getRecord().buffer) % 16, 0u);
        // Fixing the alignment must not change the reported size of 9 bytes.
        EXPECT_EQ(bufferSize(image), 9u);
    }
    EXPECT_EQ(misaligned.live(), 0);
}

TEST(InputImage, ReportsAnUpdateOnceUntilTheNextScopedAccess)
{
    auto image = InputImage::createFromTexture(texture(1, 1, PixelFormat_RGBA8), 0);
    // A fresh image counts as updated exactly once.
    EXPECT_TRUE(image->takeUpdated());
    EXPECT_FALSE(image->takeUpdated());
    {
        // Writing through a ScopedAccess re-arms the update flag when the access ends.
        InputImage::ScopedAccess access(image);
        static_cast<std::uint8_t*>(access.getTexture().buffer)[0] = 9;
    }
    EXPECT_TRUE(image->takeUpdated());
    EXPECT_FALSE(image->takeUpdated());
}

TEST(InputImage, WrappedRecordsPointAtTheCallersPixels)
{
    std::uint8_t pixels[4] = {};
    VorlaneInputImage record{};
    record.buffer = pixels;
    record.width16 = record.height16 = 1;
    record.width = record.height = 1;
    auto image = InputImage::wrapTexture(record);
    ASSERT_NE(image, nullptr);
    // A wrapped record keeps the caller's pointer, has no blend view and reports zero owned bytes.
    EXPECT_EQ(image->getToken()->getRecord().buffer, pixels);
    EXPECT_EQ(image->getToken()->asBlend(), nullptr);
    EXPECT_EQ(bufferSize(image), 0u);
}
