// The presets panel of a map's panel: its list kept with the selected graph's presets, the buttons'
// operations run as main-thread tasks, and export and import through the presets block's file parameters.
#include "panel_fixture.h"

#include "module/VorlaneTexMapClassDesc.h"
#include "qt/rollups/VorlanePresets.h"
#include "test_support.h"

#include <hostcore/ClassDirectory.h>
#include <hostcore/Prompts.h>
#include <hostcore/SceneFile.h>
#include <win32/Paths.h>

#include <QListWidget>
#include <QPushButton>

namespace {
using Names = std::vector<std::string>;

class PresetsPanelTest : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        LoadSample("brick_wall");
        OpenPanel();
        mPanel = mEditor->findChild<VorlanePresets*>();
        ASSERT_NE(mPanel, nullptr);
        mList = mPanel->findChild<QListWidget*>("listWidget");
        HostCore::TakeAskedPrompts();
    }
    void TearDown() override
    {
        EXPECT_EQ(HostCore::QueuedAnswers(), 0u) << "every queued answer was asked for";
        HostCore::ClearAnswers();
        PanelTest::TearDown();
    }

    Names Listed() const
    {
        Names names;
        for (int i = 0; i < mList->count(); ++i)
            names.push_back(mList->item(i)->text().toStdString());
        return names;
    }

    Names Stored() const
    {
        Names names;
        if (const VorlaneInput::PresetMap* presets = mMap->GetVorlaneInput().GetSelectedGraphPresets())
            for (const auto& [name, preset] : *presets)
                names.push_back(Win32::Utf8FromWide(name.data()));
        return names;
    }

    // Presses a button as the user does; the operations it posts run when the host's tasks run.
    void Press(const char* button) const
    {
        QString error;
        ASSERT_TRUE(HostQt::SetWidgetValue(HostQt::FindWidget(mPanel, button, &error), "click", &error))
            << button << ": " << error.toStdString();
    }

    void Create(const std::string& name) const
    {
        HostCore::QueueAnswer(HostCore::PromptKind::Text, {true, Win32::WideFromUtf8(name)});
        Press("pushButton_3");
        Settle();
    }

    // Clicks an item as the user does ("double-click NAME" for a double click).
    void Choose(const std::string& item) const
    {
        QString error;
        ASSERT_TRUE(HostQt::SetWidgetValue(mList, QString::fromStdString(item), &error))
            << item << ": " << error.toStdString();
        Settle();
    }

    // The items the list shows as selected, joined by "|".
    std::string Selected() const
    {
        QStringList texts;
        for (const QListWidgetItem* item : mList->selectedItems())
            texts.push_back(item->text());
        return texts.join('|').toStdString();
    }

    std::string SelectedInMap() const
    {
        return Win32::Utf8FromWide(mMap->GetVorlaneInput().GetSelection().mSelectedPreset.data());
    }

    // The value text a stored preset holds for an input, or "" when it holds none.
    std::string PresetValue(const std::string& preset, const std::string& identifier) const
    {
        const VorlaneInput::PresetMap& presets = *mMap->GetVorlaneInput().GetSelectedGraphPresets();
        const auto found = presets.find(MSTR(Win32::WideFromUtf8(preset)));
        if (found == presets.end())
            return "";
        for (const auto& value : found->second.mInputValues)
            if (std::string(value.mIdentifier) == identifier)
                return std::string(value.mValue);
        return "";
    }

    // Saves the scene and opens it in its place, the panel opened anew on the loaded map.
    void SaveAndOpen()
    {
        static const bool listed = HostCore::AddClass(GetVorlaneTexMapClassDesc());
        (void)listed;
        mEditor.reset();
        const std::string file = mFiles.File("saved.scene");
        std::string error;
        std::vector<std::string> warnings;
        ASSERT_TRUE(HostCore::SaveSceneFile(file, mScene, error)) << error;
        ASSERT_TRUE(HostCore::LoadSceneFile(file, mScene, warnings, error)) << error;
        EXPECT_EQ(warnings, std::vector<std::string>());
        mMap = dynamic_cast<VorlaneTexMap*>(mScene.Find(L"map"));
        ASSERT_NE(mMap, nullptr);
        Settle();
        OpenPanel();
        mPanel = mEditor->findChild<VorlanePresets*>();
        ASSERT_NE(mPanel, nullptr);
        mList = mPanel->findChild<QListWidget*>("listWidget");
    }

    VorlanePresets* mPanel = nullptr;
    QListWidget* mList = nullptr;
    TempFolder mFiles;
};

