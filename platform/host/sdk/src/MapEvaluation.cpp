// Evaluating maps: the UV generator's mapping and look-ups, the texture output's adjustment, and the
// host's default rendering of a map into a bitmap and into a viewport picture.
#include "MapEvaluation.h"

#include <hostsdk/Bitmap.h>
#include <hostsdk/MtlBase.h>
#include <hostsdk/ShadeContext.h>
#include <hostsdk/TexHandle.h>

#include <cmath>
#include <vector>

namespace HostSdk::Details {
// The point is shifted by -0.5 so that the rotation turns about (0.5, 0.5) before the shift is
// undone; for example u 0.25, tiling 2 and offset 0 give 0 and then 0.5.
void MapUV(const UVMapping& mapping, ShadeContext& sc, Point2& uv, Point2& dUV)
{
    const Point3 uvw = sc.UVW(), duvw = sc.DUVW();
    const float u = uvw.x * mapping.uTiling + mapping.uOffset - 0.5f;
    const float v = uvw.y * mapping.vTiling + mapping.vOffset - 0.5f;
    const float du = std::fabs(duvw.x * mapping.uTiling), dv = std::fabs(duvw.y * mapping.vTiling);
    // A zero angle skips the trigonometry, so unrotated coordinates come out exact.
    if (mapping.wAngle == 0.0f) {
        uv = Point2(u + 0.5f, v + 0.5f);
        dUV = Point2(du, dv);
        return;
    }
    const float radians = mapping.wAngle * 3.14159265f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    uv = Point2(c * u - s * v + 0.5f, s * u + c * v + 0.5f);
    // The rotated footprint is bounded by its axis-aligned box, so at 90 degrees du and dv swap.
    dUV = Point2(std::fabs(c) * du + std::fabs(s) * dv, std::fabs(s) * du + std::fabs(c) * dv);
}

AColor EvalUVMap(const UVMapping& mapping, ShadeContext& sc, MapSampler* sampler, bool filter)
{
    // Without a sampler the map reads as transparent black.
    if (!sampler)
        return AColor(0, 0, 0, 0);
    Point2 uv, dUV;
    MapUV(mapping, sc, uv, dUV);
    // Filtering needs both the caller's request and the shade context's filterMaps; otherwise the
    // map is point sampled.
    return filter && sc.filterMaps ? sampler->SampleFilter(sc, uv.x, uv.y, dUV.x, dUV.y)
                                   : sampler->Sample(sc, uv.x, uv.y);
}

float EvalUVMapMono(const UVMapping& mapping, ShadeContext& sc, MapSampler* sampler, bool filter)
{
    if (!sampler)
        return 0.0f;
    Point2 uv, dUV;
    MapUV(mapping, sc, uv, dUV);
    return filter && sc.filterMaps ? sampler->SampleMonoFilter(sc, uv.x, uv.y, dUV.x, dUV.y)
                                   : sampler->SampleMono(sc, uv.x, uv.y);
}

Point2 EvalDeriv(const UVMapping& mapping, ShadeContext& sc, MapSampler* sampler, bool filter)
{
    if (!sampler)
        return Point2();
    Point2 uv, dUV;
    MapUV(mapping, sc, uv, dUV);
    // Central differences over the shaded area, or over a small step where the area is a point.
    const float hu = dUV.x > 0.0f ? dUV.x : 1.0f / 1024, hv = dUV.y > 0.0f ? dUV.y : 1.0f / 1024;
    auto mono = [&](float u, float v) {
        return filter && sc.filterMaps ? sampler->SampleMonoFilter(sc, u, v, dUV.x, dUV.y)
                                       : sampler->SampleMono(sc, u, v);
    };
    return Point2((mono(uv.x + hu, uv.y) - mono(uv.x - hu, uv.y)) / (2 * hu),
                  (mono(uv.x, uv.y + hv) - mono(uv.x, uv.y - hv)) / (2 * hv));
}

float Adjust(const OutputAdjustment& adjustment, float f)
{
    // The order is level, offset, invert, amount: f 0.2, level 2 and offset 0.1 give 0.5, which
    // inverts to 0.5 and with amount 0.5 gives 0.25.
    f = f * adjustment.rgbLevel + adjustment.rgbOffset;
    if (adjustment.invert)
        f = 1.0f - f;
    return f * adjustment.amount;
}

AColor Adjust(const OutputAdjustment& adjustment, AColor c)
{
    // Alpha passes through unadjusted.
    return AColor(Adjust(adjustment, c.r), Adjust(adjustment, c.g), Adjust(adjustment, c.b), c.a);
}

Point3 Adjust(const OutputAdjustment& adjustment, Point3 p)
{
    // Vectors are only scaled by amount; level, offset and invert do not apply.
    return Point3(p.x * adjustment.amount, p.y * adjustment.amount, p.z * adjustment.amount);
}
} // namespace HostSdk::Details

