#pragma once
// Conversions of host numbers.
#include <climits>
#include <cmath>
#include <optional>

namespace Vorlane {
// A float as an int: truncated toward zero and held to the int range; none for a NaN.
inline std::optional<int> TruncateToInt(float value)
{
    if (std::isnan(value))
        return std::nullopt;
    const double truncated = std::trunc(static_cast<double>(value));
    return truncated <= double(INT_MIN) ? INT_MIN : truncated >= double(INT_MAX) ? INT_MAX : int(truncated);
}
} // namespace Vorlane
