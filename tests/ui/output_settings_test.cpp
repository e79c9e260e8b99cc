// The output-size rollup of a map's panel: the size lists by engine, the ratio lock, sizes set by a script
// through it, and the bake into a folder and format the user chooses.
#include "panel_fixture.h"

#include "output_size_refusals.h"
#include "qt/rollups/VorlaneOutputSettings.h"
#include "test_support.h"

#include <hostcore/Prompts.h>
#include <hostqt/ModalPrompts.h>
#include <hostsdk/MaxException.h>
#include <win32/Paths.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include <filesystem>

namespace {
using Size = Quendra::Math::Vector2<int>;

class OutputSettingsTest : public PanelTest
{
protected:
    void TearDown() override
    {
        HostCore::ClearAnswers();
        HostQt::ClearDialogAnswers();
        HostCore::TakeAskedPrompts();
        HostQt::TakeAnsweredDialogs();
        PanelTest::TearDown();
    }

    // The brick wall with its size and lock set before its panel opens.
    void Open(Size size, bool lock)
    {
        LoadSample("brick_wall");
        mMap->SetName(L"bricks"); // the bake names its files after the map
        mMap->SetLockResolutionRatio(lock);
        OutputSize() = size;
        OpenPanel();
        mRollup = mEditor->findChild<VorlaneOutputSettings*>();
        ASSERT_NE(mRollup, nullptr);
    }

    Size& OutputSize() const { return Value<Size>("$outputsize"); }
    QComboBox* List(const char* name) const { return mRollup->findChild<QComboBox*>(name); }
    QString Shown(const char* name) const { return List(name)->currentText(); }

    // As the user chooses an item of a list or ticks the box.
    void Set(const char* name, const QString& value) const
    {
        QString error;
        QWidget* widget = HostQt::FindWidget(mRollup, name, &error);
        QString given = value;
        if (auto* list = qobject_cast<QComboBox*>(widget)) // an item by its text, not its index
            given = QString::number(list->findText(value));
        ASSERT_TRUE(HostQt::SetWidgetValue(widget, given, &error)) << name << ": " << error.toStdString();
    }

