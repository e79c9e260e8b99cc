// The output-size rollup of a map's panel: the size lists by engine, the ratio lock, sizes set by a script
// through it, and the bake into a folder and format the user chooses.
#include "panel_fixture.h"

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
        QComboBox* width = List("widthCombo");
        EXPECT_EQ(width->itemText(0), "32");
        EXPECT_EQ(width->itemText(width->count() - 1), engine == 1 ? "8192" : "2048");
        EXPECT_EQ(Shown("widthCombo"), engine == 1 ? "4096" : "2048");
        EXPECT_EQ(Shown("heightCombo"), "512");
        EXPECT_EQ(OutputSize(), (Size{12, 9})) << "shown at the limit, stored as it was";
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

TEST_F(OutputSettingsTest, AMapLockedBeforeItsRollupIsBuiltIsSquaredAtOnce)
{
    Open({8, 10}, true);
    EXPECT_TRUE(mRollup->findChild<QCheckBox*>("ratioCheckbox")->isChecked());
    EXPECT_EQ(OutputSize(), (Size{10, 10}));
    EXPECT_EQ(Shown("widthCombo"), "1024");
}

// The lists show the size the map holds and the lock squares that size, not the one a list shows: a size
// outside the lists (16 x 16 here, or 4096 with the CPU engine's lists) is shown at a list's end.
TEST_F(OutputSettingsTest, TheLockAndTheListsStartFromTheSizeTheMapHolds)
{
    Settings().mInitialEngineType = 0; // lists up to 2048
    Open({8, 8}, false);
    mMap->GetVorlaneInput().SetOutputSize(16, 16);
    EXPECT_EQ(Shown("widthCombo"), "32");
    Set("ratioCheckbox", "1");
    EXPECT_EQ(OutputSize(), (Size{4, 4}));

    Set("ratioCheckbox", "0");
    mMap->GetVorlaneInput().SetOutputSize(16, 4096);
    EXPECT_EQ(Shown("heightCombo"), "2048");
    Set("widthCombo", "1024");
    EXPECT_EQ(OutputSize(), (Size{10, 12})) << "the height the map holds stays";
    Set("heightCombo", "64");
    EXPECT_EQ(OutputSize(), (Size{10, 6}));
    EXPECT_EQ(Shown("widthCombo"), "1024");
}

// A script's size goes through the rollup while it is shown: checked, shown in the lists, then stored; a
// refused size moves no list.
TEST_F(OutputSettingsTest, ScriptSizesGoThroughTheRollup)
{
    const struct
    {
        int width, height;
        bool lock;
        const wchar_t* error; // or null
        const char* shownWidth;
        Size stored;
    } cases[] = {
        {300,
         512,
         false,
         L"Invalid width value passed to ouputsize property - Values must be a power of two.",
         "256",
         {8, 8}},
        {512,
         0,
         false,
         L"Invalid height value passed to ouputsize property - Values must be a power of two.",
         "256",
         {8, 8}},
        {16384,
         512,
         false,
         L"Invalid width value passed to ouputsize property - Values must be a power of two.",
         "256",
         {8, 8}},
        {512,
         16384,
         true,
         L"Invalid height value passed to ouputsize property - Values must be a power of two.",
         "256",
         {8, 8}},
        {256, 1024, true, nullptr, "1024", {10, 10}},
        {64, 2048, false, nullptr, "64", {6, 11}},
        {16, 4096, false, nullptr, "32", {4, 12}}, // outside the lists: stored, shown at the lists' end
    };
    for (const auto& c : cases) {
        Open({8, 8}, c.lock);
        std::wstring error;
        try {
            mMap->GetVorlaneInput().SetOutputSize(c.width, c.height);
        } catch (const MAXException& e) {
            error = e.message.data();
        }
        EXPECT_EQ(error, c.error ? c.error : L"") << c.width << " x " << c.height;
        EXPECT_EQ(Shown("widthCombo"), c.shownWidth) << c.width << " x " << c.height;
        EXPECT_EQ(OutputSize(), c.stored) << c.width << " x " << c.height;
        PanelTest::TearDown();
        PanelTest::SetUp();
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
    HostQt::QueueDialogAnswer({{{"radioButton", "1"}}, true}); // PNG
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
    HostQt::QueueDialogAnswer({{{"radioButton_2", "1"}}, false});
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
        HostQt::QueueDialogAnswer({{{"radioButton", "1"}}, true}); // PNG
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
