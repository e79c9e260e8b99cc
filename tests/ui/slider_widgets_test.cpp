// The float and integer slider widgets on the sample packages' inputs, driven as a user drives them.
#include "panel_fixture.h"

#include "qt/widgets/VorlaneBoolInput.h"
#include "qt/widgets/VorlaneFloatSlider.h"
#include "qt/widgets/VorlaneInt2Input.h"
#include "qt/widgets/VorlaneIntSlider.h"
#include "qt/widgets/VorlaneVec3Input.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <memory>

namespace {
// Each test starts with metal_plates loaded and its panel open, and holds the seam widget's
// slider, spin box and reset button.
class FloatSliderTest : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        LoadSample("metal_plates");
        OpenPanel();
        // The slider works in hundredths: the range 0 to 0.1 becomes 0 to 10, and 0.012 becomes
        // 1.2, truncated to position 1.
        widget = Widget<VorlaneFloatSlider>("seam"); // 0.012 in 0 to 0.1
        ASSERT_NE(widget, nullptr);
        slider = Control<QSlider>(widget, "seam");
        spin = Control<QDoubleSpinBox>(widget, "seam");
        reset = Control<QToolButton>(widget, "toolButton");
        ASSERT_TRUE(slider && spin && reset);
    }

    // Types the text into the spin box and leaves it, as a user does.
    void Type(const char* text)
    {
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Return);
    }

    VorlaneFloatSlider* widget = nullptr;
    QSlider* slider = nullptr;
    QDoubleSpinBox* spin = nullptr;
    QToolButton* reset = nullptr;
};

TEST_F(FloatSliderTest, BindingShowsTheInputAndWritesNothing)
{
    EXPECT_EQ(Value<float>("seam"), 0.012f) << "the spin box shows 0.01 and the slider 1; the input stays";
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 10);
    EXPECT_EQ(slider->value(), 1);
    // The spin box shows two decimals, so 0.012 reads "0.01" while the input keeps 0.012.
    EXPECT_EQ(spin->text(), "0.01");
    EXPECT_EQ(Control<QLabel>(widget, "label")->text(), "Seam Width");
    EXPECT_EQ(slider->toolTip(), spin->toolTip());
    EXPECT_FALSE(Control<QToolButton>(widget, "toolButton")->icon().isNull()) << "the host's reset icon";

    // The focus passing through the spin box without an edit stores nothing either.
    spin->setFocus();
    Control<QSlider>(widget, "seam")->setFocus();
    EXPECT_EQ(Value<float>("seam"), 0.012f);
}

TEST_F(FloatSliderTest, TheSliderStoresItsHundredthsWithOneRender)
{
    QSignalSpy moved(slider, &QSlider::valueChanged);
    // Position 3 is stored as 3 * 0.01f, the slider's own arithmetic, and the spin box follows,
    // all with one render.
    EXPECT_EQ(RendersOf([&] { HostQt::SetWidgetValue(slider, "3"); }), 1);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(Value<float>("seam"), 3 * 0.01f);
    EXPECT_NEAR(spin->value(), 0.03, 1e-9);
}

