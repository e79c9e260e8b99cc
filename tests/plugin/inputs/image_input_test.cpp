// Image inputs fed from host bitmaps.
#include "map_fixture.h"

#include <vorlane/framework/inputimage.h>
#include <vorlane/framework/inputinstance.h>

#include <hostsdk/Bitmap.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/MaxException.h>

#include <cstring>
#include <functional>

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

namespace {
// Maps on the samples whose first graph has the image input grime_mask: a map is plugged into another
// through that parameter, as `set a 2.grime_mask b` does.
class PluggedMapTest : public ImageInputTest
{
protected:
    VorlaneTexMap* Plates(const std::wstring& name)
    {
        VorlaneTexMap* map = NewMap(name);
        SetPackagePath(map, SamplePath("metal_plates"));
        return map;
    }
    static ParamID GrimeMask(VorlaneTexMap* map)
    {
        return map->GetVorlaneInput().GetParamIdForInput(map->GetInputByIdentifier("grime_mask"));
    }
    static IParamBlock2* Block(VorlaneTexMap* map)
    {
        return map->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId);
    }
    static void Plug(VorlaneTexMap* into, Texmap* map)
    {
        EXPECT_TRUE(Block(into)->SetValue(GrimeMask(into), 0, map));
    }
    static const std::shared_ptr<Quendra::InputImage>& Image(VorlaneTexMap* map)
    {
        return dynamic_cast<Quendra::InputInstanceImage*>(map->GetInputByIdentifier("grime_mask"))
            ->getImage();
    }
};

// Set back to none, the input renders as one that never had a map.
TEST_F(PluggedMapTest, AnInputSetBackToNoneRendersAsOneNeverPlugged)
{
    VorlaneTexMap* never = Plates(L"never");
    VorlaneTexMap* map = Plates(L"map");
    VorlaneTexMap* source = NewMap(L"source");
    SetPackagePath(source, SamplePath("brick_wall"));
    Settle();
    Plug(map, source);
    Settle();
    ASSERT_NE(Image(map), nullptr);
    ASSERT_TRUE(OutputPixels(map) != OutputPixels(never)) << "the plugged map shows in the pixels";

    Plug(map, nullptr);
    EXPECT_EQ(Image(map), nullptr);
    EXPECT_TRUE(map->GetImageInputMaps().empty());
    Settle();
    EXPECT_TRUE(OutputPixels(map) == OutputPixels(never));
}

// Whatever changes the plugged map's pixels makes the input's image again: the map then shows what a map
// plugged with the changed one shows, as a reopened scene does. The plugged map's package is a copy, which a
// reload finds changed.
TEST_F(PluggedMapTest, AnInputFollowsThePixelsOfThePluggedMap)
{
    struct Row
    {
        const char* name;
        std::function<void(VorlaneTexMap* source, VorlaneTexMap* feedingSource)> change;
    };
    const std::string copy = mHost.File("source.vrlar");
    const Row rows[] = {
        {"an edit", [](VorlaneTexMap* source, VorlaneTexMap*) { SetSeed(source, 5); }},
        {"an edit of the map plugged into it",
         [](VorlaneTexMap*, VorlaneTexMap* feeding) { SetSeed(feeding, 7); }},
        {"a reload of another package",
         [&](VorlaneTexMap* source, VorlaneTexMap*) {
             WriteFile(copy, ReadFile(SamplePath("wood_planks")));
             EXPECT_TRUE(source->ReloadPackage());
         }},
        {"its output size",
         [](VorlaneTexMap* source, VorlaneTexMap*) { source->GetVorlaneInput().SetOutputSize(64, 64); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VorlaneTexMap* feeding = NewMap(L"feeding");
        SetPackagePath(feeding, SamplePath("brick_wall"));
        WriteFile(copy, ReadFile(SamplePath("metal_plates")));
        VorlaneTexMap* source = NewMap(L"source");
        SetPackagePath(source, copy);
        SetSeed(source, 3);
        VorlaneTexMap* map = Plates(L"map");
        Settle();
        Plug(source, feeding);
        Plug(map, source);
        Settle();
        const auto before = OutputPixels(map);

        row.change(source, feeding);
        Settle();
        VorlaneTexMap* fresh = Plates(L"fresh");
        Plug(fresh, source);
        Settle();
        EXPECT_TRUE(OutputPixels(map) != before);
        EXPECT_TRUE(OutputPixels(map) == OutputPixels(fresh));
        for (const wchar_t* name : {L"fresh", L"map", L"source", L"feeding"})
            DeleteMap(name);
    }
    Settle();
}

// A clone plugs the copy of the plugged map that the cloning made, shows the map's pixels and renders with
// its plug as the map does.
TEST_F(PluggedMapTest, AClonePlugsTheCopyOfThePluggedMap)
{
    VorlaneTexMap* source = NewMap(L"source");
    SetPackagePath(source, SamplePath("brick_wall"));
    VorlaneTexMap* map = Plates(L"map");
    Settle();
    Plug(map, source);
    Settle();

    auto* clone = static_cast<VorlaneTexMap*>(CloneRefHierarchy(map));
    ASSERT_NE(clone, nullptr);
    ASSERT_TRUE(mScene.Add(L"clone", clone));
    auto* sourceCopy = dynamic_cast<VorlaneTexMap*>(Block(clone)->GetTexmap(GrimeMask(clone)));
    ASSERT_NE(sourceCopy, nullptr);
    EXPECT_NE(sourceCopy, source);
    EXPECT_EQ(Image(clone), Image(map)) << "the image of the same pixels";
    EXPECT_TRUE(OutputPixels(clone) == OutputPixels(map));
    // Renders of the same values give the same pixels.
    SetSeed(map, 9);
    SetSeed(clone, 9);
    Settle();
    EXPECT_TRUE(OutputPixels(clone) == OutputPixels(map));
}

// A map whose pixels reach this one is refused, through the block (the script's error) and through a
// sub-texture slot (nothing happens): the parameter and the image keep what they had.
TEST_F(PluggedMapTest, APlugThatWouldMakeALoopIsRefused)
{
    VorlaneTexMap* map = Plates(L"map");
    VorlaneTexMap* fed = Plates(L"fed");
    VorlaneTexMap* other = NewMap(L"other");
    SetPackagePath(other, SamplePath("wood_planks"));
    Settle();
    Plug(fed, map);
    Plug(map, other);
    Settle();
    ASSERT_FALSE(map->GetVorlaneOutputs().empty());
    ASSERT_FALSE(fed->GetVorlaneOutputs().empty());
    const std::shared_ptr<Quendra::InputImage> image = Image(map);
    ASSERT_NE(image, nullptr);
    const std::pair<const char*, Texmap*> loops[] = {
        {"itself", map},
        {"its own output", map->GetVorlaneOutputs()[0]},
        {"a map it feeds", fed},
        {"an output of a map it feeds", fed->GetVorlaneOutputs()[0]},
    };
    for (const auto& [name, loop] : loops) {
        SCOPED_TRACE(name);
        EXPECT_THROW(Block(map)->SetValue(GrimeMask(map), 0, loop), MAXException);
        map->SetSubTexmap(0, loop);
        EXPECT_EQ(Block(map)->GetTexmap(GrimeMask(map)), other);
        EXPECT_EQ(map->GetSubTexmap(0), other);
        EXPECT_EQ(Image(map), image);
    }
    // The map it feeds may take another map.
    Plug(fed, other);
    Settle();
}
} // namespace
