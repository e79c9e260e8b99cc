/*
 * Computes the pixels of a generated texture: the constructor turns raw parameter values into
 * clamped fields once, and evaluate maps a point of the unit tile to a colour. pattern wraps the
 * point into the tile and picks one procedural pattern, which returns a height, tone and mask;
 * evaluate then colours that sample, turns it into a gray level, or differentiates its height into
 * a normal. A derived shader instead remaps one component of each channel's source shader.
 */
#include "Shader.h"

#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace Vrl {

namespace {

constexpr float kPi = 3.14159265358979f;

float clampf(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}
float mix(float a, float b, float t)
{
    return a + (b - a) * t;
}
float smoothstep(float e0, float e1, float x)
{
    // A zero or reversed range becomes a hard step at e0.
    if (e1 <= e0)
        return x < e0 ? 0.0f : 1.0f;
    const float t = clampf((x - e0) / (e1 - e0), 0, 1);
    return t * t * (3 - 2 * t);
}
float fract(float x)
{
    return x - std::floor(x);
}

std::int32_t toInt(float v, std::int32_t lo, std::int32_t hi)
{
    // The negated comparison sends NaN, which fails every comparison, to lo; lround rounds half
    // away from zero, so 2.5 gives 3.
    if (!(v > float(lo)))
        return lo; // also NaN
    if (v >= float(hi))
        return hi;
    return std::int32_t(std::lround(v));
}

// Distance from a cell's edge, in units of the cell's height, and the bevelled
// profile that rises from the gap to the cell's top.
struct Cell
{
    std::int32_t column, row;
    float fx, fy, edge;
};

Cell cellAt(float x, float y, float widthOverHeight)
{
    Cell c;
    c.column = std::int32_t(std::floor(x));
    c.row = std::int32_t(std::floor(y));
    c.fx = x - float(c.column);
    c.fy = y - float(c.row);
    // Horizontal distances are scaled into row heights: with 4 columns and 8 rows a cell is 0.25
    // by 0.125 of the tile, so widthOverHeight is 2 and fx 0.1 from the side counts as 0.2.
    c.edge = std::min(std::min(c.fx, 1 - c.fx) * widthOverHeight, std::min(c.fy, 1 - c.fy));
    return c;
}

std::int32_t wrapIndex(std::int32_t i, std::int32_t n)
{
    // The remainder keeps the sign of i: -1 % 4 is -1, turned into 3.
    const std::int32_t m = i % n;
    return m < 0 ? m + n : m;
}

} // namespace

Shader::Shader(Pattern pattern, Shading shading, const ParameterValues& values,
               std::shared_ptr<const EngineImage> image, std::uint32_t textHash)
    : mPattern(pattern), mShading(shading), mImage(std::move(image))
{
    auto get = [&](Parameter p, int c = 0) {
        const float v = values[std::size_t(p)][std::size_t(c)];
        // Non-finite components fall back to the parameter's default component.
        return std::isfinite(v) ? v : parameterInfo(p).defaultValue[std::size_t(c)];
    };
    auto getColor = [&](Parameter p) { return Float4{get(p, 0), get(p, 1), get(p, 2), get(p, 3)}; };
    auto seedOf = [&](Parameter p) {
        // Clamped into the int32 range before the cast, so any finite value wraps to an unsigned
        // seed; 2147483520 is the largest float below 2^31.
        return std::uint32_t(std::int64_t(clampf(get(p), -2147483648.0f, 2147483520.0f)));
    };

    mSeed = seedOf(Parameter::Seed) + seedOf(Parameter::RandomSeed) * 0x9E3779B9u + textHash;
    mCellsX = toInt(get(Parameter::Scale, 0), 1, 4096);
    mCellsY = toInt(get(Parameter::Scale, 1), 1, 4096);
    mTilesX = toInt(get(Parameter::Tiles, 0), 1, 256);
    mTilesY = toInt(get(Parameter::Tiles, 1), 1, 256);
    mBond = toInt(get(Parameter::Bond), 0, 2);
    mDetail = toInt(get(Parameter::Detail), 1, 8);
    mSource = toInt(get(Parameter::Source), 0, 2);
    mGap = clampf(get(Parameter::Gap), 0, 0.95f);
    mBevel = clampf(get(Parameter::Bevel), 0, 1);
    mGrain = clampf(get(Parameter::Grain), 0, 1);
    mRings = clampf(get(Parameter::Rings), 0.5f, 200);
    mDistortion = clampf(get(Parameter::Distortion), 0, 4);
    mStrength = clampf(get(Parameter::Strength), -100, 100);
    const float angle = clampf(get(Parameter::Angle), -1e6f, 1e6f) * kPi / 180;
    mCos = std::cos(angle);
    mSin = std::sin(angle);
    mRivetSize = clampf(get(Parameter::RivetSize), 0, 0.45f);
    for (int k = 0; k < 4; ++k)
        mRivets[std::size_t(k)] = get(Parameter::Rivets, k) > 0.5f;
    mVariation = clampf(get(Parameter::Variation), -4, 4);
    // GrimeOn acts as a switch: at 0 it cancels any grime amount.
    mGrime = clampf(get(Parameter::Grime), 0, 1) * clampf(get(Parameter::GrimeOn), 0, 1);
    mPixelSizeX = clampf(get(Parameter::PixelSize, 0), 1e-4f, 1e4f);
    mPixelSizeY = clampf(get(Parameter::PixelSize, 1), 1e-4f, 1e4f);
    mDirectX = toInt(get(Parameter::NormalFormat), 0, 1) == 1;
    mColor0 = getColor(Parameter::Color0);
    mColor1 = getColor(Parameter::Color1);
    mColor2 = getColor(Parameter::Color2);
    mLevels = getColor(Parameter::Levels);
    mTint = getColor(Parameter::Tint);
}