    QPointer<VorlaneOutputSettings> mRollup;
};

TEST_F(OutputSettingsTest, TheListsEndAtTheEnginesLimitAndALargerSizeStaysStored)
{
    for (const int engine : {0, 1}) {
        // The renderer takes the engine of this process from the settings when it is made.
        Settings().mInitialEngineType = engine;
        Open({12, 9}, false);
        QComboBox* height = List("heightCombo");
        EXPECT_EQ(height->itemText(0), "32");
        EXPECT_EQ(height->itemText(height->count() - 1), engine == 1 ? "8192" : "2048");
        EXPECT_EQ(List("widthCombo")->count(), height->count() + (engine == 1 ? 0 : 1)) << "4096 added";
        EXPECT_EQ(Shown("widthCombo"), "4096");
        EXPECT_EQ(Shown("heightCombo"), "512");
        EXPECT_EQ(OutputSize(), (Size{12, 9})) << "stored as it was";
        const auto& description = Input("$outputsize")->getDesc().mDescription;
        EXPECT_EQ(List("heightCombo")->toolTip().toStdString(),
                  std::string(description.data(), description.size()));
        PanelTest::TearDown();
        PanelTest::SetUp();
    }
}

TEST_F(OutputSettingsTest, TheLockSquaresTheSizeOnTheLargerSide)
{
    Open({9, 11}, false);
    Set("ratioCheckbox", "1");
    EXPECT_TRUE(mMap->GetLockResolutionRatio());
    EXPECT_EQ(Shown("widthCombo"), "2048");
    EXPECT_EQ(Shown("heightCombo"), "2048");
    EXPECT_EQ(OutputSize(), (Size{11, 11}));

    Set("widthCombo", "128");
    EXPECT_EQ(Shown("heightCombo"), "128") << "the height follows while locked";
    EXPECT_EQ(OutputSize(), (Size{7, 7}));

    Set("ratioCheckbox", "0");
    EXPECT_FALSE(mMap->GetLockResolutionRatio());
    EXPECT_EQ(OutputSize(), (Size{7, 7})) << "unlocking changes no size";
    Set("heightCombo", "1024");
    EXPECT_EQ(Shown("widthCombo"), "128");
    EXPECT_EQ(OutputSize(), (Size{7, 10}));
}

// Opening, rebuilding and closing a panel changes no value of the map and renders nothing, whatever the
// lock: the box and the lists show the map as it is, and every output keeps its pixels.
TEST_F(OutputSettingsTest, OpeningRebuildingOrClosingAPanelChangesNothing)
{
    for (const bool lock : {false, true}) {
        SCOPED_TRACE(lock ? "locked" : "unlocked");
        LoadSample("brick_wall");
        mMap->SetLockResolutionRatio(lock);
        mMap->GetVorlaneInput().SetOutputSize(256, 1024);
        Settle();
        const auto pixels = OutputPixels(mMap);
        OpenPanel();
        mRollup = mEditor->findChild<VorlaneOutputSettings*>();
        ASSERT_NE(mRollup, nullptr);
        EXPECT_EQ(mRollup->findChild<QCheckBox*>("ratioCheckbox")->isChecked(), lock);
        EXPECT_EQ(Shown("widthCombo"), "256");
        EXPECT_EQ(Shown("heightCombo"), "1024");
        mMap->RebuildRollouts();
        Settle();
        mEditor->Close();
        Settle();
        EXPECT_EQ(OutputSize(), (Size{8, 10}));
        EXPECT_TRUE(OutputPixels(mMap) == pixels) << "an output was rendered again";
        EXPECT_EQ(mMap->GetLockResolutionRatio(), lock);
        PanelTest::TearDown();
        PanelTest::SetUp();
    }
}

// The lists always show the size the map holds: one outside them (below 32, or above 2048 with the CPU
// engine's lists) as an item of its own, which goes once the map holds a listed size again.
TEST_F(OutputSettingsTest, ASizeOutsideTheListsIsShownAsAnItemOfItsOwn)
{
    Settings().mInitialEngineType = 0; // lists 32 to 2048
    Open({4, 12}, false);
    EXPECT_EQ(Shown("widthCombo"), "16");
    EXPECT_EQ(Shown("heightCombo"), "4096");
    EXPECT_EQ(List("widthCombo")->itemText(0), "16");
    EXPECT_EQ(List("heightCombo")->itemText(7), "4096");

    Set("widthCombo", "1024");
    EXPECT_EQ(OutputSize(), (Size{10, 12})) << "the height the map holds stays";
    EXPECT_EQ(List("widthCombo")->count(), 7);
    EXPECT_EQ(Shown("heightCombo"), "4096");

    Set("ratioCheckbox", "1");
    EXPECT_EQ(OutputSize(), (Size{12, 12}));
    EXPECT_EQ(Shown("widthCombo"), "4096");
    Set("heightCombo", "64");
    EXPECT_EQ(OutputSize(), (Size{6, 6}));
    EXPECT_EQ(Shown("widthCombo"), "64");
    EXPECT_EQ(List("widthCombo")->count(), 7);
    EXPECT_EQ(List("heightCombo")->count(), 7);

    mMap->GetVorlaneInput().SetOutputSize(1, 8192);
    EXPECT_EQ(OutputSize(), (Size{0, 13}));
    EXPECT_EQ(Shown("widthCombo"), "1");
    EXPECT_EQ(Shown("heightCombo"), "8192");
}

// A size set through the block (as a script or a preset sets it) is stored as given whether the panel is
// closed, open or rebuilt, the lock on: the lock governs only the user's choices in the lists, which then
// show the size held. A refused size changes nothing.
TEST_F(OutputSettingsTest, ASetSizeIsStoredAsGivenWhetherAPanelIsOpen)
{
    const struct
    {
        int width, height;
        const wchar_t* error; // or null
        Size stored;
        const char *shownWidth, *shownHeight;
    } cases[] = {
        {256, 64, nullptr, {8, 6}, "256", "64"},
        {128, 32, nullptr, {7, 5}, "128", "32"},
        {16, 16, nullptr, {4, 4}, "16", "16"},
        {1, 8192, nullptr, {0, 13}, "1", "8192"},
        {300, 512, kWidthRefused.c_str(), {8, 9}, "256", "512"},
        {512, 0, kHeightRefused.c_str(), {8, 9}, "256", "512"},
        {16384, 512, kWidthRefused.c_str(), {8, 9}, "256", "512"},
    };
    for (const char* panel : {"closed", "open", "rebuilt"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(panel) + " " + std::to_string(c.width) + " x " +
                         std::to_string(c.height));
            LoadSample("brick_wall");
            mMap->SetLockResolutionRatio(true);
            OutputSize() = {8, 9};
            if (panel != std::string("closed"))
                OpenPanel();
            if (panel == std::string("rebuilt"))
                mMap->RebuildRollouts();
            IParamBlock2* block = mMap->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId);
            const ParamID id = mMap->GetVorlaneInput().GetParamIdForInput(Input("$outputsize"));
            std::wstring error;
            try {
                block->SetValue(id, 0, Point2(float(c.width), float(c.height)));
            } catch (const MAXException& e) {
                error = e.message.data();
            }
            EXPECT_EQ(error, c.error ? c.error : L"");
            EXPECT_EQ(OutputSize(), c.stored);
            if (mEditor) {
                mRollup = mEditor->findChild<VorlaneOutputSettings*>();
                ASSERT_NE(mRollup, nullptr);
                EXPECT_EQ(Shown("widthCombo"), c.shownWidth);
                EXPECT_EQ(Shown("heightCombo"), c.shownHeight);
            }
            PanelTest::TearDown();
            PanelTest::SetUp();
        }
    }
}

