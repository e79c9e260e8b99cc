// The toggle, colour, combo-box and text widgets on the sample packages' inputs.
#include "panel_fixture.h"

#include "module/VorlaneText.h"
#include "qt/widgets/VorlaneBoolInput.h"
#include "qt/widgets/VorlaneColorInput.h"
#include "qt/widgets/VorlaneComboInput.h"
#include "qt/widgets/VorlaneStringInput.h"
#include "qt/widgets/VorlaneTextInput.h"

#include <vorlane/framework/mathvector.h>

#include <hostsdk/Accelerators.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/qt/QMaxColorSwatch.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {
using Float3 = Quendra::Math::Vector3<float>;
using Float4 = Quendra::Math::Vector4<float>;

TEST_F(PanelTest, TheToggleStoresOneOrZeroAndResetsToTheDefault)
{
    // The checked box stands for 1 and the cleared box for 0; the test walks a click, a reset, a
    // matching script value and a mismatched one, and checks the stored number after each.
    LoadSample("brick_wall");
    OpenPanel();
    auto* toggle = Widget<VorlaneBoolInput>("weathering"); // default 1
    ASSERT_NE(toggle, nullptr);
    QCheckBox* box = Control<QCheckBox>(toggle, "weathering");
    EXPECT_TRUE(box->isChecked());
    QSignalSpy toggled(box, &QCheckBox::toggled);
    // One click flips the box from its default, which should give exactly one toggled signal and
    // one render, after which the input holds 0.
    EXPECT_EQ(RendersOf([&] { QTest::mouseClick(box, Qt::LeftButton); }), 1);
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_EQ(Value<int>("weathering"), 0);
    // The row's reset button puts the default 1 back with a single render and checks the box
    // again, so the box follows the input rather than the user's last click.
    EXPECT_EQ(
        RendersOf([&] { QTest::mouseClick(Control<QToolButton>(toggle, "toolButton"), Qt::LeftButton); }), 1);
    EXPECT_EQ(Value<int>("weathering"), 1);
    EXPECT_TRUE(box->isChecked());

    // A TYPE_BOOL value from a script is taken: the input becomes 0 and the open panel's box
    // clears to match.
    const FPValue off(TYPE_BOOL, 0);
    mMap->GetVorlaneInput().SetInputByIdentifier(L"weathering", &off);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(Value<int>("weathering"), 0);
    // A TYPE_INT value is refused even though its number is a valid state: the listener names the
    // expected type, one report "0" is taken, and the input keeps 0.
    const FPValue number(TYPE_INT, 1);
    mMap->GetVorlaneInput().SetInputByIdentifier(L"weathering", &number);
    EXPECT_EQ(HostCore::TakeListenerText(), L"Mismatch Type - Expected ParamType::TYPE_BOOL");
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"0"});
    EXPECT_EQ(Value<int>("weathering"), 0);
}

TEST_F(PanelTest, TheListChoosesNamedValuesAndRefusesOthers)
{
    LoadSample("brick_wall");
    OpenPanel();
    auto* bond = Widget<VorlaneComboInput>("bond");
    ASSERT_NE(bond, nullptr);
    QComboBox* list = Control<QComboBox>(bond, "comboBox");
    ASSERT_GE(list->count(), 2);
    EXPECT_EQ(list->currentIndex(), 0);
    // Choosing row 1 stores that row's item data, not the row number, so the check reads the
    // expected number back from the list.
    EXPECT_EQ(RendersOf([&] { HostQt::SetWidgetValue(list, "1"); }), 1);
    EXPECT_EQ(Value<int>("bond"), list->itemData(1).toInt());

    const FPValue outside(TYPE_INT_BR, 99);
    // 99 is no item's number, so the script's set causes no render, leaves the list on row 1 and
    // writes the range message to the listener.
    EXPECT_EQ(RendersOf([&] { mMap->GetVorlaneInput().SetInputByIdentifier(L"bond", &outside); }), 0);
    EXPECT_EQ(HostCore::TakeListenerText(),
              L"Attempted to set combobox property: bond to a value out of its range.");
    EXPECT_EQ(list->currentIndex(), 1);
    // Item 0's own number is taken from the script: one render, and the list moves back to row 0.
    const FPValue first(TYPE_INT_BR, list->itemData(0).toInt());
    EXPECT_EQ(RendersOf([&] { mMap->GetVorlaneInput().SetInputByIdentifier(L"bond", &first); }), 1);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(Value<int>("bond"), list->itemData(0).toInt());
}