Shader::Shader(const std::array<Channel, 4>& channels) : mChannels(channels), mDerived(true) {}

PatternSample Shader::bricks(float u, float v) const
{
    const float y = v * float(mTilesY);
    const auto row = std::int32_t(std::floor(y));
    // Bond 0 offsets every other row by half a brick, bond 1 stacks them, bond 2 steps by thirds;
    // rows are never negative because pattern has already wrapped v.
    const float shift = mBond == 1 ? 0.0f : mBond == 2 ? float(row % 3) / 3.0f : float(row % 2) * 0.5f;
    const Cell c = cellAt(u * float(mTilesX) + shift, y, float(mTilesY) / float(mTilesX));
    const float halfGap = mGap * 0.5f;
    const float surface = fbm(u, v, mTilesX * 4, mTilesY * 2, 4, mSeed + 11);

    PatternSample s;
    s.mask = c.edge > halfGap ? 1.0f : 0.0f;
    const float profile = smoothstep(halfGap, halfGap + mBevel * 0.5f, c.edge);
    s.height = s.mask > 0 ? 0.3f + 0.7f * profile * (1 - mGrain * 0.35f * surface) : 0.25f * surface;
    // wrapIndex folds the column pushed past the right edge by the shift back to 0, so the tile's
    // two sides match.
    const float brick = hash01(wrapIndex(c.column, mTilesX), row, mSeed);
    s.tone = clampf(0.8f * brick + 0.4f * (surface - 0.5f), 0, 1);
    return s;
}

PatternSample Shader::planks(float u, float v) const
{
    const float y = v * float(mTilesY);
    const auto row = std::int32_t(std::floor(y));
    // Each row gets its own random offset from its index and the seed, so board ends do not line
    // up.
    const float shift = hash01(row, 17, mSeed);
    const Cell c = cellAt(u * float(mTilesX) + shift, y, float(mTilesY) / float(mTilesX));
    const std::int32_t board = wrapIndex(c.column, mTilesX);
    const float halfGap = mGap * 0.5f;

    PatternSample s;
    s.mask = c.edge > halfGap ? 1.0f : 0.0f;
    // Growth rings run along the board, slanted by the grain angle and wavy by distortion.
    const float along = c.fx * float(mTilesY) / float(mTilesX);
    const float warp = mDistortion * 1.5f * (fbm(u, v, mTilesX * 2, mTilesY * 4, 4, mSeed + 23) - 0.5f);
    const float ring = mRings * (c.fy * mCos + along * mSin + warp) + 7.0f * hash01(board, row, mSeed + 5);
    const float wave = 0.5f + 0.5f * std::sin(2 * kPi * ring);
    s.tone =
        clampf(smoothstep(0.35f, 1.0f, wave) * 0.85f + 0.3f * (hash01(board, row, mSeed + 9) - 0.5f), 0, 1);
    const float profile = smoothstep(halfGap, halfGap + mBevel, c.edge);
    // Darker grain sits slightly lower; gaps are at height 0.
    s.height = s.mask > 0 ? 0.4f + 0.6f * profile - 0.04f * s.tone : 0.0f;
    return s;
}

