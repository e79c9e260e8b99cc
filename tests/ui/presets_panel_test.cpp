// The presets panel of a map's panel: its list kept with the selected graph's presets, the buttons'
// operations run as main-thread tasks, and export and import through the presets block's file parameters.
#include "panel_fixture.h"

#include "qt/rollups/VorlanePresets.h"
#include "test_support.h"

#include <hostcore/Prompts.h>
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

// The panel deletes the selected items, the store loses the current item's preset: the two drift apart
// when the current item is not selected.
TEST_F(PresetsPanelTest, RemovingTakesTheCurrentItemsPresetAndDeletesOnlySelectedItems)
{
    mList->setCurrentRow(1, QItemSelectionModel::Current); // current, not selected
    Press("pushButton_5");
    Settle();
    EXPECT_EQ(Stored(), (Names{"Glazed Stack Bond", "Red Brick"}));
    EXPECT_EQ(Listed(), kPackagePresets);

    mList->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    Press("pushButton_5");
    Settle();
    EXPECT_EQ(Stored(), (Names{"Red Brick"}));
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

TEST_F(PresetsPanelTest, ExportWritesTheLastCreatedPresetAndImportAddsItsPresets)
{
    Create("Mine");
    mList->setCurrentRow(0); // another item highlighted
    const std::string file = mFiles.File("mine.vrlprs");
    HostCore::QueueAnswer(HostCore::PromptKind::File, {true, Win32::WindowsPathFromLinux(file)});
    Press("Export Presets Button");
    EXPECT_NE(ReadFile(file).find("label=\"Mine\""), std::string::npos) << ReadFile(file);

    HostCore::QueueAnswer(HostCore::PromptKind::File, {true, Win32::WindowsPathFromLinux(file)});
    Press("Import Presets Button");
    EXPECT_EQ(Listed(), (Names{"Glazed Stack Bond", "London Stock", "Red Brick", "Mine", "Mine(1)"}));

    const auto asked = HostCore::TakeAskedPrompts();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_TRUE(asked[1].prompt.save);
    EXPECT_EQ(asked[1].prompt.title, L"Save Vorlane Preset File");
    EXPECT_EQ(asked[2].prompt.title, L"Load Vorlane Preset File");
    ASSERT_EQ(asked[2].prompt.filters.size(), 1u);
    EXPECT_EQ(asked[2].prompt.filters[0].patterns, L"*.vrlprs");
}

TEST_F(PresetsPanelTest, ExportWithoutPresetsTellsTheUser)
{
    Press("pushButton_4");
    Settle();
    HostCore::QueueAnswer(HostCore::PromptKind::Information, {true, {}});
    Press("Export Presets Button");
    const auto asked = HostCore::TakeAskedPrompts();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].prompt.title, L"Vorlane Export Preset");
    EXPECT_EQ(asked[0].prompt.message, L"There are currently no available presets to export.");
}

} // namespace
