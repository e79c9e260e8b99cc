// The vocabulary of the procedural generators an assembly output runs.
//
// An output is a pattern (a height field with a per-cell tone and a mask) seen
// through a shading (colour, grey levels or a normal map). Parameters feed both;
// each is a constant of up to four components, optionally overwritten by the
// value of an input of the same graph, scaled. A derived output instead takes
// each channel from a channel of another output, with a levels remap.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Vrl {

enum class Pattern : std::uint8_t {
    Constant = 0, // flat: height 1, tone 0
    Gradient = 1, // linear ramp along Angle
    Noise = 2,    // tileable fractal noise
    Bricks = 3,   // brick courses with mortar, bevelled edges
    Planks = 4,   // wooden boards with growth rings
    Plates = 5,   // metal panels with rivets
    Image = 6,    // an image input, tiled
    Brushed = 7,  // streaks of brushed metal along Angle
    Derived = 255 // channels taken from other outputs (made by the linker)
};
constexpr int kPatternCount = 8;

enum class Shading : std::uint8_t {
    Color = 0, // Color2 in the gaps, Color0..Color1 by tone on the cells, tinted, darkened by grime
    Gray = 1,  // Levels.x..Levels.y by height (or tone, or mask: Source), shifted by tone * Variation
    Normal = 2 // tangent-space normal of the height field
};
constexpr int kShadingCount = 3;

enum class Parameter : std::uint8_t {
    Scale,
    Seed,
    Color0,
    Color1,
    Color2,
    Levels,
    Tiles,
    Gap,
    Bond,
    Bevel,
    Grain,
    Detail,
    Angle,
    Rings,
    Distortion,
    Strength,
    Size,
    RandomSeed,
    PixelSize,
    NormalFormat,
    Image,
    Text,
    Rivets,
    RivetSize,
    Variation,
    Grime,
    GrimeOn,
    Tint,
    Source
};
constexpr int kParameterCount = 29;

using Float4 = std::array<float, 4>;

struct ParameterInfo
{
    std::string_view name; // as written in package sources
    Float4 defaultValue;
};

const ParameterInfo& parameterInfo(Parameter parameter);
std::string_view patternName(Pattern pattern);
std::string_view shadingName(Shading shading);

// Lookups by name for the packer; false when the name is unknown.
bool parameterByName(std::string_view name, Parameter& out);
bool patternByName(std::string_view name, Pattern& out);
bool shadingByName(std::string_view name, Shading& out);

} // namespace Vrl