PatternSample Shader::plates(float u, float v) const
{
    const float cellW = 1.0f / float(mTilesX), cellH = 1.0f / float(mTilesY);
    const Cell c = cellAt(u * float(mTilesX), v * float(mTilesY), float(mTilesY) / float(mTilesX));
    // Distances in units of the panel's height; the gap is in units of the tile.
    const float halfGap = mGap * 0.5f / cellH;
    // The panel's shorter side in panel heights, so rivet size and seam wear scale with it.
    const float side = std::min(cellW, cellH) / cellH;

    PatternSample s;
    s.mask = c.edge > halfGap ? 1.0f : 0.0f;
    float height =
        s.mask > 0 ? 0.5f + 0.2f * smoothstep(halfGap, halfGap + 0.6f * halfGap + 0.01f, c.edge) : 0.0f;

    // Rivets: domes in the corners, inset from the seams.
    float rivet = 0;
    const float radius = mRivetSize * side;
    if (radius > 0) {
        const float px = c.fx * cellW / cellH, py = c.fy; // panel-height units
        const float width = cellW / cellH;
        const float inset = halfGap + 2 * radius;
        // Corners in the order (low px, low py), (high px, low py), (low px, high py), (high px,
        // high py), each inset by the half gap plus a rivet's diameter; mRivets enables them in
        // the same order.
        const float cx[4] = {inset, width - inset, inset, width - inset};
        const float cy[4] = {inset, inset, 1 - inset, 1 - inset};
        for (int k = 0; k < 4; ++k) {
            if (!mRivets[std::size_t(k)])
                continue;
            const float dx = px - cx[k], dy = py - cy[k];
            const float d2 = (dx * dx + dy * dy) / (radius * radius);
            if (d2 < 1)
                rivet = std::max(rivet, std::sqrt(1 - d2));
        }
    }
    height = std::max(height, rivet > 0 ? 0.7f + 0.3f * rivet : 0.0f);

    // Paint wears through at the seams, on the rivet heads and in random patches.
    const float nearSeam = 1 - smoothstep(halfGap, halfGap + 0.12f * side, c.edge);
    const float patches = fbm(u, v, mTilesX * 3, mTilesY * 3, 5, mSeed + 31);
    const float exposure = patches + 0.55f * nearSeam + 0.25f * rivet;
    // More grain lowers the threshold, from 1.45 at grain 0 to 0.35 at grain 1, so more paint
    // wears away.
    const float threshold = 1.45f - mGrain * 1.1f;
    // Gaps count as fully worn, tone 1.
    s.tone = s.mask > 0 ? smoothstep(threshold, threshold + 0.06f, exposure) : 1.0f;
    s.height = height - 0.03f * s.tone * s.mask;
    return s;
}

PatternSample Shader::brushed(float u, float v) const
{
    const float along = u * mCos + v * mSin, across = -u * mSin + v * mCos;
    const float streaks = fbm(along, across, mCellsX, mCellsY * 16, 4, mSeed + 41);
    const float fine = fbm(along, across, mCellsX * 2, mCellsY * 64, 2, mSeed + 43);
    PatternSample s;
    // Grain 0 gives a flat tone of 0.5; otherwise the noise's deviation from 0.5 is amplified by
    // 2.5 times grain.
    s.tone = clampf(0.5f + (0.7f * streaks + 0.3f * fine - 0.5f) * 2.5f * mGrain, 0, 1);
    s.height = s.tone;
    return s;
}

PatternSample Shader::pattern(float u, float v) const
{
    // Wrapping makes every pattern tile and lets the normal map's neighbour samples at u plus or
    // minus du wrap around.
    u = fract(u);
    v = fract(v);
    PatternSample s;
    switch (mPattern) {
    case Pattern::Constant:
    // The default sample: height 1, tone 0, full mask.
    case Pattern::Derived: break;
    case Pattern::Gradient:
        s.height = s.tone = 0.5f - 0.5f * std::cos(2 * kPi * (u * mCos + v * mSin));
        break;
    case Pattern::Noise:
        s.height = fbm(u, v, mCellsX, mCellsY, mDetail, mSeed);
        s.tone = fbm(u, v, mCellsX * 2, mCellsY * 2, mDetail, mSeed + 1);
        break;
    case Pattern::Bricks: return bricks(u, v);
    case Pattern::Planks: return planks(u, v);
    case Pattern::Plates: return plates(u, v);
    case Pattern::Brushed: return brushed(u, v);
    case Pattern::Image:
        if (mImage) {
            s.color = mImage->sample(u, v);
            // Rec. 709 luminance of the image colour.
            s.height = s.tone =
                clampf(0.2126f * s.color[0] + 0.7152f * s.color[1] + 0.0722f * s.color[2], 0, 1);
        } else {
            s.color = {0, 0, 0, 1};
            s.height = s.tone = 0;
        }
        break;
    }
    return s;
}