const Names kPackagePresets{"Glazed Stack Bond", "London Stock", "Red Brick"};

TEST_F(PresetsPanelTest, TheClosedPageListsTheSelectedGraphsPresetsInNameOrder)
{
    const auto titles = Titles();
    const auto page = std::find(titles.begin(), titles.end(), L"Vorlane Presets");
    ASSERT_NE(page, titles.end());
    EXPECT_FALSE(mEditor->IsPanelOpen(static_cast<int>(page - titles.begin())));
    EXPECT_EQ(Listed(), kPackagePresets);
    EXPECT_NE(mPanel->findChild<QPushButton*>("Export Presets Button"), nullptr);
    EXPECT_NE(mPanel->findChild<QPushButton*>("Import Presets Button"), nullptr);

    mPanel->SetParamBlock(mMap, mMap->GetParamBlockByID(VorlaneTexMap::kPresetsBlockId));
    EXPECT_EQ(Listed().size(), 2 * kPackagePresets.size()) << "binding again appends again";
}

TEST_F(PresetsPanelTest, CreatingMakesTheNameUniqueAndACancelledOrEmptyNameCreatesNothing)
{
    Create("Preset");
    Create("Preset");
    // New names go to the end of the list; the store keeps name order.
    EXPECT_EQ(Listed(), (Names{"Glazed Stack Bond", "London Stock", "Red Brick", "Preset", "Preset(1)"}));
    EXPECT_EQ(Stored(), (Names{"Glazed Stack Bond", "London Stock", "Preset", "Preset(1)", "Red Brick"}));

    Create("");
    HostCore::QueueAnswer(HostCore::PromptKind::Text, {false, {}});
    Press("pushButton_3");
    Settle();
    EXPECT_EQ(Stored().size(), 5u);
    const auto asked = HostCore::TakeAskedPrompts();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].prompt.title, L"Select Preset Name");
    EXPECT_EQ(asked[0].prompt.message, L"New Preset Name:");
    EXPECT_EQ(asked[0].prompt.initial, L"Preset");
}

// Removing takes the item the list shows as selected, from the list and the store alike; a current item
// that is not selected is not the user's choice.
TEST_F(PresetsPanelTest, RemovingTakesTheSelectedItemsPreset)
{
    mList->setCurrentRow(1, QItemSelectionModel::Current); // current, not selected
    Press("pushButton_5");
    Settle();
    EXPECT_EQ(Stored(), (Names{"Glazed Stack Bond", "London Stock", "Red Brick"}));
    EXPECT_EQ(Listed(), kPackagePresets);

    mList->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    Press("pushButton_5");
    Settle();
    EXPECT_EQ(Stored(), (Names{"London Stock", "Red Brick"}));
    EXPECT_EQ(Listed(), (Names{"London Stock", "Red Brick"}));

    Press("pushButton_4");
    EXPECT_TRUE(Listed().empty()) << "emptied at once";
    DeleteMap(); // the task finds no map
    Settle();
}

TEST_F(PresetsPanelTest, ADoubleClickAppliesThePresetAndSaveStoresTheCurrentValues)
{
    const auto colour = [this] { return Value<Quendra::Math::Vector3<float>>("brick_color"); };
    const int red = static_cast<int>(std::find(kPackagePresets.begin(), kPackagePresets.end(), "Red Brick") -
                                     kPackagePresets.begin());
    emit mList->itemDoubleClicked(mList->item(red));
    Settle();
    EXPECT_FLOAT_EQ(colour()[0], 0.55f);
    EXPECT_EQ(mMap->GetVorlaneInput().GetSelection().mSelectedPreset, MSTR(L"Red Brick"));

    Value<Quendra::Math::Vector3<float>>("brick_color")[0] = 0.25f;
    Press("pushButton_2");
    Settle();
    emit mList->itemDoubleClicked(mList->item(0));
    Settle();
    emit mList->itemDoubleClicked(mList->item(red));
    Settle();
    EXPECT_FLOAT_EQ(colour()[0], 0.25f) << "the preset holds the values saved into it";
}

