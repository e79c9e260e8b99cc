// The map's panel: one parameter dialog per group of inputs, its page titled with the graph's label and the
// group, the widget each input gets, the coordinates last, and the rollouts rebuilt when the graph changes.
#include "panel_fixture.h"

#include "qt/rollups/AutoQTParamDlg.h"
#include "qt/rollups/DynamicParamRollup.h"
#include "qt/widgets/VorlaneBoolInput.h"
#include "qt/widgets/VorlaneColorInput.h"
#include "qt/widgets/VorlaneComboInput.h"
#include "qt/widgets/VorlaneFloatSlider.h"
#include "qt/widgets/VorlaneInt2Input.h"
#include "qt/widgets/VorlaneIntSlider.h"
#include "qt/widgets/VorlaneStringInput.h"
#include "qt/widgets/VorlaneVec2Input.h"
#include "qt/widgets/VorlaneVec3Input.h"
#include "qt/widgets/VorlaneVec4Input.h"

#include "outputs/VorlaneOutput.h"

#include <hostsdk/Bitmap.h>
#include <hostsdk/qt/QMaxColorSwatch.h>

#include <QGridLayout>
#include <QPointer>
#include <QSlider>

#include <chrono>
#include <map>
#include <typeinfo>

namespace {
using Pages = std::vector<std::wstring>;

// The pixels of each of the map's outputs by label, as a hash.
std::map<std::wstring, std::size_t> OutputPixels(const VorlaneTexMap& map)
{
    std::map<std::wstring, std::size_t> pixels;
    for (VorlaneOutput* output : map.GetVorlaneOutputs()) {
        Bitmap* bitmap = output->GetOutputBitmap();
        std::string bytes;
        std::vector<BMM_Color_64> row(static_cast<std::size_t>(bitmap ? bitmap->Width() : 0));
        for (int y = 0; bitmap && y < bitmap->Height(); ++y) {
            bitmap->GetPixels(0, y, bitmap->Width(), row.data());
            bytes.append(reinterpret_cast<const char*>(row.data()), row.size() * sizeof(BMM_Color_64));
        }
        pixels[output->GetOutputLabel()] = std::hash<std::string>()(bytes);
    }
    return pixels;
}

// The labels of the outputs whose pixels differ between two states of the same outputs.
std::vector<std::wstring> Changed(const std::map<std::wstring, std::size_t>& before,
                                  const std::map<std::wstring, std::size_t>& after)
{
    std::vector<std::wstring> labels;
    for (const auto& [label, pixels] : after)
        if (before.count(label) && before.at(label) != pixels)
            labels.push_back(label);
    return labels;
}

TEST_F(PanelTest, EachGroupGetsAPageTitledWithTheGraphAndTheGroupAndTheCoordinatesComeLast)
{
    LoadSample("brick_wall");
    OpenPanel();
    // The presets block's rollup comes first. The empty group holds only "$pixelsize", which has no
    // parameter: its page is empty and titled with the graph's label alone. Groups stand in the order of
    // their names (capitals first); the output-size rollup comes before the page of its group.
    EXPECT_EQ(Titles(), (Pages{L"Vorlane Presets", L"Brick Wall", L"Vorlane Output Settings",
                               L"Brick Wall: Bricks", L"Brick Wall: Mortar", L"Brick Wall: Surface",
                               L"Brick Wall: Weathering", L"Brick Wall: surface", L"Coordinates"}));
    auto* empty = qobject_cast<DynamicParamRollup*>(mEditor->PanelWidget(1));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->NextRow(), 2);

    // Within a group, higher widget kinds first: the combo box, the colours, then the sliders in the graph's
    // order; rows from 2 on. "$outputsize" has its own rollup, not a row.
    auto* bricks = qobject_cast<DynamicParamRollup*>(mEditor->PanelWidget(3));
    ASSERT_NE(bricks, nullptr);
    auto* grid = bricks->findChild<QGridLayout*>("gridLayout");
    std::vector<std::string> rows;
    for (int row = 2; row < bricks->NextRow(); ++row) {
        auto* controller = dynamic_cast<iInputController*>(grid->itemAtPosition(row, 1)->widget());
        rows.push_back(std::string(controller->GetInput()->getDesc().mIdentifier));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"bond", "brick_color", "brick_color_variation", "$randomseed",
                                              "tiles", "bevel"}));
    EXPECT_EQ(mMap->GetVorlaneInput().GetInputControllers().size(), 13u) << "every widget is listed";
}

