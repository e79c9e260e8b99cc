// Every text of the plug-in's pages and dialogs readable whole in the host's user-interface font: the panel
// of each sample graph (the package browser, the presets page, the output settings and the input pages),
// the settings dialog and the bake format dialog, laid out as the host shows them.
#include "panel_fixture.h"
#include "readable_texts.h"
#include "test_support.h"

#include "qt/dialogs/VorlaneBakeFormatDlg.h"
#include "qt/dialogs/VorlaneSettingsDlg.h"
#include "settings/VorlaneSettingsManager.h"

#include <QComboBox>
#include <QPushButton>
#include <QSlider>

#include <memory>
#include <ostream>

namespace {
std::string Listed(const std::vector<std::string>& faults)
{
    std::string text;
    for (const std::string& fault : faults)
        text += "\n  " + fault;
    return text;
}

struct GraphCase
{
    const char* name;
    const char* sample;
    const wchar_t* graph; // null for the package's first graph
};

void PrintTo(const GraphCase& c, std::ostream* os)
{
    *os << c.name;
}

const GraphCase kGraphCases[] = {
    {"BrickWall", "brick_wall", nullptr},
    {"MetalPlate", "metal_plates", nullptr},
    {"BrushedMetal", "metal_plates", L"Brushed Metal"},
    {"WoodPlanks", "wood_planks", nullptr},
};

class ReadablePanelTest : public PanelTest, public testing::WithParamInterface<GraphCase>
{
protected:
    // The panel as the host draws it for a screenshot: every page open, the window as tall as its pages.
    HostQt::MaterialEditor& Shown()
    {
        HostQt::MaterialEditor& editor = OpenPanel();
        editor.Screenshot();
        return editor;
    }
};

TEST_P(ReadablePanelTest, EveryTextOfThePanelFits)
{
    LoadSample(GetParam().sample, GetParam().graph);
    HostQt::MaterialEditor& editor = Shown();
    ASSERT_GE(editor.GetNumPanels(), 4) << "the package browser, presets, output settings and input pages";
    const std::vector<std::string> faults = UnreadableTexts(editor);
    EXPECT_TRUE(faults.empty()) << Listed(faults);
}

INSTANTIATE_TEST_SUITE_P(Samples, ReadablePanelTest, testing::ValuesIn(kGraphCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ReadablePresetsTest : public PanelTest
{
};

TEST_F(ReadablePresetsTest, ALengthenedButtonTextIsNamed)
{
    LoadSample("brick_wall");
    HostQt::MaterialEditor& editor = OpenPanel();
    auto* button = editor.findChild<QPushButton*>("Export Presets Button");
    ASSERT_NE(button, nullptr);
    button->setText(button->text() + " To A Preset File Of Its Own");
    editor.Screenshot();
    const std::vector<std::string> faults = UnreadableTexts(editor);
    ASSERT_EQ(faults.size(), 1u) << Listed(faults);
    EXPECT_NE(
        faults[0].find("/Export Presets Button (QPushButton) \"Export Selected Preset To A Preset File"),
        std::string::npos)
        << faults[0];
}

class ReadableDialogTest : public testing::Test
{
protected:
    void SetUp() override { HostCore::SetHostFolder(mHost.Path()); }
    void TearDown() override { Vorlane::VorlaneSettingsManager::Destroy(); }

    TempFolder mHost;
};

TEST_F(ReadableDialogTest, EveryTextOfTheSettingsDialogFitsWhateverItShows)
{
    Vorlane::VorlaneSettings& core = Vorlane::VorlaneSettingsManager::GetInstance()->GetSettings();
    // The widest values: the largest size, memory budget and core limit, and the restart notice.
    core.mInitialEngineType = core.mEngineType = 1;
    core.mGlobalX = core.mGlobalY = 8192;
    core.mMemoryBudget = 2048;
    core.mCoreCount = 32;
    for (const char* engine : {"GPU", "CPU"}) {
        auto dialog = std::make_unique<VorlaneSettingsDlg>();
        dialog->show();
        auto* list = dialog->findChild<QComboBox*>("comboBox");
        list->setCurrentIndex(list->findText(engine));
        const std::vector<std::string> faults = UnreadableTexts(*dialog);
        EXPECT_TRUE(faults.empty()) << engine << Listed(faults);
        // Each value label sits on its slider's handle whatever the value.
        for (const char* name : {"memBudgetSlider", "cpuCoreSlider"}) {
            auto* slider = dialog->findChild<QSlider*>(name);
            for (const int value : {slider->minimum(), slider->maximum()}) {
                slider->setValue(value);
                const std::vector<std::string> atValue = UnreadableTexts(*dialog);
                EXPECT_TRUE(atValue.empty()) << name << " at " << value << Listed(atValue);
            }
        }
    }
}

TEST_F(ReadableDialogTest, EveryTextOfTheBakeFormatDialogFits)
{
    VorlaneBakeFormatDlg dialog;
    dialog.show();
    const std::vector<std::string> faults = UnreadableTexts(dialog);
    EXPECT_TRUE(faults.empty()) << Listed(faults);
}
} // namespace
