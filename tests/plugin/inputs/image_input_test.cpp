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

namespace {
// A texture map plugged into an image parameter is rendered at the graph's output size into the input's
// image: here another map, showing its base colour.
TEST_F(ImageInputTest, ATextureMapPluggedIntoTheParameterIsRenderedIntoTheImage)
{
    VorlaneTexMap* source = NewMap(L"source");
    SetPackagePath(source, SamplePath("brick_wall"));
    VorlaneTexMap* map = NewMap();
    SetPackagePath(map, SamplePath("metal_plates"));
    Settle();
    auto* input = dynamic_cast<Quendra::InputInstanceImage*>(map->GetInputByIdentifier("grime_mask"));
    ASSERT_NE(input, nullptr);
    const ParamID id = map->GetVorlaneInput().GetParamIdForInput(input);
    IParamBlock2* block = map->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId);
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->SetValue(id, 0, static_cast<Texmap*>(source)));

    ASSERT_NE(input->getImage(), nullptr);
    {
        // The access holds the image's lock, which the render of the map's new image waits for.
        Quendra::InputImage::ScopedAccess access(input->getImage());
        int width = 0, height = 0;
        map->GetImageInputSize(width, height);
        EXPECT_EQ(access.getTexture().width, width);
        EXPECT_EQ(access.getTexture().height, height);
        // Bricks are not black.
        const auto* pixels = static_cast<const unsigned char*>(access.getTexture().buffer);
        EXPECT_GT(pixels[0] + pixels[1] + pixels[2], 0);
    }
    Settle();
}
} // namespace