TEST_F(PanelTest, EveryInputGetsTheWidgetOfItsParameterTypeAndKind)
{
    const struct
    {
        const char* sample;
        const wchar_t* graph;
        const char* identifier;
        const std::type_info& widget;
    } cases[] = {
        {"brick_wall", nullptr, "bevel", typeid(VorlaneFloatSlider)},
        {"brick_wall", nullptr, "$randomseed", typeid(VorlaneIntSlider)},
        {"brick_wall", nullptr, "bond", typeid(VorlaneComboInput)},
        {"brick_wall", nullptr, "tiles", typeid(VorlaneInt2Input)},
        {"brick_wall", nullptr, "brick_color", typeid(VorlaneColorInput)},
        {"brick_wall", nullptr, "weathering", typeid(VorlaneBoolInput)},
        {"wood_planks", nullptr, "stain", typeid(VorlaneColorInput)},        // float4 colour
        {"wood_planks", nullptr, "grain_angle", typeid(VorlaneFloatSlider)}, // the angle widget
        {"metal_plates", nullptr, "paint_color", typeid(VorlaneVec3Input)},  // integer3
        {"metal_plates", nullptr, "rivets", typeid(VorlaneVec4Input)},       // integer4
        {"metal_plates", nullptr, "serial", typeid(VorlaneStringInput)},
        {"metal_plates", L"Brushed Metal", "scale", typeid(VorlaneVec2Input)}, // float2
    };
    for (const auto& c : cases) {
        LoadSample(c.sample, c.graph);
        OpenPanel();
        QWidget* widget = Widget<QWidget>(c.identifier);
        ASSERT_NE(widget, nullptr) << c.identifier;
        EXPECT_EQ(typeid(*widget), c.widget) << c.identifier;
        mEditor.reset();
        DeleteMap();
    }
}

TEST_F(PanelTest, AnImageInputGetsNoWidgetAndPixelSizeNoRow)
{
    LoadSample("metal_plates");
    OpenPanel();
    EXPECT_NE(Input("grime_mask"), nullptr);
    EXPECT_EQ(Widget<QWidget>("grime_mask"), nullptr);
    EXPECT_EQ(Widget<QWidget>("$pixelsize"), nullptr);
    EXPECT_EQ(Widget<QWidget>("$outputsize"), nullptr) << "it has a rollup of its own";
}

TEST_F(PanelTest, AGroupOfMoreThanThirtyTwoKeepsTheGraphsOrderAmongEqualKinds)
{
    mMap = NewMap();
    SetPackagePath(mMap, std::string(VORLANE_TEST_PACKAGES_DIR) + "/many_inputs.vrlar");
    Settle();
    OpenPanel();
    EXPECT_EQ(Titles(),
              (Pages{L"Vorlane Presets", L"Many Inputs: Pictures", L"Many Inputs: Wide", L"Coordinates"}))
        << "a group of an image input alone gets an empty page";
    auto* wide = qobject_cast<DynamicParamRollup*>(mEditor->PanelWidget(2));
    ASSERT_NE(wide, nullptr);
    auto* grid = wide->findChild<QGridLayout*>("gridLayout");
    std::vector<std::string> rows;
    for (int row = 2; row < wide->NextRow(); ++row)
        rows.push_back(std::string(dynamic_cast<iInputController*>(grid->itemAtPosition(row, 1)->widget())
                                       ->GetInput()
                                       ->getDesc()
                                       .mIdentifier));
    std::vector<std::string> expected{"shape"};
    for (int i = 0; i < 40; ++i)
        expected.push_back((i < 10 ? "s0" : "s") + std::to_string(i));
    EXPECT_EQ(rows, expected);
}

TEST_F(PanelTest, ChangingTheGraphRebuildsThePagesAndTheWidgetsLeaveTheList)
{
    LoadSample("metal_plates");
    OpenPanel();
    QPointer<QWidget> oldSeam = Widget<QWidget>("seam");
    ASSERT_FALSE(oldSeam.isNull());
    mMap->GetVorlaneInput().GetSelection().mSelectedGraph = MSTR(L"Brushed Metal");
    mMap->SelectedGraphChanged();
    Settle();
    EXPECT_TRUE(oldSeam.isNull()) << "the old pages went with their widgets";
    EXPECT_EQ(Titles(), (Pages{L"Vorlane Presets", L"Vorlane Output Settings", L"Brushed Metal: Brushing",
                               L"Brushed Metal: Surface", L"Brushed Metal: surface", L"Coordinates"}))
        << "one coordinates page: the earlier one went";
    EXPECT_EQ(mMap->GetVorlaneInput().GetInputControllers().size(), 7u);
    EXPECT_EQ(mMap->GetQtParameterDialogs().size(), 3u);
}