TEST_F(FloatSliderTest, AFinishedSpinEditIsClampedToTheRange)
{
    const struct
    {
        const char* typed;
        float stored;
        int position;
    } cases[] = {{"0.04", 0.04f, 4}, {"1.5", 0.1f, 10}, {"-3", 0.0f, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(RendersOf([&] { Type(c.typed); }), 1) << c.typed;
        EXPECT_EQ(Value<float>("seam"), c.stored) << c.typed;
        EXPECT_EQ(slider->value(), c.position) << c.typed;
        EXPECT_NEAR(spin->value(), c.stored, 1e-6) << c.typed;
    }
}

TEST_F(FloatSliderTest, ResetPutsTheExactDefaultBack)
{
    // Moving the slider away first makes the reset a real change, so it renders once.
    HostQt::SetWidgetValue(slider, "4");
    EXPECT_EQ(RendersOf([&] { QTest::mouseClick(reset, Qt::LeftButton); }), 1);
    // The default comes back exactly as 0.012, not as the 0.01 the spin box showed or the 1 of the
    // slider.
    EXPECT_EQ(Value<float>("seam"), 0.012f);
    EXPECT_EQ(slider->value(), 1);
}

TEST_F(FloatSliderTest, AScriptValueIsKeptExactlyAndAWrongTypeChangesNothing)
{
    const FPValue exact(TYPE_FLOAT_BR, 0.0255f);
    EXPECT_EQ(RendersOf([&] { mMap->GetVorlaneInput().SetInputByIdentifier(L"seam", &exact); }), 1);
    EXPECT_EQ(Value<float>("seam"), 0.0255f) << "the controls show 2 and 0.03; the input keeps the value";
    // 0.0255 scales to 2.55, which truncates to position 2.
    EXPECT_EQ(slider->value(), 2);

    const FPValue wrong(TYPE_INT, 1);
    // An integer is refused: nothing renders, the listener names both accepted float types, and
    // the exact value stays.
    EXPECT_EQ(RendersOf([&] { mMap->GetVorlaneInput().SetInputByIdentifier(L"seam", &wrong); }), 0);
    EXPECT_EQ(HostCore::TakeListenerText(),
              L"Mismatch Type - Expected ParamType::TYPE_FLOATorParamType2::TYPE_FLOAT_BR");
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"0"});
    EXPECT_EQ(Value<float>("seam"), 0.0255f);
}

TEST_F(FloatSliderTest, AMinimumAboveTheMaximumWins)
{
    // The input's description is reached through a const reference, so it is cast to writable to
    // set a minimum of 1 above a maximum of 0; the old pair is saved first.
    auto& desc = const_cast<Quendra::InputDescFloat&>(
        dynamic_cast<const Quendra::InputDescFloat&>(Input("seam")->getDesc()));
    const auto saved = std::make_pair(desc.mMinValue, desc.mMaxValue);
    desc.mMinValue = 1, desc.mMaxValue = 0;
    Type("0.5");
    // With the range reversed the minimum decides, so typing 0.5 stores 1.
    EXPECT_EQ(Value<float>("seam"), 1.0f);
    // This puts the range back; the checks before it are non-fatal, so it runs even when one of
    // them fails.
    std::tie(desc.mMinValue, desc.mMaxValue) = saved;
}

TEST_F(PanelTest, IntSlidersShowTheirRangeAndTheSeedGoesToTheLargestInt)
{
    LoadSample("brick_wall");
    OpenPanel();
    // The widget and its controls are looked up as "$randomseed", while the script identifier used
    // below is "randomseed" without the sign.
    auto* seed = Widget<VorlaneIntSlider>("$randomseed");
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(Control<QLabel>(seed, "label")->text(), "Random Seed");
    // The seed's range reaches the largest int, and this integer slider shows it unscaled.
    EXPECT_EQ(Control<QSpinBox>(seed, "$randomseed")->maximum(), 2147483647);
    EXPECT_EQ(Control<QSlider>(seed, "$randomseed")->maximum(), 2147483647);

    QSpinBox* spin = Control<QSpinBox>(seed, "$randomseed");
    EXPECT_EQ(RendersOf([&] { HostQt::SetWidgetValue(spin, "7"); }), 1);
    EXPECT_EQ(Value<int>("$randomseed"), 7);
    EXPECT_EQ(Control<QSlider>(seed, "$randomseed")->value(), 7);

    const FPValue viaScript(TYPE_INT_BR, 42);
    // A script value moves the spin box as well as the input.
    mMap->GetVorlaneInput().SetInputByIdentifier(L"randomseed", &viaScript);
    EXPECT_EQ(spin->value(), 42);
    EXPECT_EQ(Value<int>("$randomseed"), 42);
    // Reset sets the seed back to 0.
    QTest::mouseClick(Control<QToolButton>(seed, "toolButton"), Qt::LeftButton);
    EXPECT_EQ(Value<int>("$randomseed"), 0);
    EXPECT_EQ(spin->value(), 0);
}

