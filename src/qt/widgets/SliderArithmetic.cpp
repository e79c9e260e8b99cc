/*
 * Implements the header's conversions, checking the range before each cast so that no cast runs on
 * an out-of-range value.
 */
#include "qt/widgets/SliderArithmetic.h"

#include <limits>

namespace Vorlane {
int TruncateToInt(float value)
{
    // 2^31 is exact in single precision; every float below it and above -2^31 truncates into the range.
    constexpr float kLimit = 2147483648.0f;
    // Only a NaN compares unequal to itself, so this catches it before any cast.
    if (!(value == value))
        return 0;
    // For example, 3e9f returns INT_MAX here instead of reaching the cast.
    if (value >= kLimit)
        return std::numeric_limits<int>::max();
    if (value <= -kLimit)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int SliderPosition(float value)
{
    const float scaled = value * 100.0f;
    return TruncateToInt(scaled);
}

float SliderValue(int position)
{
    // Position 55 gives 55 x 0.01f, the float nearest 0.55 after single-precision rounding.
    return static_cast<float>(position) * 0.01f;
}

float ToFloat(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    // For example, 1e39 returns the largest float; a NaN fails both tests and reaches the cast
    // unchanged.
    if (value > kMax)
        return std::numeric_limits<float>::max();
    if (value < -kMax)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}
} // namespace Vorlane