TEST_F(PresetsPanelTest, ExportWritesTheSelectedPresetAndImportAddsItsPresets)
{
    Create("Mine");
    mList->setCurrentRow(0); // the user's choice after the one created
    const std::string file = mFiles.File("mine.vrlprs");
    HostCore::QueueAnswer(HostCore::PromptKind::File, {true, Win32::WindowsPathFromLinux(file)});
    Press("Export Presets Button");
    EXPECT_NE(ReadFile(file).find("label=\"Glazed Stack Bond\""), std::string::npos) << ReadFile(file);

    HostCore::QueueAnswer(HostCore::PromptKind::File, {true, Win32::WindowsPathFromLinux(file)});
    Press("Import Presets Button");
    EXPECT_EQ(Listed(),
              (Names{"Glazed Stack Bond", "London Stock", "Red Brick", "Mine", "Glazed Stack Bond(1)"}));

    const auto asked = HostCore::TakeAskedPrompts();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_TRUE(asked[1].prompt.save);
    EXPECT_EQ(asked[1].prompt.title, L"Save Vorlane Preset File");
    EXPECT_EQ(asked[2].prompt.title, L"Load Vorlane Preset File");
    ASSERT_EQ(asked[2].prompt.filters.size(), 1u);
    EXPECT_EQ(asked[2].prompt.filters[0].patterns, L"*.vrlprs");
}

// Two presets made from different values, the first one chosen again in the list: save, export and remove
// act on it, and choosing it applies nothing.
TEST_F(PresetsPanelTest, TheButtonsActOnThePresetTheListShowsSelected)
{
    float& grime = Value<float>("grime");
    grime = 0.9f;
    Create("A");
    grime = 0.5f;
    Create("B");
    Choose("A");
    EXPECT_FLOAT_EQ(grime, 0.5f) << "a click does not apply the preset";
    grime = 0.1f;
    Press("pushButton_2");
    Settle();
    EXPECT_EQ(PresetValue("A", "grime"), "0.1");
    EXPECT_EQ(PresetValue("B", "grime"), "0.5");

    const std::string file = mFiles.File("a.vrlprs");
    HostCore::QueueAnswer(HostCore::PromptKind::File, {true, Win32::WindowsPathFromLinux(file)});
    Press("Export Presets Button");
    EXPECT_NE(ReadFile(file).find("label=\"A\""), std::string::npos) << ReadFile(file);

    Press("pushButton_5");
    Settle();
    EXPECT_EQ(Stored(), (Names{"B", "Glazed Stack Bond", "London Stock", "Red Brick"}));
    EXPECT_EQ(Listed(), (Names{"Glazed Stack Bond", "London Stock", "Red Brick", "B"}));
    HostCore::TakeAskedPrompts();
}

// The list's selection and the map's selected preset are one: after each step, the item the list shows as
// selected and the map's selected preset.
TEST_F(PresetsPanelTest, TheListShowsTheMapsSelectedPreset)
{
    const std::string file = mFiles.File("red.vrlprs");
    const auto switchGraph = [this](const wchar_t* graph) {
        mMap->GetVorlaneInput().GetSelection().mSelectedGraph = MSTR(graph);
        mMap->SelectedGraphChanged();
        Settle();
    };
    const struct
    {
        const char* step;
        std::function<void()> act;
        std::string listed;
        std::string selected;
    } steps[] = {
        {"the panel opened", [] {}, "", ""},
        {"a click", [&] { Choose("London Stock"); }, "London Stock", "London Stock"},
        {"the panel's create", [&] { Create("Mine"); }, "Mine", "Mine"},
        {"a double click", [&] { Choose("double-click Red Brick"); }, "Red Brick", "Red Brick"},
        {"export and import of the selected",
         [&] {
             for (const char* button : {"Export Presets Button", "Import Presets Button"}) {
                 HostCore::QueueAnswer(HostCore::PromptKind::File, {true, Win32::WindowsPathFromLinux(file)});
                 Press(button);
             }
         },
         "Red Brick", "Red Brick"},
        {"the script's create", [&] { mMap->CreatePreset(MSTR(L"Yours")); }, "Yours", "Yours"},
        {"the script's removal of the selected", [&] { mMap->RemoveOnePreset(MSTR(L"Yours")); }, "", ""},
        {"a click and remove selected",
         [&] {
             Choose("Mine");
             Press("pushButton_5");
             Settle();
         },
         "", ""},
        {"another package", [&] { SetPackagePath(mMap, SamplePath("metal_plates")), Settle(); }, "", ""},
        {"a click", [&] { Choose("Army Green"); }, "Army Green", "Army Green"},
        {"a graph without presets", [&] { switchGraph(L"Brushed Metal"); }, "", "Army Green"},
        {"the graph again", [&] { switchGraph(L"Metal Plate"); }, "Army Green", "Army Green"},
        {"remove all",
         [&] {
             Press("pushButton_4");
             Settle();
         },
         "", ""},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(Selected(), step.listed) << step.step;
        EXPECT_EQ(SelectedInMap(), step.selected) << step.step;
    }
    HostCore::TakeAskedPrompts();
}