// A number that no item has is refused alike from a script and from the block, with the panel open or closed:
// the input and the block keep the value, nothing renders, and the listener names the input. An item's number
// is taken on every road.
TEST_F(PanelTest, AListNumberNoItemHasIsRefusedWithThePanelOpenOrClosed)
{
    LoadSample("brick_wall");
    const ParamID id = mMap->GetVorlaneInput().GetParamIdForInput(Input("bond"));
    ASSERT_GE(id, 0);
    // The panel is opened on the second outer pass and stays open, so the first two inner runs
    // cover the closed panel and the last two the open one.
    for (const bool panel : {false, true}) {
        if (panel)
            OpenPanel();
        for (const bool script : {true, false}) {
            SCOPED_TRACE(std::string(panel ? "panel open, " : "panel closed, ") +
                         (script ? "script" : "block"));
            IParamBlock2* block = mMap->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId);
            ASSERT_NE(block, nullptr);
            // set sends the number down the chosen road, either the script's identifier call or a
            // direct write to the dynamic block at time 0, and returns how many renders that
            // caused.
            auto set = [&](int number) {
                const FPValue value(TYPE_INT_BR, number);
                return RendersOf([&] {
                    if (script)
                        mMap->GetVorlaneInput().SetInputByIdentifier(L"bond", &value);
                    else
                        block->SetValue(id, 0, number);
                });
            };
            const int before = Value<int>("bond");
            EXPECT_EQ(set(99), 0);
            EXPECT_EQ(HostCore::TakeListenerText(),
                      L"Attempted to set combobox property: bond to a value out of its range.");
            EXPECT_EQ(Value<int>("bond"), before);
            EXPECT_EQ(block->GetInt(id), before);
            // The accepted number must differ from the current one for a render to follow, so
            // items 1 and 2 are used in turn: a current value of 0 gives 2, and the next pass,
            // starting from 2, gives 1.
            const int item = before == 2 ? 1 : 2;
            EXPECT_EQ(set(item), 1);
            EXPECT_EQ(Value<int>("bond"), item);
            // Taking the listener text again after an accepted value must yield nothing, so only
            // refused numbers write to it.
            EXPECT_EQ(HostCore::TakeListenerText(), L"");
        }
    }
}

TEST_F(PanelTest, AListWhoseValueMatchesNoItemShowsNoneAndStoresNothing)
{
    LoadSample("brick_wall");
    // The value is written before the panel exists, so the list first meets a number with no item
    // when it binds.
    Value<int>("bond") = 7; // no item has it
    OpenPanel();
    QComboBox* list = Control<QComboBox>(Widget<VorlaneComboInput>("bond"), "comboBox");
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(Value<int>("bond"), 7) << "binding writes nothing into the input";
}

TEST_F(PanelTest, ThePickedColourTakesTheScriptsRoadOnceAndTheSwatchShowsWhatTheInputTook)
{
    LoadSample("wood_planks");
    OpenPanel();
    auto* earlywood = Widget<VorlaneColorInput>("earlywood"); // float3
    auto* stain = Widget<VorlaneColorInput>("stain");         // float4, alpha 0
    ASSERT_TRUE(earlywood && stain);
    auto* swatch = earlywood->findChild<MaxSDK::QMaxColorSwatch*>();
    // The float3 input has no alpha and shows opaque; the float4 one shows its own alpha of 0.
    EXPECT_EQ(swatch->value(), AColor(0.74f, 0.54f, 0.33f, 1.0f));
    EXPECT_EQ(stain->findChild<MaxSDK::QMaxColorSwatch*>()->value(), AColor(0.42f, 0.25f, 0.12f, 0.0f));

    QSignalSpy changed(swatch, &MaxSDK::QMaxColorSwatch::valueChanged);
    // The swatch is set as a user picks a colour, given as three comma-separated channels, and one
    // render follows.
    EXPECT_EQ(RendersOf([&] { HostQt::SetWidgetValue(swatch, "0.1,0.2,0.3"); }), 1);
    EXPECT_EQ(changed.count(), 1)
        << "storing and showing the colour again does not come back through the swatch";
    EXPECT_EQ(Value<Float3>("earlywood"), (Float3{{0.1f, 0.2f, 0.3f}}));

    // A TYPE_FRGBA value with alpha 0.25 is taken by the float4 input, but the swatch reads back
    // alpha 1.
    const FPValue frgba(TYPE_FRGBA, AColor(0.5f, 0.5f, 0.5f, 0.25f));
    mMap->GetVorlaneInput().SetInputByIdentifier(L"stain", &frgba);
    EXPECT_EQ(stain->findChild<MaxSDK::QMaxColorSwatch*>()->value(), AColor(0.5f, 0.5f, 0.5f, 1.0f))
        << "a colour is stored opaque";
    // A TYPE_COLOR, which carries no alpha, is also taken by the float4 input and shows alpha 1.
    const FPValue color(TYPE_COLOR, Color(0.2f, 0.2f, 0.2f));
    mMap->GetVorlaneInput().SetInputByIdentifier(L"stain", &color);
    EXPECT_EQ(stain->findChild<MaxSDK::QMaxColorSwatch*>()->value(), AColor(0.2f, 0.2f, 0.2f, 1.0f));

    // Reset restores the default in both the swatch and the float3 input.
    QTest::mouseClick(Control<QToolButton>(earlywood, "toolButton"), Qt::LeftButton);
    EXPECT_EQ(swatch->value(), AColor(0.74f, 0.54f, 0.33f, 1.0f));
    EXPECT_EQ(Value<Float3>("earlywood"), (Float3{{0.74f, 0.54f, 0.33f}}));
}

