// Evaluation of an output's generator at a point of the unit tile.
//
// A Shader is built once per computed output from the generator and the
// parameter values in force (sanitised here: non-finite values fall back to the
// defaults, counts are clamped), then evaluated for every pixel from any number of
// threads at once: it is immutable, and evaluation is a pure function of (u, v).
#pragma once

#include "EngineImage.h"
#include "Generator.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vrl {

using ParameterValues = std::array<Float4, kParameterCount>;

struct PatternSample
{
    float height = 1, tone = 0, mask = 1;
    Float4 color{1, 1, 1, 1}; // the image pattern's colour
};

class Shader
{
public:
    Shader(Pattern pattern, Shading shading, const ParameterValues& values,
           std::shared_ptr<const EngineImage> image, std::uint32_t textHash);

    // A derived shader: channel c is levelMin + sources[c] channel shuffle * (levelMax - levelMin).
    struct Channel
    {
        std::shared_ptr<const Shader> source; // null: the channel is levelMin
        int shuffle = 0;
        float levelMin = 0, levelMax = 1;
    };
    explicit Shader(const std::array<Channel, 4>& channels);

    // The colour at (u, v); du and dv are one pixel, for the slopes of normal maps.
    Float4 evaluate(float u, float v, float du, float dv) const;
    PatternSample pattern(float u, float v) const;

private:
    PatternSample bricks(float u, float v) const;
    PatternSample planks(float u, float v) const;
    PatternSample plates(float u, float v) const;
    PatternSample brushed(float u, float v) const;
    Float4 color(const PatternSample& s, float u, float v) const;

    Pattern mPattern = Pattern::Constant;
    Shading mShading = Shading::Color;
    std::shared_ptr<const EngineImage> mImage;
    std::array<Channel, 4> mChannels;
    bool mDerived = false;

    // Sanitised parameters.
    std::uint32_t mSeed = 0;
    std::int32_t mCellsX = 1, mCellsY = 1, mTilesX = 4, mTilesY = 8, mBond = 0, mDetail = 5, mSource = 0;
    float mGap = 0.05f, mBevel = 0.1f, mGrain = 0.3f, mRings = 12, mDistortion = 0.3f, mStrength = 1;
    float mCos = 1, mSin = 0, mRivetSize = 0.06f, mVariation = 0.5f, mGrime = 0;
    float mPixelSizeX = 1, mPixelSizeY = 1;
    bool mDirectX = false;
    std::array<bool, 4> mRivets{true, true, true, true};
    Float4 mColor0{}, mColor1{}, mColor2{}, mLevels{}, mTint{};
};

} // namespace Vrl
