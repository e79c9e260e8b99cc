#include "outputs/VorlaneSampler.h"

#include <hostsdk/Bitmap.h>
#include <hostsdk/MtlBase.h>

#include <cmath>

namespace Vorlane {
namespace {
// trunc(scale x t) modulo (scale + 1), a negative remainder raised by the modulus. The product is taken in
// single precision (10 x 0.7f is 7); one too large for a float is taken in double. The rest is computed
// in double so that no value out of the integer range is ever converted. t must be finite.
int Wrap(float scale, float t)
{
    const double modulus = static_cast<double>(scale) + 1.0;
    double product = static_cast<float>(scale * t);
    if (!std::isfinite(product))
        product = static_cast<double>(scale) * t;
    double index = std::fmod(std::trunc(product), modulus);
    if (index < 0)
        index += modulus;
    return static_cast<int>(index);
}
} // namespace

void VorlaneSampler::SetBitmap(Bitmap* bitmap, int alphaMode)
{
    mBitmap = bitmap;
    mAlphaMode = alphaMode;
}

AColor VorlaneSampler::Finish(AColor c) const
{
    if (mAlphaMode == 2) {
        const float mean = (c.r + c.g + c.b) * 0.33333334f;
        c.a = mean > 0.0f ? (mean < 1.0f ? mean : 1.0f) : 0.0f;
    } else if (mAlphaMode != 0) {
        c.a = 1.0f;
    }
    return c;
}

AColor VorlaneSampler::Sample(ShadeContext&, float u, float v)
{
    if (!mBitmap)
        return kMagenta;
    // The bitmap's width - 1 and height - 1, computed per call and never stored: render threads sample
    // at once.
    const float fu = static_cast<float>(mBitmap->Width() - 1);
    const float fv = static_cast<float>(mBitmap->Height() - 1);
    if (!(fu > 0.0f && fv > 0.0f) || !std::isfinite(u) || !std::isfinite(v))
        return kMagenta;
    BMM_Color_fl pixel;
    if (!mBitmap->GetPixels(Wrap(fu, u), Wrap(fv, 1.0f - v), 1, &pixel))
        return kMagenta;
    return Finish(AColor(pixel.r, pixel.g, pixel.b, pixel.a));
}

AColor VorlaneSampler::SampleFilter(ShadeContext&, float u, float v, float du, float dv)
{
    BMM_Color_fl pixel;
    if (!mBitmap || !mBitmap->GetFiltered(u, 1.0f - v, du, dv, &pixel))
        return kMagenta;
    return Finish(AColor(pixel.r, pixel.g, pixel.b, pixel.a));
}

AColor EvalSampledColour(ShadeContext& sc, UVGen& uvGen, MapSampler& sampler, TextureOutput* texout,
                         BOOL premultAlpha)
{
    AColor colour = uvGen.EvalUVMap(sc, &sampler, FALSE);
    if (texout)
        colour = texout->Filter(colour);
    if (!premultAlpha) {
        colour.r *= colour.a;
        colour.g *= colour.a;
        colour.b *= colour.a;
    }
    return colour;
}
} // namespace Vorlane
