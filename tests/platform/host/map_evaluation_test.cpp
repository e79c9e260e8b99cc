/*
 * Checks how maps are evaluated at a shading point. The default UV generator applies tiling and
 * offset and picks filtered or plain sampling, and the default texture output scales, offsets,
 * inverts and levels colour. The ShadeContext caches values per map and kind until the point
 * changes, and RenderBitmap and GetVPDisplayDIB sample a map at pixel centres. GradientMap's
 * colour is its coordinates, so each expected pixel value follows from the pixel's position.
 */
#include "test_objects.h"

#include <hostcore/Viewport.h>
#include <hostsdk/Bitmap.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/ShadeContext.h>
#include <hostsdk/TexHandle.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {
// A map whose colour is its mapping coordinates: red = u, green = v.
class GradientMap : public TestMap
{
public:
    AColor EvalColor(ShadeContext& sc) override
    {
        ++evaluations;
        const Point3 uvw = sc.UVW();
        return AColor(uvw.x, uvw.y, 0.0f, 1.0f);
    }
    int evaluations = 0;
};

// A sampler that records where it was asked and answers (u, v, filtered?, 1).
class RecordingSampler : public MapSampler
{
public:
    AColor Sample(ShadeContext&, float u, float v) override
    {
        asked.push_back({u, v, 0, 0});
        return AColor(u, v, 0, 1);
    }
    AColor SampleFilter(ShadeContext&, float u, float v, float du, float dv) override
    {
        asked.push_back({u, v, du, dv});
        return AColor(u, v, 1, 1);
    }
    struct Asked
    {
        float u, v, du, dv;
    };
    std::vector<Asked> asked;
};

template <class T> struct Released
{
    // The default generator and output are released with MaybeAutoDelete, not delete, through this
    // deleter in unique_ptr.
    void operator()(T* object) const { object->MaybeAutoDelete(); }
};

TEST(MapEvaluation, UVGeneratorMapsThePointAndFiltersOnlyWhenBothSidesAsk)
{
    std::unique_ptr<UVGen, Released<UVGen>> uvGen(GetNewDefaultUVGen());
    IParamBlock2* block = uvGen->GetParamBlock(0);
    ASSERT_NE(block, nullptr);
    block->SetValue(2, 0, 2.0f);  // U tiling
    block->SetValue(1, 0, 0.25f); // V offset
    ShadeContext sc;
    sc.SetPoint(Point3(0.25f, 0.5f, 0), Point3(0.01f, 0.02f, 0), Point3(), 0);
    RecordingSampler sampler;

    // u = 0.25 * 2 = 0.5 and v = 0.5 + 0.25 = 0.75, and the u footprint 0.01 doubles to 0.02.
    AColor c = uvGen->EvalUVMap(sc, &sampler, TRUE);
    ASSERT_EQ(sampler.asked.size(), 1u);
    EXPECT_FLOAT_EQ(sampler.asked[0].u, 0.5f);
    EXPECT_FLOAT_EQ(sampler.asked[0].v, 0.75f);
    EXPECT_FLOAT_EQ(sampler.asked[0].du, 0.02f) << "the area scales with the tiling";
    EXPECT_EQ(c.b, 1.0f) << "filtered";
    // Turning off either the context's filterMaps or the call's filter flag gives the plain
    // sample, with blue 0.
    sc.filterMaps = FALSE;
    EXPECT_EQ(uvGen->EvalUVMap(sc, &sampler, TRUE).b, 0.0f);
    sc.filterMaps = TRUE;
    EXPECT_EQ(uvGen->EvalUVMap(sc, &sampler, FALSE).b, 0.0f);

    const Point2 slope = uvGen->EvalDeriv(sc, &sampler, FALSE);
    EXPECT_NEAR(slope.x, 1.0f / 3, 1e-3) << "the mono value (u + v) / 3 rises by 1/3 per unit of u";
    Point3 dPdu, dPdv;
    sc.SetDerivatives(Point3(2, 0, 0), Point3(0, 3, 0), Point3(0, 0, 1));
    // GetBumpDP hands back the derivatives set on the context unchanged.
    uvGen->GetBumpDP(sc, dPdu, dPdv);
    EXPECT_EQ(dPdu, Point3(2, 0, 0));
    EXPECT_EQ(dPdv, Point3(0, 3, 0));
    // The default generator wraps in both u and v.
    EXPECT_EQ(uvGen->SymFlags(), U_WRAP | V_WRAP);
}