TEST_F(PanelTest, AWidgetWithoutAnInputDoesNothing)
{
    // A widget with no parent and no input reports "Input" once; its slider, named "floatSlider"
    // while unbound, and its reset button then raise no report.
    VorlaneFloatSlider unbound(nullptr, nullptr);
    unbound.IntializeWithInput(nullptr);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Input"});
    HostQt::SetWidgetValue(Control<QSlider>(&unbound, "floatSlider"), "30");
    QTest::mouseClick(Control<QToolButton>(&unbound, "toolButton"), Qt::LeftButton);
    EXPECT_EQ(TakeReports(), std::vector<std::string>());
}

// What a user sees of a widget: every child's object name and tool tip, and the labels' texts.
std::vector<std::string> Appearance(QWidget* widget)
{
    std::vector<std::string> seen;
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        seen.push_back(child->objectName().toStdString() + " | " + child->toolTip().toStdString());
        if (auto* label = qobject_cast<QLabel*>(child))
            seen.push_back(label->text().toStdString());
    }
    return seen;
}

TEST_F(PanelTest, ASecondBindingIsRefusedAndChangesNothing)
{
    LoadSample("brick_wall");
    OpenPanel();
    const struct
    {
        const char* widget;
        // make builds a fresh unbound widget of the type; first is an input that widget binds to,
        // and second is a further input offered afterwards.
        std::function<std::unique_ptr<QWidget>()> make;
        const char* first;
        const char* second;
    } cases[] = {
        {"float slider", [] { return std::make_unique<VorlaneFloatSlider>(nullptr, nullptr); }, "bevel",
         "roughness"},
        {"integer slider", [] { return std::make_unique<VorlaneIntSlider>(nullptr, nullptr); }, "$randomseed",
         "bond"},
        {"integer pair", [] { return std::make_unique<VorlaneInt2Input>(nullptr, nullptr); }, "tiles",
         "$outputsize"},
        {"vector of three", [] { return std::make_unique<VorlaneVec3Input>(nullptr, nullptr); },
         "brick_color", "mortar_color"},
        {"check box", [] { return std::make_unique<VorlaneBoolInput>(nullptr, nullptr); }, "weathering",
         "bond"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widget);
        const std::unique_ptr<QWidget> widget = c.make();
        auto* controller = dynamic_cast<iInputController*>(widget.get());
        ASSERT_NE(controller, nullptr);
        controller->IntializeWithInput(Input(c.first));
        ASSERT_EQ(TakeReports(), std::vector<std::string>());
        const auto shown = Appearance(widget.get());
        // The second binding is refused with a "!mInput" report, the widget keeps its first input,
        // and nothing it shows changes.
        controller->IntializeWithInput(Input(c.second));
        EXPECT_EQ(TakeReports(), std::vector<std::string>{"!mInput"});
        EXPECT_EQ(controller->GetInput(), Input(c.first));
        EXPECT_EQ(Appearance(widget.get()), shown);
    }
}

TEST_F(PanelTest, AWidgetWhoseInputIsGoneDoesNothing)
{
    LoadSample("brick_wall");
    OpenPanel();
    // The widget outlives its input: the package goes (a load that fails leaves the old widgets up).
    VorlaneFloatSlider widget(nullptr, nullptr);
    widget.IntializeWithInput(Input("bevel"));
    // After the unload the widget's input is gone, and the slider, spin box and reset actions
    // below must not reach it.
    mMap->UnloadPackage();
    HostQt::SetWidgetValue(Control<QSlider>(&widget, "bevel"), "30");
    HostQt::SetWidgetValue(Control<QDoubleSpinBox>(&widget, "bevel"), "0.5");
    QTest::mouseClick(Control<QToolButton>(&widget, "toolButton"), Qt::LeftButton);
    EXPECT_EQ(Control<QSlider>(&widget, "bevel")->value(), 30) << "the control moved; nothing behind it did";
}
} // namespace