// Labels beyond ASCII title the pages as the package writes them, with either graph selected.
TEST_F(PanelTest, PagesAreTitledWithLabelsAsThePackageWritesThem)
{
    mMap = NewMap();
    SetPackagePath(mMap, std::string(VORLANE_TEST_PACKAGES_DIR) + "/texts_beyond_ascii.vrlar");
    Settle();
    OpenPanel();
    EXPECT_EQ(Titles(), (Pages{L"Vorlane Presets", L"M\u00E9tal bross\u00E9: Brossage",
                               L"M\u00E9tal bross\u00E9: Finition \u4ED5\u4E0A\u3052", L"Coordinates"}));
    mMap->GetVorlaneInput().GetSelection().mSelectedGraph = MSTR(L"\u91D1\u5C5E \xD83D\xDD29");
    mMap->SelectedGraphChanged();
    Settle();
    EXPECT_EQ(Titles(), (Pages{L"Vorlane Presets", L"\u91D1\u5C5E \U0001F529", L"Coordinates"}));
}

TEST_F(PanelTest, ClosingThePanelLetsEveryDialogGoAndALaterRebuildMakesNone)
{
    LoadSample("brick_wall");
    OpenPanel();
    ASSERT_FALSE(mMap->GetQtParameterDialogs().empty());
    mEditor->Close();
    EXPECT_TRUE(mMap->GetQtParameterDialogs().empty());
    EXPECT_TRUE(mMap->GetVorlaneInput().GetInputControllers().empty());
    EXPECT_EQ(mMap->GetVorlaneInput().GetMasterParamDlg(), nullptr);
    mMap->ResetInputs(); // rebuilds the dynamic block; with no panel, no rollup
    EXPECT_TRUE(mMap->GetQtParameterDialogs().empty());
    EXPECT_EQ(mEditor->GetNumPanels(), 0);
}

TEST_F(PanelTest, ADialogWithoutAMapOrADynamicBlockTouchesNothing)
{
    HostQt::MaterialEditor editor;
    AutoQTParamDlg orphan(&editor, {}, MSTR(L"group"), nullptr);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"dynamicParamBlock"});
    EXPECT_EQ(orphan.ClassID(), Class_ID());
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"mParent"});
    orphan.SetThing(nullptr);

    mMap = NewMap(); // no package: no dynamic block
    auto dialog = std::make_shared<AutoQTParamDlg>(&editor, std::vector<Quendra::InputInstanceBase*>{},
                                                   MSTR(L"group"), mMap);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"dynamicParamBlock"});
    mMap->AutoQTParameterDialogAdded(dialog);
    std::weak_ptr<AutoQTParamDlg> watch = dialog;
    dialog.reset();
    watch.lock()->DeleteThis(); // no page to remove: it only drops the dialog
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(editor.GetNumPanels(), 0);
}
} // namespace

TEST_F(PanelTest, AnEditInThePanelRendersTheOutputsItAltersAcrossAGraphChange)
{
    using namespace std::chrono_literals;
    Settings().mGlobalX = Settings().mGlobalY = 64; // small renders
    LoadSample("metal_plates");
    OpenPanel();
    // The paint colour alters only the base colour: that output alone is rendered again, and the map shows
    // its new pixels.
    auto before = OutputPixels(*mMap);
    ASSERT_EQ(before.size(), 5u);
    auto* paint = Widget<QWidget>("paint_color");
    ASSERT_NE(paint, nullptr);
    ASSERT_TRUE(HostQt::SetWidgetValue(Control<QSlider>(paint, "paint_color", 1), "20000"));
    EXPECT_TRUE(HostCore::RunMainThreadTasksUntil(
        [&] { return !Changed(before, OutputPixels(*mMap)).empty(); }, 60s));
    Settle();
    EXPECT_EQ(Changed(before, OutputPixels(*mMap)), std::vector<std::wstring>{L"Base Color"});
    EXPECT_EQ(mMap->GetBitmap(0), mMap->GetVorlaneOutputs().front()->GetOutputBitmap());

    // The graph changes: new pages, and the outputs are the new graph's. Its metal colour, picked in the
    // swatch, goes through the map's script interface and renders the new base colour alone.
    mMap->GetVorlaneInput().GetSelection().mSelectedGraph = MSTR(L"Brushed Metal");
    mMap->SelectedGraphChanged();
    Settle();
    before = OutputPixels(*mMap);
    EXPECT_EQ(before.size(), 4u);
    auto* swatch = Widget<QWidget>("tint")->findChild<MaxSDK::QMaxColorSwatch*>();
    ASSERT_NE(swatch, nullptr);
    ASSERT_TRUE(HostQt::SetWidgetValue(swatch, "0.9,0.2,0.1"));
    EXPECT_TRUE(HostCore::RunMainThreadTasksUntil(
        [&] { return !Changed(before, OutputPixels(*mMap)).empty(); }, 60s));
    Settle();
    EXPECT_EQ(Changed(before, OutputPixels(*mMap)), std::vector<std::wstring>{L"Base Color"});
    EXPECT_EQ(Value<Quendra::Math::Vector3<float>>("tint"),
              (Quendra::Math::Vector3<float>{{0.9f, 0.2f, 0.1f}}));
}
