#pragma once
// The forms of the vector widgets, built in code as Qt's user-interface compiler builds them: a label over
// one row per component (X, Y, Z, W), each row a spin box, a slider and a reset button named "SpinX",
// "SliderX", "ResetX" and so on. The integer form ("SliderInt2") has integer spin boxes and sliders that
// page by 1; the float forms ("SliderVec2", "SliderVec3", "SliderVec4") have double spin boxes.
#include <array>

class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QSpinBox;
class QToolButton;
class QWidget;
class VorlaneSliderInput;

namespace Ui {
template <class SpinBox, int N> struct VectorInput
{
    static constexpr int kRows = N;

    QGridLayout* gridLayout;
    QLabel* label;
    std::array<SpinBox*, N> spins;
    std::array<VorlaneSliderInput*, N> sliders;
    std::array<QToolButton*, N> resets;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};

using SliderInt2 = VectorInput<QSpinBox, 2>;
using SliderVec2 = VectorInput<QDoubleSpinBox, 2>;
using SliderVec3 = VectorInput<QDoubleSpinBox, 3>;
using SliderVec4 = VectorInput<QDoubleSpinBox, 4>;
} // namespace Ui
