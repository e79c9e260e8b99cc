// The vector widgets on the sample packages' inputs: integer2, float2, and the integer3 and integer4 inputs
// the float widgets show; one row per component, each with its own reset.
#include "panel_fixture.h"

#include "qt/widgets/SliderArithmetic.h"
#include "qt/widgets/VorlaneInt2Input.h"
#include "qt/widgets/VorlaneVec2Input.h"
#include "qt/widgets/VorlaneVec3Input.h"
#include "qt/widgets/VorlaneVec4Input.h"

#include <vorlane/framework/mathvector.h>

#include <QDoubleSpinBox>
#include <QSignalMapper>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {
using Int2 = Quendra::Math::Vector2<int>;
using Int3 = Quendra::Math::Vector3<int>;
using Int4 = Quendra::Math::Vector4<int>;
using Float2 = Quendra::Math::Vector2<float>;

TEST_F(PanelTest, Int2RowsEditTheirComponentAndResetAlone)
{
    LoadSample("brick_wall");
    OpenPanel();
    auto* tiles = Widget<VorlaneInt2Input>("tiles"); // 4,10 in 1,2 to 16,40
    ASSERT_NE(tiles, nullptr);
    // Control's third argument picks the row: 0 for x and 1 for y.
    QSpinBox* x = Control<QSpinBox>(tiles, "tiles", 0);
    QSpinBox* y = Control<QSpinBox>(tiles, "tiles", 1);
    QSlider* sliderY = Control<QSlider>(tiles, "tiles", 1);
    // Each row's slider takes its own component's range, here 2 to 40 for y, with no scaling
    // because the components are integers.
    EXPECT_EQ(sliderY->minimum(), 2);
    EXPECT_EQ(sliderY->maximum(), 40);
    EXPECT_EQ(sliderY->value(), 10);

    // Moving y's slider stores only y, keeps x at 4 and updates y's spin box.
    EXPECT_EQ(RendersOf([&] { HostQt::SetWidgetValue(sliderY, "12"); }), 1);
    EXPECT_EQ(Value<Int2>("tiles"), (Int2{{4, 12}}));
    EXPECT_EQ(y->value(), 12);
    EXPECT_EQ(RendersOf([&] { HostQt::SetWidgetValue(x, "6"); }), 1);
    EXPECT_EQ(Value<Int2>("tiles"), (Int2{{6, 12}}));

    // Each reset button maps to its row.
    auto* mapper = tiles->findChild<QSignalMapper*>();
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(mapper->mapping(0), tiles->findChild<QToolButton*>("ResetX"));
    EXPECT_EQ(mapper->mapping(1), tiles->findChild<QToolButton*>("ResetY"));
    // ResetX sets x back to its default 4 while y keeps 12.
    QTest::mouseClick(tiles->findChild<QToolButton*>("ResetX"), Qt::LeftButton);
    EXPECT_EQ(Value<Int2>("tiles"), (Int2{{4, 12}})) << "y keeps its value";
    EXPECT_EQ(x->value(), 4);

    // A script's point is truncated toward zero, and a float2 point refused by the float2 widget only.
    const Point2 point(2.7f, -2.7f);
    FPValue value;
    value.LoadPtr(TYPE_POINT2, const_cast<Point2*>(&point));
    // The Point2 is truncated toward zero, 2.7 to 2 and -2.7 to -2, and the input keeps -2 even
    // though that is below y's minimum of 2.
    tiles->SetInputValue(&value);
    EXPECT_EQ(Value<Int2>("tiles"), (Int2{{2, -2}}));
    EXPECT_EQ(x->value(), 2);
    EXPECT_EQ(y->value(), 2) << "the spin box holds its range";
}