Float4 Shader::color(const PatternSample& s, float u, float v) const
{
    Float4 c;
    for (std::size_t k = 0; k < 4; ++k) {
        const float base =
            mPattern == Pattern::Image ? s.color[k] * mColor0[k] : mix(mColor0[k], mColor1[k], s.tone);
        // Mask 0, a gap, shows Color2; mask 1 shows the pattern colour.
        c[k] = mix(mColor2[k], base, s.mask);
    }
    // The tint's alpha is how much the tint multiplies in; alpha 0 leaves the colour unchanged.
    const float tint = clampf(mTint[3], 0, 1);
    for (std::size_t k = 0; k < 3; ++k)
        c[k] = mix(c[k], c[k] * mTint[k], tint);
    if (mGrime > 0) {
        float dirt;
        // An image given to a non-image pattern serves as the dirt map; otherwise dirt gathers in
        // low areas.
        if (mImage && mPattern != Pattern::Image) {
            const Float4 m = mImage->sample(u, v);
            dirt = clampf(0.2126f * m[0] + 0.7152f * m[1] + 0.0722f * m[2], 0, 1);
        } else {
            dirt = clampf((1 - s.height) * 1.4f, 0, 1) * (0.4f + 0.6f * fbm(u, v, 8, 8, 4, mSeed + 53));
        }
        // Full grime darkens to a quarter at most.
        const float darken = 1 - 0.75f * clampf(mGrime * dirt * 1.5f, 0, 1);
        for (std::size_t k = 0; k < 3; ++k)
            c[k] *= darken;
    }
    return c;
}

Float4 Shader::evaluate(float u, float v, float du, float dv) const
{
    if (mDerived) {
        Float4 out;
        for (std::size_t k = 0; k < 4; ++k) {
            const Channel& ch = mChannels[k];
            // Recurses into the source shader at the same point, so derived shaders can chain.
            const float value = ch.source ? ch.source->evaluate(u, v, du, dv)[std::size_t(ch.shuffle)] : 0.0f;
            out[k] = ch.levelMin + value * (ch.levelMax - ch.levelMin);
        }
        return out;
    }
    switch (mShading) {
    case Shading::Color: return color(pattern(u, v), u, v);
    case Shading::Gray: {
        const PatternSample s = pattern(u, v);
        // Source 1 picks tone, 2 the mask, 0 the height; the result is remapped into
        // Levels[0]..Levels[1] and shifted by the tone times the variation.
        const float source = mSource == 1 ? s.tone : mSource == 2 ? s.mask : s.height;
        const float g = clampf(mix(mLevels[0], mLevels[1], source) + (s.tone - 0.5f) * mVariation, 0, 1);
        return {g, g, g, 1};
    }
    case Shading::Normal: {
        // Slopes per unit of the tile, scaled so that strength 1 reads well at any size.
        const float dhdu = (pattern(u + du, v).height - pattern(u - du, v).height) / (2 * du);
        const float dhdv = (pattern(u, v + dv).height - pattern(u, v - dv).height) / (2 * dv);
        const float sx = -mStrength * dhdu / (64 * mPixelSizeX);
        // The DirectX convention flips green.
        const float sy = mStrength * dhdv / (64 * mPixelSizeY) * (mDirectX ? -1.0f : 1.0f);
        const float length = std::sqrt(sx * sx + sy * sy + 1);
        // Example: a flat height gives sx = sy = 0 and length 1, so the pixel is (0.5, 0.5, 1).
        return {0.5f + 0.5f * sx / length, 0.5f + 0.5f * sy / length, 0.5f + 0.5f / length, 1};
    }
    }
    // Reached only for shading values outside the three cases.
    return {0, 0, 0, 1};
}

} // namespace Vrl