TEST(MapEvaluation, TextureOutputAdjustsColourButKeepsAlpha)
{
    std::unique_ptr<TextureOutput, Released<TextureOutput>> output(GetNewDefaultTextureOutput());
    EXPECT_EQ(output->Filter(AColor(0.2f, 0.4f, 0.6f, 0.5f)), AColor(0.2f, 0.4f, 0.6f, 0.5f)) << "defaults";
    IParamBlock2* block = output->GetParamBlock(0);
    block->SetValue(2, 0, 2.0f); // RGB level
    block->SetValue(1, 0, 0.1f); // RGB offset
    output->SetInvert(TRUE);
    output->SetOutputLevel(0, 0.5f);
    const AColor c = output->Filter(AColor(0.2f, 0.4f, 0.0f, 0.5f));
    // Traced: 0.2 * 2 + 0.1 = 0.5, inverted to 0.5, then times the output level 0.5 gives 0.25;
    // blue 0 becomes 0.1, then 0.9, then 0.45.
    EXPECT_FLOAT_EQ(c.r, (1 - (0.2f * 2 + 0.1f)) * 0.5f);
    EXPECT_FLOAT_EQ(c.b, (1 - 0.1f) * 0.5f);
    EXPECT_EQ(c.a, 0.5f);
    EXPECT_FLOAT_EQ(output->Filter(Point3(2, 0, 0)).x, 1.0f);
}

TEST(MapEvaluation, ShadingPointCacheIsPerMapAndKindAndEmptiedByANewPoint)
{
    GradientMap a, b;
    ShadeContext sc;
    AColor c;
    float f = 0;
    sc.PutCache(&a, AColor(1, 2, 3, 4));
    sc.PutCache(&b, 0.5f);
    EXPECT_TRUE(sc.GetCache(&a, c));
    EXPECT_EQ(c, AColor(1, 2, 3, 4));
    // A colour entry does not answer a float lookup for the same map, because the cache is keyed
    // by kind as well as by map.
    EXPECT_FALSE(sc.GetCache(&a, f));
    EXPECT_TRUE(sc.GetCache(&b, f));
    EXPECT_EQ(f, 0.5f);
    // Moving to a new shading point empties the cache.
    sc.SetPoint(Point3(), Point3(), Point3(), 0);
    EXPECT_FALSE(sc.GetCache(&a, c));
}

TEST(MapEvaluation, RenderBitmapEvaluatesEveryPixelCentreWithVUpwards)
{
    GradientMap map;
    BitmapInfo info;
    info.SetType(BMM_FLOAT_RGBA_32);
    info.SetWidth(4);
    info.SetHeight(2);
    Bitmap* bitmap = TheManager->Create(&info);
    map.RenderBitmap(0, bitmap);
    // 4 by 2 pixels give 8 evaluations, one per pixel.
    EXPECT_EQ(map.evaluations, 8);
    BMM_Color_fl top[4], bottom[4];
    bitmap->GetPixels(0, 0, 4, top);
    bitmap->GetPixels(0, 1, 4, bottom);
    // Centres lie at (x + 0.5) / width, so u is 0.125 in the first column and 0.875 in the last;
    // row 0 is the top, so it has v = 0.75 and row 1 has v = 0.25.
    EXPECT_FLOAT_EQ(top[0].r, 0.125f);
    EXPECT_FLOAT_EQ(top[3].r, 0.875f);
    EXPECT_FLOAT_EQ(top[0].g, 0.75f) << "v = 1 is the top";
    EXPECT_FLOAT_EQ(bottom[0].g, 0.25f);
    bitmap->DeleteThis();
}

TEST(MapEvaluation, ViewportPicturesBecomeTexturesThatGoWithTheirHandle)
{
    GradientMap map;
    // 8 is the size the maker uses when the caller gives none, as the second request shows.
    HostCore::ViewportTextureMaker maker(8);
    Interval valid;
    BITMAPINFO* dib = map.GetVPDisplayDIB(0, maker, valid, FALSE, 4, 2);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->bmiHeader.biWidth, 4);
    EXPECT_EQ(dib->bmiHeader.biBitCount, 32);
    TexHandle* handle = maker.MakeHandle(dib);
    ASSERT_NE(handle, nullptr);
    // Making a handle registers one live texture, and DeleteThis on the handle removes it.
    EXPECT_EQ(HostCore::LiveViewportTextures(), 1u);
    HostCore::ViewportTexture texture;
    ASSERT_TRUE(HostCore::FindViewportTexture(handle->GetHandle(), texture));
    ASSERT_EQ(texture.width * texture.height, 8);
    // Top-left pixel: u = 0.125, v = 0.75 (8-bit), full alpha.
    EXPECT_EQ(texture.pixels[0], 0xFF000000u | (0x20u << 16) | (0xBFu << 8));
    handle->DeleteThis();
    EXPECT_EQ(HostCore::LiveViewportTextures(), 0u);

    dib = map.GetVPDisplayDIB(0, maker, valid);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->bmiHeader.biWidth, 8) << "the maker's size";
    // This picture is never made into a handle, so the test releases it with std::free.
    std::free(dib);
    // A null picture makes no handle.
    EXPECT_EQ(maker.MakeHandle(nullptr), nullptr);
}
} // namespace