TEST_F(PanelTest, Float2RowsClampEachComponentToItsRange)
{
    LoadSample("metal_plates", L"Brushed Metal");
    OpenPanel();
    auto* scale = Widget<VorlaneVec2Input>("scale");
    ASSERT_NE(scale, nullptr);
    QDoubleSpinBox* y = Control<QDoubleSpinBox>(scale, "scale", 1);
    const auto& desc = dynamic_cast<const Quendra::InputDescFloat2&>(Input("scale")->getDesc());
    const Float2 before = Value<Float2>("scale");
    // 100000 is beyond y's maximum, so y stores exactly that maximum and its slider shows it in
    // hundredths through SliderPosition.
    EXPECT_EQ(RendersOf([&] { HostQt::SetWidgetValue(y, "100000"); }), 1);
    EXPECT_EQ(Value<Float2>("scale")[1], desc.mMaxValue[1]);
    EXPECT_EQ(Value<Float2>("scale")[0], before[0]) << "x stays";
    EXPECT_EQ(Control<QSlider>(scale, "scale", 1)->value(), Vorlane::SliderPosition(desc.mMaxValue[1]));

    const Point3 point(1, 2, 3);
    FPValue other;
    other.LoadPtr(TYPE_POINT3, const_cast<Point3*>(&point));
    // A Point3 is refused: the listener names TYPE_POINT2_BR, one report "0" is taken, and x
    // stays.
    scale->SetInputValue(&other);
    EXPECT_EQ(HostCore::TakeListenerText(), L"Mismatch Type - Expected ParamType2::TYPE_POINT2_BR");
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"0"});
    EXPECT_EQ(Value<Float2>("scale")[0], before[0]);

    // Resetting Y leaves x exactly as the script gave it, not as its two-decimal spin box shows it.
    const Point2 fine(desc.mMinValue[0] + 0.555f, desc.mMinValue[1]);
    FPValue byScript;
    byScript.LoadPtr(TYPE_POINT2_BR, const_cast<Point2*>(&fine));
    scale->SetInputValue(&byScript);
    QTest::mouseClick(scale->findChild<QToolButton*>("ResetY"), Qt::LeftButton);
    EXPECT_EQ(Value<Float2>("scale"), (Float2{{fine.x, desc.mDefaultValue[1]}}));
}

TEST_F(PanelTest, IntegerVectorsShownAsFloatsStoreTruncatedIntegers)
{
    LoadSample("metal_plates");
    OpenPanel();
    auto* paint = Widget<VorlaneVec3Input>("paint_color"); // 46,84,61 in 0 to 255
    ASSERT_NE(paint, nullptr);
    QSlider* green = Control<QSlider>(paint, "paint_color", 1);
    // The integer3 input is shown by a float widget in hundredths: 0 to 255 becomes 0 to 25500,
    // and 84 becomes 8400.
    EXPECT_EQ(green->maximum(), 25500);
    EXPECT_EQ(green->value(), 8400);
    // 12345 hundredths is 123.45, which is stored truncated as 123 in y only.
    EXPECT_EQ(RendersOf([&] { HostQt::SetWidgetValue(green, "12345"); }), 1);
    EXPECT_EQ(Value<Int3>("paint_color"), (Int3{{46, 123, 61}})) << "123.45 stored as 123";

    // Typing past the maximum in row Z: the spin box shows 255, the input's z becomes 255, x and y stay.
    HostQt::SetWidgetValue(Control<QDoubleSpinBox>(paint, "paint_color", 2), "300");
    EXPECT_EQ(Value<Int3>("paint_color"), (Int3{{46, 123, 255}}));
    EXPECT_EQ(Control<QDoubleSpinBox>(paint, "paint_color", 2)->value(), 255);
    // ResetY restores y's default of 84, while x and the clamped z stay.
    QTest::mouseClick(paint->findChild<QToolButton*>("ResetY"), Qt::LeftButton);
    EXPECT_EQ(Value<Int3>("paint_color"), (Int3{{46, 84, 255}}));

    auto* rivets = Widget<VorlaneVec4Input>("rivets");
    ASSERT_NE(rivets, nullptr);
    // Moving the rivets' z slider to 0 stores z = 0, and the other components stay at 1.
    EXPECT_EQ(RendersOf([&] { HostQt::SetWidgetValue(Control<QSlider>(rivets, "rivets", 2), "0"); }), 1);
    EXPECT_EQ(Value<Int4>("rivets"), (Int4{{1, 1, 0, 1}}));
    const Point4 point(0, 1.9f, 1, -0.5f);
    FPValue value;
    value.LoadPtr(TYPE_POINT4_BR, const_cast<Point4*>(&point));
    mMap->GetVorlaneInput().SetInputByIdentifier(L"rivets", &value);
    // The Point4 components are truncated toward zero, so 1.9 gives 1 and -0.5 gives 0.
    EXPECT_EQ(Value<Int4>("rivets"), (Int4{{0, 1, 1, 0}}));
}
} // namespace
