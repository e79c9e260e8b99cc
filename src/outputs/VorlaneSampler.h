#pragma once
// The sampler of an output sub-map: point and filtered look-ups in the output's bitmap, finished by the
// alpha mode. It borrows the bitmap from its output, which re-points it whenever the bitmap changes. Used
// on whatever thread evaluates the map, after the host's Update, while the bitmap stays.
#include <hostsdk/ShadeContext.h>

class Bitmap;
class TextureOutput;
class UVGen;

namespace Vorlane {
// What the map and its outputs show where there is nothing to sample.
inline const AColor kMagenta(1.0f, 0.0f, 1.0f, 1.0f);

class VorlaneSampler : public MapSampler
{
public:
    // Alpha modes: 0 the pixel's alpha, 2 the mean of red, green and blue, any other value 1.
    void SetBitmap(Bitmap* bitmap, int alphaMode);
    Bitmap* GetBitmap() const { return mBitmap; }

    // The pixel at (u, v), the bitmap's width - 1 and height - 1 mapped onto [0, 1] (v = 1 at the top row)
    // and repeated, coordinates truncated towards zero; magenta without a bitmap, for a bitmap one pixel
    // wide or high, or for coordinates that are not finite.
    AColor Sample(ShadeContext& sc, float u, float v) override;
    // The bitmap's filtered look-up of the du x dv area at (u, 1 - v); magenta without a bitmap or for
    // coordinates that are not finite.
    AColor SampleFilter(ShadeContext& sc, float u, float v, float du, float dv) override;

private:
    AColor Finish(AColor c) const;

    Bitmap* mBitmap = nullptr;
    int mAlphaMode = 0;
};

// The colour a bitmap map shows at the shading point: the UV generator's mapping looked up (unfiltered)
// through the sampler, adjusted by the texture output (when there is one), red, green and blue multiplied by
// alpha unless the alpha is premultiplied.
AColor EvalSampledColour(ShadeContext& sc, UVGen& uvGen, MapSampler& sampler, TextureOutput* texout,
                         BOOL premultAlpha);
} // namespace Vorlane