// A rollup that goes without its dialog's tear-down leaves the input manager without a pointer to it.
TEST_F(OutputSettingsTest, TheInputManagerForgetsARollupThatIsGone)
{
    Open({8, 8}, false);
    VorlaneInput& manager = mMap->GetVorlaneInput();
    ASSERT_EQ(manager.GetOutputSettings(), static_cast<OutputSizeControl*>(mRollup.data()));
    mEditor->DeleteRollupPage(*mRollup);
    EXPECT_TRUE(mRollup.isNull());
    EXPECT_EQ(manager.GetOutputSettings(), nullptr);
    manager.SetOutputSize(64, 64); // straight into the input
    EXPECT_EQ(OutputSize(), (Size{6, 6}));
}

class BakeTest : public OutputSettingsTest
{
protected:
    std::vector<std::string> Files(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    void PressBake() const
    {
        mRollup->findChild<QPushButton*>("bakeButton")->click();
        Settle();
    }

    TempFolder mOut;
};

TEST_F(BakeTest, TheButtonBakesEveryOutputInTheChosenFormat)
{
    Open({5, 5}, false);
    HostCore::QueueAnswer(HostCore::PromptKind::Folder, {true, Win32::WindowsPathFromLinux(mOut.Path())});
    HostQt::QueueDialogAnswer({{{"radioButton", "1"}}, true, {}}); // PNG
    PressBake();
    const auto files = Files(mOut.Path());
    EXPECT_EQ(files.size(), mMap->GetVorlaneOutputs().size());
    for (const std::string& file : files)
        EXPECT_EQ(file.substr(file.size() - 4), ".PNG") << file;
    const auto asked = HostCore::TakeAskedPrompts();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].prompt.title, L"Bake Vorlane Outputs");
    EXPECT_EQ(asked[0].prompt.kind, HostCore::PromptKind::Folder);
}

TEST_F(BakeTest, ACancelledChoiceBakesNothing)
{
    Open({5, 5}, false);
    HostCore::QueueAnswer(HostCore::PromptKind::Folder, {false, {}});
    PressBake();
    HostCore::QueueAnswer(HostCore::PromptKind::Folder, {true, Win32::WindowsPathFromLinux(mOut.Path())});
    HostQt::QueueDialogAnswer({{{"radioButton_2", "1"}}, false, {}});
    PressBake();
    EXPECT_TRUE(Files(mOut.Path()).empty());
    EXPECT_EQ(HostQt::TakeAnsweredDialogs().size(), 1u) << "the format is asked after a folder only";
}

