// Image inputs fed from host bitmaps.
#include "map_fixture.h"

#include <vorlane/framework/inputimage.h>
#include <vorlane/framework/inputinstance.h>

#include <hostsdk/Bitmap.h>

#include <cstring>

namespace {
class ImageInputTest : public MapTest
{
protected:
    static Bitmap* NewBitmap(int width, int height)
    {
        BitmapInfo info;
        info.SetType(BMM_TRUE_64);
        info.SetWidth(static_cast<WORD>(width));
        info.SetHeight(static_cast<WORD>(height));
        return TheManager->Create(&info);
    }
};

// Each 16-bit channel gives its high byte, row by row; the input's outputs are due again.
TEST_F(ImageInputTest, ABitmapBecomesTheImageOfTheInputBehindTheParameter)
{
    VorlaneTexMap* map = NewMap();
    SetPackagePath(map, SamplePath("metal_plates"));
    auto* input = dynamic_cast<Quendra::InputInstanceImage*>(map->GetInputByIdentifier("grime_mask"));
    ASSERT_NE(input, nullptr);
    const ParamID id = map->GetVorlaneInput().GetParamIdForInput(input);
    ASSERT_GE(id, 0);

    Bitmap* bitmap = NewBitmap(3, 2);
    ASSERT_NE(bitmap, nullptr);
    const BMM_Color_64 top[3] = {
        {0x12AB, 0x00FF, 0xFF00, 0xFFFF}, {0, 0, 0, 0}, {0x8000, 0x7FFF, 0x0100, 0x00FF}};
    const BMM_Color_64 bottom[3] = {{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0x0101, 0x0202, 0x0303, 0x0404}, {}};
    ASSERT_TRUE(bitmap->PutPixels(0, 0, 3, top));
    ASSERT_TRUE(bitmap->PutPixels(0, 1, 3, bottom));
    map->GetVorlaneInput().SetImageInputFromBitmap(bitmap, id);
    bitmap->DeleteThis();

    ASSERT_NE(input->getImage(), nullptr);
    Quendra::InputImage::ScopedAccess access(input->getImage());
    const VorlaneInputImage& texture = access.getTexture();
    EXPECT_EQ(texture.width, 3);
    EXPECT_EQ(texture.height, 2);
    const unsigned char expected[] = {0x12, 0x00, 0xFF, 0xFF, 0, 0, 0, 0, 0x80, 0x7F, 0x01, 0x00,
                                      0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 0,    0,    0,    0};
    ASSERT_EQ(access.getBufferSize(), sizeof expected);
    EXPECT_EQ(std::memcmp(texture.buffer, expected, sizeof expected), 0);
}

// Without storage the image is empty; an id with no input keeps the image without touching any input.
TEST_F(ImageInputTest, ANullBitmapClearsTheImageAndAnIdWithoutInputSetsNone)
{
    VorlaneTexMap* map = NewMap();
    SetPackagePath(map, SamplePath("metal_plates"));
    auto* input = dynamic_cast<Quendra::InputInstanceImage*>(map->GetInputByIdentifier("grime_mask"));
    ASSERT_NE(input, nullptr);
    const ParamID id = map->GetVorlaneInput().GetParamIdForInput(input);
    Bitmap* bitmap = NewBitmap(1, 1);
    map->GetVorlaneInput().SetImageInputFromBitmap(bitmap, id);
    EXPECT_NE(input->getImage(), nullptr);
    map->GetVorlaneInput().SetImageInputFromBitmap(nullptr, id);
    EXPECT_EQ(input->getImage(), nullptr);

    map->GetVorlaneInput().SetImageInputFromBitmap(bitmap, 999);
    EXPECT_EQ(input->getImage(), nullptr);
    bitmap->DeleteThis();
}
} // namespace