TEST_F(PanelTest, TheTextBoxStoresEachEditAndKeepsTheShortcutsOffWhileItHasTheFocus)
{
    LoadSample("metal_plates");
    OpenPanel();
    auto* serial = Widget<VorlaneStringInput>("serial");
    ASSERT_NE(serial, nullptr);
    auto* box = serial->findChild<VorlaneTextInput*>("lineEdit");
    EXPECT_EQ(box->toPlainText(), "AX-1042");
    QSignalSpy edited(box, &QTextEdit::textChanged);
    // Focus in the box switches the host's accelerators off, so keys typed here are not taken as
    // shortcuts.
    box->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(AcceleratorsEnabled());
    // End moves the cursor past the default text so the typed letter is appended; the single
    // textChanged already stores the new text without the focus leaving the box.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, "Z");
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(Text("serial"), "AX-1042Z");
    // Moving the focus to another control of the same row switches the accelerators back on.
    Control<QToolButton>(serial, "toolButton")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(AcceleratorsEnabled());

    // A script's text is held as UTF-8, and shown.
    MSTR wide(std::wstring(L"B\u0142"));
    FPValue value;
    // The wide string is loaded by pointer as TYPE_TSTR_BR; the input then holds its UTF-8 bytes,
    // and the box shows the same text decoded back.
    value.LoadPtr(TYPE_TSTR_BR, &wide);
    mMap->GetVorlaneInput().SetInputByIdentifier(L"serial", &value);
    EXPECT_EQ(Text("serial"), "B\xC5\x82");
    EXPECT_EQ(box->toPlainText(), QString::fromUtf8("B\xC5\x82"));
    // Reset brings back the sample's default text in the box.
    QTest::mouseClick(Control<QToolButton>(serial, "toolButton"), Qt::LeftButton);
    EXPECT_EQ(box->toPlainText(), "AX-1042");
}
// Texts beyond ASCII read the same in the box, in the input (UTF-8: the bytes the engine gets) and through
// the block, whether the user typed them or a script gave them.
TEST_F(PanelTest, TheTextBoxTheInputAndTheBlockAgreeOnEveryText)
{
    LoadSample("metal_plates");
    OpenPanel();
    auto* box = Widget<VorlaneStringInput>("serial")->findChild<VorlaneTextInput*>("lineEdit");
    IParamBlock2* block = mMap->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId);
    const ParamID id = mMap->GetVorlaneInput().GetParamIdForInput(Input("serial"));
    const std::string texts[] = {"J\xC3\xBCrgen", "\xE9\x87\x91\xE5\xB1\x9E", "Bolt \xF0\x9F\x94\xA9"};
    // Each text goes through both roads, first typed into the box and then given by a script;
    // after each, the input and the block's string re-encoded to UTF-8 must equal the original
    // bytes.
    for (const std::string& utf8 : texts) {
        SCOPED_TRACE(utf8);
        const QString text = QString::fromUtf8(utf8.c_str());
        ASSERT_TRUE(HostQt::SetWidgetValue(box, text));
        EXPECT_EQ(Text("serial"), utf8);
        EXPECT_EQ(EncodeUtf8(block->GetStr(id)), utf8);

        // The box is first set to another text, so the script's set is a real change and the box
        // showing the text afterwards proves the script reached it rather than the earlier typing.
        ASSERT_TRUE(HostQt::SetWidgetValue(box, "x"));
        const FPValue script(TYPE_TSTR_BR, MSTR(text.toStdWString()));
        mMap->GetVorlaneInput().SetInputByIdentifier(L"serial", &script);
        EXPECT_EQ(box->toPlainText(), text);
        EXPECT_EQ(Text("serial"), utf8);
        EXPECT_EQ(EncodeUtf8(block->GetStr(id)), utf8);
    }
}
} // namespace