// A bake the host refuses throws a host exception, and one that could not write every output names each
// output it did not write and why; the button's slot shows the text in a message box instead of letting it
// through Qt's event loop, or saying nothing.
TEST_F(BakeTest, ARefusedOrFailedBakeIsShownToTheUser)
{
    struct Case
    {
        const char* name;
        std::string folder;                // in mOut
        bool goneWhileChoosing;            // the folder goes while the user chooses the format
        std::vector<std::string> inTheWay; // images whose names are taken by folders
        bool withoutPixels;                // the map shows no pixels for its outputs
        std::wstring message;              // "<folder>" stands for the folder's host path
        std::size_t entries;               // in the folder afterwards
    };
    const auto notWritten = [](const std::wstring& label) {
        return L"\"" + label + L"\" (\"<folder>\\bricks_" + label + L".PNG\" could not be written)";
    };
    const Case cases[] = {
        {"FolderGone",
         "\xce\xa9mega",
         true,
         {},
         false,
         L"Function: BakeAllVorlaneOutputs - Invalid Filepath passed to BakeAllVorlaneOutputs",
         0},
        {"OneImageInTheWay",
         "one",
         false,
         {"bricks_Normal.PNG"},
         false,
         L"Could not bake 1 output: " + notWritten(L"Normal"),
         5},
        {"EveryImageInTheWay",
         "every",
         false,
         {"bricks_Base Color.PNG", "bricks_Normal.PNG", "bricks_Roughness.PNG", "bricks_Height.PNG",
          "bricks_Ambient Occlusion.PNG"},
         false,
         L"Could not bake 5 outputs: " + notWritten(L"Base Color") + L", " + notWritten(L"Normal") + L", " +
             notWritten(L"Roughness") + L", " + notWritten(L"Height") + L", " +
             notWritten(L"Ambient Occlusion"),
         5},
        {"NoPixels",
         "none",
         false,
         {},
         true,
         L"Could not bake 5 outputs: \"Base Color\" (the map has no pixels for it), \"Normal\" (the map has "
         L"no pixels for it), \"Roughness\" (the map has no pixels for it), \"Height\" (the map has no "
         L"pixels for it), \"Ambient Occlusion\" (the map has no pixels for it)",
         0},
    };
    Open({5, 5}, false);
    struct RemoveOnShow final : QObject
    {
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (!folder.empty() && event->type() == QEvent::Show && dialog &&
                dialog->windowTitle() == "Vorlane Select a Bake Format")
                std::filesystem::remove(folder);
            return false;
        }
        std::string folder;
    } removeOnShow;
    qApp->installEventFilter(&removeOnShow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = mOut.File(c.folder);
        std::filesystem::create_directory(folder);
        for (const std::string& image : c.inTheWay)
            std::filesystem::create_directory(folder + "/" + image);
        removeOnShow.folder = c.goneWhileChoosing ? folder : std::string();
        HostCore::QueueAnswer(HostCore::PromptKind::Folder, {true, Win32::WindowsPathFromLinux(folder)});
        HostQt::QueueDialogAnswer({{{"radioButton", "1"}}, true, {}}); // PNG
        HostCore::QueueAnswer(HostCore::PromptKind::Information, {true, {}});
        if (c.withoutPixels)
            mMap->ClearVorlaneOutputs();
        PressBake();
        const auto asked = HostCore::TakeAskedPrompts();
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[1].prompt.title, L"Bake Vorlane Outputs");
        const std::wstring folderText(folder.begin(), folder.end()); // plain ASCII when files are named
        std::wstring message = c.message;
        for (std::size_t at = message.find(L"<folder>"); at != std::wstring::npos;
             at = message.find(L"<folder>"))
            message.replace(at, 8, folderText);
        EXPECT_EQ(asked[1].prompt.message, message);
        EXPECT_EQ(std::filesystem::exists(folder) ? Files(folder).size() : 0u, c.entries);
        EXPECT_EQ(TakeReports(), std::vector<std::string>(c.inTheWay.size(), "false")) << "one per file";
    }
    qApp->removeEventFilter(&removeOnShow);
}
} // namespace
