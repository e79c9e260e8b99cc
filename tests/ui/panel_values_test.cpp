// Values that reach an input while the map's panel is open, through the dynamic block or a script: the
// input takes them, its widget shows what the input took, and the block reads the same.
#include "panel_fixture.h"
#include "value_texts.h"

#include "qt/widgets/VorlaneBoolInput.h"
#include "qt/widgets/VorlaneColorInput.h"
#include "qt/widgets/VorlaneStringInput.h"
#include "qt/widgets/VorlaneTextInput.h"
#include "qt/widgets/VorlaneVec2Input.h"

#include <hostsdk/qt/QMaxColorSwatch.h>

#include <QCheckBox>
#include <QDoubleSpinBox>

#include <functional>

namespace {
// Reads what a widget displays by probing its children in a fixed order: a colour swatch, then a
// check box, then a text input, then a pair of spin boxes. Any other widget gives "(unknown
// widget)", which fails the comparison so the case shows up in the test output.
std::string Shown(QWidget* widget)
{
    if (auto* swatch = widget->findChild<MaxSDK::QMaxColorSwatch*>()) {
        const AColor c = swatch->value();
        // A swatch always yields four numbers, alpha included. That is why a colour input stored
        // as "0.25,0,1" is shown as "0.25,0,1,1".
        return NumbersText({c.r, c.g, c.b, c.a});
    }
    if (auto* box = widget->findChild<QCheckBox*>())
        return box->isChecked() ? "1" : "0";
    if (auto* text = widget->findChild<VorlaneTextInput*>())
        return text->toPlainText().toStdString();
    const auto spins = widget->findChildren<QDoubleSpinBox*>();
    // Only exactly two spin boxes are read as a two-number value, as for the float2 "scale"; other
    // counts fall through.
    if (spins.size() == 2)
        return NumbersText({spins[0]->value(), spins[1]->value()});
    return "(unknown widget)";
}

TEST_F(PanelTest, AValueSetWhileThePanelIsOpenIsTheInputsTheWidgetsAndTheBlocks)
{
    struct Case
    {
        const char* sample;
        const wchar_t* graph;
        const char* identifier;
        std::function<void(VorlaneTexMap*, IParamBlock2*, ParamID)> set;
        const char* stored; // in the input
        // The widget and the block are compared against this same text, while stored is compared
        // against the input's own text.
        const char* shown;  // by the widget and the block alike
    };
    const Case cases[] = {
        {"metal_plates", L"Brushed Metal", "scale",
         [](VorlaneTexMap*, IParamBlock2* b, ParamID id) { EXPECT_TRUE(b->SetValue(id, 0, Point2(2, 32))); },
         "2,32", "2,32"},
        {"metal_plates", nullptr, "serial",
         [](VorlaneTexMap*, IParamBlock2* b, ParamID id) { EXPECT_TRUE(b->SetValue(id, 0, L"ABC-9")); },
         "ABC-9", "ABC-9"},
        {"brick_wall", nullptr, "weathering",
         [](VorlaneTexMap* map, IParamBlock2*, ParamID) { map->setInputBool(false, MSTR(L"weathering")); },
         "0", "0"},
        {"brick_wall", nullptr, "brick_color_variation",
         [](VorlaneTexMap*, IParamBlock2* b, ParamID id) {
             // The alpha of 0.375 does not survive: the input stores three components and the
             // widget and block show alpha 1.
             EXPECT_TRUE(b->SetValue(id, 0, AColor(0.25f, 0, 1, 0.375f)));
         },
         "0.25,0,1", "0.25,0,1,1"},
        {"wood_planks", nullptr, "stain",
         [](VorlaneTexMap* map, IParamBlock2*, ParamID) {
             // Set through the script interface with alpha 0.25, and still expected to come back
             // with alpha 1 everywhere.
             const FPValue value(TYPE_FRGBA, AColor(0.5f, 0.5f, 0.5f, 0.25f));
             map->GetVorlaneInput().SetInputByIdentifier(L"stain", &value);
         },
         "0.5,0.5,0.5,1", "0.5,0.5,0.5,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        LoadSample(c.sample, c.graph);
        OpenPanel();
        // The widget is taken before the value is set, so the check is that this same widget
        // follows the input.
        QWidget* widget = Widget<QWidget>(c.identifier);
        ASSERT_NE(widget, nullptr);
        IParamBlock2* block = mMap->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId);
        c.set(mMap, block, mMap->GetVorlaneInput().GetParamIdForInput(Input(c.identifier)));
        EXPECT_EQ(HostCore::TakeListenerText(), L"") << "no widget refuses the value";
        EXPECT_EQ(TakeReports(), std::vector<std::string>());
        EXPECT_EQ(InputText(mMap, c.identifier), c.stored);
        EXPECT_EQ(Shown(widget), c.shown);
        EXPECT_EQ(ParamText(mMap, c.identifier), c.shown);
        // The panel is released before the map, the same order TearDown keeps.
        mEditor.reset();
        DeleteMap();
    }
    Settle();
}
} // namespace
