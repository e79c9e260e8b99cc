#include "qt/widgets/SliderArithmetic.h"

#include "module/VorlaneNumbers.h"

#include <limits>

namespace Vorlane {
int SliderPosition(float value)
{
    const float scaled = value * 100.0f;
    return TruncateToInt(scaled).value_or(0);
}

float SliderValue(int position)
{
    return static_cast<float>(position) * 0.01f;
}

float ToFloat(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax)
        return std::numeric_limits<float>::max();
    if (value < -kMax)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}
} // namespace Vorlane
