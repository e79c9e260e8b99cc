#pragma once
// How the slider widgets map a float value onto an integer slider: a value v stands at position
// trunc(v x 100), the product taken in single precision and truncated toward zero (0.555 at 55, -0.255 at
// -25), and position n stands for n x 0.01 in single precision.
namespace Vorlane {
// A float truncated toward zero to an int. A value beyond the int range gives the nearest end of it, and
// a NaN gives 0: no float is ever converted with undefined behaviour.
int TruncateToInt(float value);
// The slider position of a value.
int SliderPosition(float value);
// The value of a slider position.
float SliderValue(int position);
// A spin box's double as a float: beyond the float range it gives the largest float of its sign, never a
// conversion with undefined behaviour; a NaN stays a NaN.
float ToFloat(double value);
// As the widgets compare floats: a comparison involving a NaN on either side is no difference.
inline bool Differs(float a, float b)
{
    return a < b || a > b;
}
} // namespace Vorlane
