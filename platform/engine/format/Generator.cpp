/*
 * Maps the Parameter, Pattern and Shading enums to their source names and default values through
 * tables indexed by enum value, with a linear reverse lookup by name.
 */
#include "Generator.h"

namespace Vrl {

namespace {

// Indexed by Parameter value, so the order must match the enum; for example, Parameter::Tiles is
// 6, which gives "tiles" with defaults {4, 8, 0, 0}.
constexpr ParameterInfo kParameters[kParameterCount] = {
    {"scale", {1, 1, 0, 0}},
    {"seed", {0, 0, 0, 0}},
    {"color0", {0.5f, 0.5f, 0.5f, 1}},
    {"color1", {0.5f, 0.5f, 0.5f, 1}},
    {"color2", {0.2f, 0.2f, 0.2f, 1}},
    {"levels", {0, 1, 0, 0}},
    {"tiles", {4, 8, 0, 0}},
    {"gap", {0.05f, 0, 0, 0}},
    {"bond", {0, 0, 0, 0}},
    {"bevel", {0.1f, 0, 0, 0}},
    {"grain", {0.3f, 0, 0, 0}},
    {"detail", {5, 0, 0, 0}},
    {"angle", {0, 0, 0, 0}},
    {"rings", {12, 0, 0, 0}},
    {"distortion", {0.3f, 0, 0, 0}},
    {"strength", {1, 0, 0, 0}},
    {"size", {9, 9, 0, 0}},
    {"randomseed", {0, 0, 0, 0}},
    {"pixelsize", {1, 1, 0, 0}},
    {"normalformat", {0, 0, 0, 0}},
    {"image", {0, 0, 0, 0}},
    {"text", {0, 0, 0, 0}},
    {"rivets", {1, 1, 1, 1}},
    {"rivetsize", {0.06f, 0, 0, 0}},
    {"variation", {0.5f, 0, 0, 0}},
    {"grime", {0, 0, 0, 0}},
    {"grimeon", {1, 0, 0, 0}},
    {"tint", {1, 1, 1, 0}},
    {"source", {0, 0, 0, 0}},
};

// Covers codes 0 to 7 only; Derived (255) has no entry here.
constexpr std::string_view kPatterns[kPatternCount] = {"constant", "gradient", "noise", "bricks",
                                                       "planks",   "plates",   "image", "brushed"};
constexpr std::string_view kShadings[kShadingCount] = {"color", "gray", "normal"};

} // namespace

const ParameterInfo& parameterInfo(Parameter parameter)
{
    return kParameters[int(parameter)];
}

std::string_view patternName(Pattern pattern)
{
    // Derived is handled before indexing because its code lies past the table.
    return pattern == Pattern::Derived ? "derived" : kPatterns[int(pattern)];
}

std::string_view shadingName(Shading shading)
{
    return kShadings[int(shading)];
}

// Exact, case-sensitive match; out is left unchanged when no name matches.
bool parameterByName(std::string_view name, Parameter& out)
{
    for (int i = 0; i < kParameterCount; ++i)
        if (kParameters[i].name == name)
            return out = Parameter(i), true;
    return false;
}

bool patternByName(std::string_view name, Pattern& out)
{
    // Never yields Derived, since "derived" is absent from the table, so that pattern cannot be
    // named this way.
    for (int i = 0; i < kPatternCount; ++i)
        if (kPatterns[i] == name)
            return out = Pattern(i), true;
    return false;
}

bool shadingByName(std::string_view name, Shading& out)
{
    for (int i = 0; i < kShadingCount; ++i)
        if (kShadings[i] == name)
            return out = Shading(i), true;
    return false;
}

} // namespace Vrl
