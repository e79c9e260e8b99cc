/*
 * Serves filtered bitmap look-ups over a BitmapStorage. PointLookup wraps u and v into [0, 1) and
 * reads one pixel. PyramidFilter, when a look-up finds it dirty, builds a chain of levels, each
 * half the size of the one before and averaged 2 x 2. It then samples bilinearly at the level
 * matching the footprint and blends toward the next coarser one. Level 0 is always read from the
 * storage, while the coarser levels stay as built until MakeDirty is called.
 */
#include "BitmapFilters.h"

#include <algorithm>
#include <cmath>

namespace {
// The fraction of t in [0, 1); t must be finite.
float Wrap01(float t)
{
    // Examples: -0.25 gives 0.75 and 1.0 gives 0. A tiny negative t can round to 1.0f.
    return t - std::floor(t);
}

int WrapIndex(long long i, int size)
{
    // C++ % keeps the sign of i, so -1 % 4 is -1, which becomes 3.
    const long long m = i % size;
    return static_cast<int>(m < 0 ? m + size : m);
}

BMM_Color_fl Mix(const BMM_Color_fl& a, const BMM_Color_fl& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

namespace HostSdk::Details {
int PointLookup(BitmapStorage& storage, float u, float v, BMM_Color_fl& pixel)
{
    if (!std::isfinite(u) || !std::isfinite(v))
        return 0;
    // min keeps the index in range when Wrap01 rounds up to 1.0f, which would otherwise give x
    // equal to Width().
    const int x = std::min(static_cast<int>(Wrap01(u) * storage.Width()), storage.Width() - 1);
    const int y = std::min(static_cast<int>(Wrap01(v) * storage.Height()), storage.Height() - 1);
    return storage.GetPixels(x, y, 1, &pixel);
}

void PyramidFilter::Build(BitmapStorage& storage)
{
    mLevels.clear();
    int width = storage.Width(), height = storage.Height();
    // Example: 8 x 4 gives 4 x 2, then 2 x 1, then 1 x 1, three levels. An odd size drops its last
    // row or column: width 5 halves to 2, averaging columns 0 to 3.
    while (width > 1 || height > 1) {
        // The source level number: 0 is the storage, and k is mLevels[k - 1], because the new
        // level is pushed only after it is filled.
        const int level = static_cast<int>(mLevels.size());
        Level next;
        next.width = std::max(1, width / 2);
        next.height = std::max(1, height / 2);
        next.pixels.resize(static_cast<std::size_t>(next.width) * next.height);
        for (int y = 0; y < next.height; ++y)
            for (int x = 0; x < next.width; ++x) {
                // Clamping repeats the last column or row when a side is already 1. For example, 1
                // x 4 becomes 1 x 2, with x0 and x1 both 0.
                const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
                const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
                const BMM_Color_fl a = Texel(storage, level, x0, y0), b = Texel(storage, level, x1, y0);
                const BMM_Color_fl c = Texel(storage, level, x0, y1), d = Texel(storage, level, x1, y1);
                next.pixels[static_cast<std::size_t>(y) * next.width + x] = {
                    (a.r + b.r + c.r + d.r) / 4, (a.g + b.g + c.g + d.g) / 4, (a.b + b.b + c.b + d.b) / 4,
                    (a.a + b.a + c.a + d.a) / 4};
            }
        width = next.width;
        height = next.height;
        mLevels.push_back(std::move(next));
    }
    mDirty = false;
}

BMM_Color_fl PyramidFilter::Texel(BitmapStorage& storage, int level, int x, int y) const
{
    BMM_Color_fl c;
    if (level == 0)
        storage.GetPixels(x, y, 1, &c);
    else
        c = mLevels[static_cast<std::size_t>(level - 1)]
                .pixels[static_cast<std::size_t>(y) * mLevels[static_cast<std::size_t>(level - 1)].width + x];
    return c;
}

BMM_Color_fl PyramidFilter::Bilinear(BitmapStorage& storage, int level, float u, float v) const
{
    const int width = level == 0 ? storage.Width() : mLevels[static_cast<std::size_t>(level - 1)].width;
    const int height = level == 0 ? storage.Height() : mLevels[static_cast<std::size_t>(level - 1)].height;
    // The half-texel shift samples at texel centres. With u = 0 and width 4: px = -0.5, x0 wraps
    // to 3, x1 is 0 and tx is 0.5, so the edge blends the last and first columns evenly.
    const float px = Wrap01(u) * width - 0.5f, py = Wrap01(v) * height - 0.5f;
    const float fx0 = std::floor(px), fy0 = std::floor(py);
    const float tx = px - fx0, ty = py - fy0;
    const int x0 = WrapIndex(static_cast<long long>(fx0), width), x1 = WrapIndex(x0 + 1LL, width);
    const int y0 = WrapIndex(static_cast<long long>(fy0), height), y1 = WrapIndex(y0 + 1LL, height);
    const BMM_Color_fl top = Mix(Texel(storage, level, x0, y0), Texel(storage, level, x1, y0), tx);
    const BMM_Color_fl bottom = Mix(Texel(storage, level, x0, y1), Texel(storage, level, x1, y1), tx);
    return Mix(top, bottom, ty);
}

int PyramidFilter::Lookup(BitmapStorage& storage, float u, float v, float du, float dv, BMM_Color_fl& pixel)
{
    if (!std::isfinite(u) || !std::isfinite(v))
        return 0;
    if (mDirty)
        Build(storage);
    // The footprint is measured in level-0 texels. A derivative that is not finite counts as 0,
    // which picks the finest level.
    const float width = std::isfinite(du) ? std::fabs(du) * storage.Width() : 0.0f;
    const float height = std::isfinite(dv) ? std::fabs(dv) * storage.Height() : 0.0f;
    const float footprint = std::max(width, height);
    const float top = static_cast<float>(mLevels.size());
    // Example: du = 0.05 on a 256-wide storage gives 12.8 texels, and log2 gives 3.68. So level 3
    // is blended 68% toward level 4. lod is capped at the 1 x 1 level, where blend is 0.
    const float lod = footprint > 1.0f ? std::min(std::log2(footprint), top) : 0.0f;
    const int level = static_cast<int>(lod);
    const float blend = lod - static_cast<float>(level);
    pixel = Bilinear(storage, level, u, v);
    // Levels run from 0 to mLevels.size(), so level + 1 exists exactly when it is at most that
    // size.
    if (blend > 0.0f && level + 1 <= static_cast<int>(mLevels.size()))
        pixel = Mix(pixel, Bilinear(storage, level + 1, u, v), blend);
    return 1;
}
} // namespace HostSdk::Details
