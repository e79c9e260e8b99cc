// The output sampler's look-ups: where coordinates land, how alpha is finished, and what it answers
// without a usable bitmap or coordinate.
#include "outputs/VorlaneSampler.h"

#include <hostsdk/Bitmap.h>

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

namespace {
// A width x 2 float bitmap whose red is the column and green the row, alpha 0.5.
Bitmap* Columns(int width = 4)
{
    // Float RGBA keeps the small column and row numbers in red and green exact, which the
    // EXPECT_EQ checks below depend on.
    BitmapInfo info;
    info.SetType(BMM_FLOAT_RGBA_32);
    info.SetWidth(width);
    info.SetHeight(2);
    Bitmap* bitmap = TheManager->Create(&info);
    for (int y = 0; y < 2; ++y) {
        std::vector<BMM_Color_fl> row(width);
        for (int x = 0; x < width; ++x)
            row[x] = {static_cast<float>(x), static_cast<float>(y), 0.0f, 0.5f};
        bitmap->PutPixels(0, y, width, row.data());
    }
    return bitmap;
}

// The tests expect this colour whenever there is no bitmap, the bitmap is one pixel wide, or u or
// v is NaN or infinite.
const AColor kMagenta(1, 0, 1, 1);

TEST(VorlaneSampler, CoordinatesWrapAndTruncateTowardsZero)
{
    Bitmap* bitmap = Columns();
    Vorlane::VorlaneSampler sampler;
    sampler.SetBitmap(bitmap, 0);
    ShadeContext sc;
    const struct
    {
        float u;
        float column;
    } columns[] = {{-0.5f, 3}, {-0.25f, 0}, {1.0f, 3},  {0.0f, 0},
                   {0.5f, 1},  {2.0f, 2},   {1e30f, 0}, {-1e30f, 0}};
    for (const auto& c : columns)
        EXPECT_EQ(sampler.Sample(sc, c.u, 0.5f).r, c.column) << "u " << c.u;
    EXPECT_EQ(sampler.Sample(sc, 0, 1.0f).g, 0.0f) << "v = 1 is the top row";
    EXPECT_EQ(sampler.Sample(sc, 0, 0.0f).g, 1.0f);
    EXPECT_EQ(sampler.Sample(sc, 0, 0.0f).a, 0.5f) << "alpha mode 0: the pixel's";

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // One NaN or infinite coordinate is enough to get magenta, from SampleFilter as well as from
    // Sample.
    EXPECT_EQ(sampler.Sample(sc, nan, 0.5f), kMagenta);
    EXPECT_EQ(sampler.Sample(sc, 0.5f, -inf), kMagenta);
    EXPECT_EQ(sampler.SampleFilter(sc, inf, 0.5f, 0.1f, 0.1f), kMagenta);
    bitmap->DeleteThis();
}

// The column is the truncated single-precision product: 10 x 0.7f is 7 in float, 6.99... in double.
TEST(VorlaneSampler, TheColumnIsTheSinglePrecisionProduct)
{
    Bitmap* bitmap = Columns(11);
    Vorlane::VorlaneSampler sampler;
    sampler.SetBitmap(bitmap, 0);
    ShadeContext sc;
    const struct
    {
        float u;
        float column;
    } columns[] = {{0.7f, 7},
                   {0.9f, 9},
                   {0.3f, 3},
                   {-0.7f, 4},
                   // Products too large for a float are taken in double, exactly.
                   {3.4e38f, 10},
                   {-3.4e38f, 1}};
    for (const auto& c : columns)
        EXPECT_EQ(sampler.Sample(sc, c.u, 0.5f).r, c.column) << "u " << c.u;
    bitmap->DeleteThis();
}

TEST(VorlaneSampler, AlphaModesAndMissingBitmaps)
{
    Bitmap* bitmap = Columns();
    Vorlane::VorlaneSampler sampler;
    ShadeContext sc;
    EXPECT_EQ(sampler.Sample(sc, 0.5f, 0.5f), kMagenta) << "no bitmap";
    EXPECT_EQ(sampler.SampleFilter(sc, 0.5f, 0.5f, 0.1f, 0.1f), kMagenta);

    // In alpha mode 2 at u = 0.34, 0.34 x 3 is 1.02, so column 1 is used. That pixel is red 1,
    // green 0, blue 0, so alpha is a third.
    sampler.SetBitmap(bitmap, 2);
    EXPECT_FLOAT_EQ(sampler.Sample(sc, 0.34f, 0.5f).a, (1 + 0 + 0) * 0.33333334f)
        << "mean of red, green, blue";
    EXPECT_EQ(sampler.Sample(sc, 1.0f, 0.0f).a, 1.0f) << "clamped: red 3 and green 1";
    sampler.SetBitmap(bitmap, 1);
    EXPECT_EQ(sampler.Sample(sc, 0, 0).a, 1.0f);
    EXPECT_FLOAT_EQ(sampler.SampleFilter(sc, 0.125f, 0.25f, 0.0f, 0.0f).r, 0.0f)
        << "the first column's centre";

    BitmapInfo info;
    info.SetType(BMM_TRUE_32);
    info.SetWidth(1);
    info.SetHeight(8);
    Bitmap* thin = TheManager->Create(&info);
    sampler.SetBitmap(thin, 0);
    EXPECT_EQ(sampler.Sample(sc, 0.5f, 0.5f), kMagenta) << "one pixel wide";
    thin->DeleteThis();
    bitmap->DeleteThis();
}

// The host's render threads sample one output at once (the ThreadSanitizer build runs this).
TEST(VorlaneSamplerThreads, RenderThreadsSampleAtOnce)
{
    Bitmap* bitmap = Columns();
    Vorlane::VorlaneSampler sampler;
    sampler.SetBitmap(bitmap, 2);
    // Each thread has its own ShadeContext but shares the sampler and its bitmap, so the sampler's
    // reads are the only concurrent access.
    auto sample = [&sampler] {
        ShadeContext sc;
        float sum = 0.0f;
        for (int i = 0; i < 1000; ++i)
            sum += sampler.Sample(sc, (static_cast<float>(i % 4) + 0.5f) / 3.0f, 0.5f).r;
        EXPECT_EQ(sum, 1000.0f / 4 * (0 + 1 + 2 + 3));
    };
    std::thread other(sample);
    // The main thread samples as well, so two callers overlap without a third thread.
    sample();
    other.join();
    bitmap->DeleteThis();
}
} // namespace