TEST_F(PresetsPanelTest, AnOpenedScenesPanelShowsTheSelectedPreset)
{
    Choose("London Stock");
    SaveAndOpen();
    EXPECT_EQ(Listed(), kPackagePresets);
    EXPECT_EQ(Selected(), "London Stock");
    EXPECT_EQ(HostQt::WidgetValue(mList).toStdString(), "London Stock");
}

// Export and import tell the user what they do not do: nothing to export is told before a file is asked
// for; a file that cannot be written or read is told after it was chosen, naming it and why.
TEST_F(PresetsPanelTest, ExportAndImportTellWhatTheyDoNotDo)
{
    const std::string unwritable = mFiles.File("no such folder/mine.vrlprs");
    const std::string empty = mFiles.File("empty.vrlprs");
    WriteFile(empty, "<vrlpresets formatversion=\"1.0\" count=\"0\"></vrlpresets>");
    const std::wstring kExport = L"Vorlane Export Preset", kFailed = L"Vorlane Presets";
    const struct
    {
        const char* what;
        std::function<void()> before;
        const char* button;
        const char* chosen; // the file the user chooses, or null when no file must be asked for
        std::wstring title, begins, ends;
    } cases[] = {
        {"presets, none selected", [] {}, "Export Presets Button", nullptr, kExport,
         L"There is currently no selected preset to export. Select one in the list first.", L""},
        // (The file dialog names a file in a missing folder under the working folder.)
        {"a file in a missing folder chosen to export to", [&] { Choose("London Stock"); },
         "Export Presets Button", unwritable.c_str(), kFailed, L"Could not export a preset to \"",
         L"/no such folder/mine.vrlprs\": the file cannot be written: No such file or directory"},
        {"a file without presets chosen to import", [] {}, "Import Presets Button", empty.c_str(), kFailed,
         L"Could not import presets from \"" + Win32::WideFromUtf8(empty) + L"\": the file holds no preset",
         L""},
        {"no presets", [&] { Press("pushButton_4"), Settle(); }, "Export Presets Button", nullptr, kExport,
         L"There are currently no available presets to export.", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        const Names stored = Stored();
        HostCore::TakeAskedPrompts();
        if (c.chosen)
            HostCore::QueueAnswer(HostCore::PromptKind::File, {true, Win32::WindowsPathFromLinux(c.chosen)});
        HostCore::QueueAnswer(HostCore::PromptKind::Information, {true, {}});
        Press(c.button);
        const auto asked = HostCore::TakeAskedPrompts();
        ASSERT_EQ(asked.size(), c.chosen ? 2u : 1u);
        const std::wstring& told = asked.back().prompt.message;
        EXPECT_EQ(asked.back().prompt.title, c.title);
        EXPECT_EQ(told.substr(0, c.begins.size()), c.begins) << Win32::Utf8FromWide(told);
        EXPECT_EQ(told.substr(told.size() - std::min(told.size(), c.ends.size())), c.ends)
            << Win32::Utf8FromWide(told);
        EXPECT_EQ(Stored(), stored);
    }
}

} // namespace