float Texmap::EvalMono(ShadeContext& sc)
{
    // The mono value is the intensity of the colour, so a subclass that overrides only EvalColor
    // still answers EvalMono.
    return Intens(EvalColor(sc));
}

void Texmap::RenderBitmap(TimeValue t, Bitmap* bm, float scale3D, BOOL filter)
{
    if (!bm)
        return;
    Interval valid = FOREVER;
    // The map is brought up to time t before sampling; the validity it reports is not used here.
    Update(t, valid);
    const int width = bm->Width(), height = bm->Height();
    ShadeContext sc;
    sc.filterMaps = filter;
    // The 3D derivatives are the same scale3D on each axis, matching the point set below.
    sc.SetDerivatives(Point3(scale3D, 0, 0), Point3(0, scale3D, 0), Point3(0, 0, scale3D));
    // Each sample covers one pixel in UV: 1/width by 1/height.
    const Point3 duvw(1.0f / width, 1.0f / height, 0.0f);
    std::vector<BMM_Color_fl> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples are taken at pixel centres, and v is flipped so that row 0 is the top: with
            // height 4, y 0 gives v 0.875.
            const Point3 uvw((x + 0.5f) / width, 1.0f - (y + 0.5f) / height, 0.0f);
            sc.SetPoint(uvw, duvw, Point3(uvw.x * scale3D, uvw.y * scale3D, 0.0f), t);
            const AColor c = EvalColor(sc);
            row[static_cast<std::size_t>(x)] = {c.r, c.g, c.b, c.a};
        }
        // Each row is written as soon as it is complete, so one row buffer serves the whole image.
        bm->PutPixels(0, y, width, row.data());
    }
}

BITMAPINFO* Texmap::GetVPDisplayDIB(TimeValue t, TexHandleMaker& thmaker, Interval& valid, BOOL, int forceW,
                                    int forceH)
{
    // The forced size applies only when both dimensions are positive; otherwise the picture is a
    // square of the maker's size.
    const bool forced = forceW > 0 && forceH > 0;
    BitmapInfo info;
    info.SetType(BMM_TRUE_32);
    info.SetWidth(static_cast<WORD>(forced ? forceW : thmaker.Size()));
    info.SetHeight(static_cast<WORD>(forced ? forceH : thmaker.Size()));
    Bitmap* bitmap = TheManager->Create(&info);
    if (!bitmap)
        return nullptr;
    valid = FOREVER;
    Update(t, valid);
    RenderBitmap(t, bitmap);
    UVGen* uvGen = GetTheUVGen();
    BITMAPINFO* dib =
        thmaker.BitmapToDIB(bitmap, uvGen ? uvGen->SymFlags() : U_WRAP | V_WRAP, 0, forceW, forceH);
    // The temporary bitmap is freed once converted; the DIB goes to the caller.
    bitmap->DeleteThis();
    return dib;
}
