#pragma once
// Filtered look-ups of bitmaps: point look-ups, and a pyramid of box-filtered levels built from the
// storage when a look-up finds it dirty.
#include <hostsdk/Bitmap.h>

#include <vector>

namespace HostSdk::Details {
// The pixel that holds (u, v) (v = 0 at the top; the bitmap repeats). 0 for a coordinate that is not
// finite.
int PointLookup(BitmapStorage& storage, float u, float v, BMM_Color_fl& pixel);

class PyramidFilter final : public BitmapFilter
{
public:
    void MakeDirty() override { mDirty = true; }
    // The colour of the du x dv area around (u, v): bilinear within the two levels whose texel size
    // brackets the area, blended between them. 0 for a coordinate that is not finite.
    int Lookup(BitmapStorage& storage, float u, float v, float du, float dv, BMM_Color_fl& pixel);

private:
    struct Level
    {
        int width = 0, height = 0;
        std::vector<BMM_Color_fl> pixels;
    };

    void Build(BitmapStorage& storage);
    BMM_Color_fl Texel(BitmapStorage& storage, int level, int x, int y) const;
    BMM_Color_fl Bilinear(BitmapStorage& storage, int level, float u, float v) const;

    // Levels 1 and up (half the size each time, down to 1 x 1); level 0 is the storage itself.
    std::vector<Level> mLevels;
    bool mDirty = true;
};
} // namespace HostSdk::Details
