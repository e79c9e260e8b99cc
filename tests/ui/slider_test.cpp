// The slider arithmetic the float widgets share, and the slider control that needs the focus for the wheel.
#include "qt/widgets/SliderArithmetic.h"
#include "qt/widgets/VorlaneSliderInput.h"

#include <QApplication>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <limits>

namespace {
TEST(SliderArithmetic, TruncatesTheSinglePrecisionProductAndClampsWhatDoesNotFit)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float value;
        int position;
    } cases[] = {
        {0.25f, 25},
        {0.555f, 55},
        {-0.255f, -25},
        {0.37f, 37}, // 0.37f x 100 is 37.0 in floats
        {1e7f, 1000000000},
        {2.2e7f, 2147483647},
        {-2.2e7f, -2147483647 - 1},
        {inf, 2147483647},
        {-inf, -2147483647 - 1},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {-21474836.48f, -2147483647 - 1}, // exactly -2^31 after scaling: fits
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vorlane::SliderPosition(c.value), c.position) << c.value;
    // SliderValue goes the other way, multiplying the position by 0.01f, and the first check
    // compares that product exactly.
    EXPECT_EQ(Vorlane::SliderValue(37), 37 * 0.01f);
    EXPECT_EQ(Vorlane::SliderValue(-25), -0.25f);
}

// Differs counts any comparison with NaN as no change, so a NaN never makes a widget store or
// render.
TEST(SliderArithmetic, ANaNIsNeverADifference)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Vorlane::Differs(nan, 1.0f));
    EXPECT_FALSE(Vorlane::Differs(1.0f, nan));
    EXPECT_FALSE(Vorlane::Differs(0.5f, 0.5f));
    EXPECT_TRUE(Vorlane::Differs(0.5f, 0.55f));
}

TEST(SliderInput, TakesTheWheelOnlyWithTheFocus)
{
    QWidget window;
    auto* slider = new VorlaneSliderInput;
    slider->setParent(&window);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setValue(20);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    window.show();
    QApplication::setActiveWindow(&window);
    other->setFocus();
    ASSERT_FALSE(slider->hasFocus());
    // The event carries an upward angle delta of 120, one wheel notch, at a point inside the
    // slider, and is sent straight to the slider.
    auto turn = [slider] {
        QWheelEvent wheel(QPointF(5, 5), slider->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(slider, &wheel);
    };
    turn();
    EXPECT_EQ(slider->value(), 20) << "a wheel over a slider without the focus leaves it";
    slider->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(slider->hasFocus());
    turn();
    // With the focus, the same notch moves the slider.
    EXPECT_NE(slider->value(), 20);
}
} // namespace
