// The plug-in settings dialog driven as a user drives it, against the settings manager's record.
#include "output_size_refusals.h"
#include "qt/dialogs/VorlaneSettingsDlg.h"
#include "settings/VorlaneSettingsManager.h"
#include "test_support.h"

#include <hostcore/Host.h>
#include <hostcore/Prompts.h>
#include <hostqt/WidgetDriver.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

namespace {
using Vorlane::VorlaneSettings;

// The seven fields of the settings in a fixed order: engine, start engine, memory in MB, core
// limit, X, Y and lock. For example, {1, 1, 1024, 8, 512, 256, false} is engine 1 with an unlocked
// 512 x 256 size.
struct Record
{
    int engine, initialEngine;
    std::uint64_t memory, cores;
    int x, y;
    bool lock;
};

// Every field is compared, so EXPECT_EQ on two records fails on any difference and prints both
// through PrintTo.
bool operator==(const Record& a, const Record& b)
{
    return a.engine == b.engine && a.initialEngine == b.initialEngine && a.memory == b.memory &&
           a.cores == b.cores && a.x == b.x && a.y == b.y && a.lock == b.lock;
}

void PrintTo(const Record& r, std::ostream* os)
{
    *os << "{engine " << r.engine << " (start " << r.initialEngine << "), " << r.memory << " MB, " << r.cores
        << " cores, " << r.x << " x " << r.y << (r.lock ? ", locked}" : "}");
}

class SettingsDialogTest : public testing::Test
{
protected:
    // Each test starts from the settings of a host folder without an ini file, and leaves none behind.
    void SetUp() override { HostCore::SetHostFolder(mHost.Path()); }
    // Queued answers and recorded prompts are cleared so the next test starts with none. A dialog
    // still open is deleted; when it has already deleted itself, the QPointer is null and delete
    // does nothing. The manager is destroyed last, so the next test's GetInstance starts from its
    // own host folder.
    void TearDown() override
    {
        HostCore::ClearAnswers();
        HostCore::TakeAskedPrompts();
        delete mDialog.data();
        Vorlane::VorlaneSettingsManager::Destroy();
    }

    static VorlaneSettings& Core() { return Vorlane::VorlaneSettingsManager::GetInstance()->GetSettings(); }

    // The values must be set before Open, because the dialog takes its controls' values when it is
    // constructed.
    static void SetCore(const Record& r)
    {
        VorlaneSettings& s = Core();
        s.mEngineType = r.engine;
        s.mInitialEngineType = r.initialEngine;
        s.mMemoryBudget = r.memory;
        s.mCoreCount = r.cores;
        s.mGlobalX = r.x;
        s.mGlobalY = r.y;
        s.mLockResolution = r.lock;
    }

    static Record CoreRecord()
    {
        const VorlaneSettings& s = Core();
        return {s.mEngineType, s.mInitialEngineType, s.mMemoryBudget,  s.mCoreCount,
                s.mGlobalX,    s.mGlobalY,           s.mLockResolution};
    }

    // A dialog shown as the menu action shows it; it deletes itself when closed.
    VorlaneSettingsDlg* Open()
    {
        // mDialog is a QPointer, so it turns null once the dialog deletes itself after Apply or
        // Cancel.
        mDialog = new VorlaneSettingsDlg;
        mDialog->show();
        QApplication::setActiveWindow(mDialog);
        return mDialog;
    }

    template <class Widget> Widget* Find(const char* name) const
    {
        // EXPECT is used rather than ASSERT because ASSERT cannot return from a function with a
        // value. A missing widget fails the test and comes back null.
        auto* widget = mDialog->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // A real left click at the button's centre, so the button emits clicked as it would for a
    // user.
    void Press(const char* button) const { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }

    // Sets a control as a user would; a list item is chosen by its text.
    void Set(const char* name, const QString& value) const
    {
        QWidget* widget = Find<QWidget>(name);
        // A combo box is set by index, so its text is turned into the index findText gives. A
        // slider takes a number such as "300", and the check box takes "1" or "0".
        QString index = value;
        if (auto* list = qobject_cast<QComboBox*>(widget))
            index = QString::number(list->findText(value));
        QString error;
        // A failed ASSERT here leaves only Set, not the test that called it.
        ASSERT_TRUE(HostQt::SetWidgetValue(widget, index, &error)) << name << ": " << error.toStdString();
    }

    bool Deleted()
    {
        // deleteLater only posts a DeferredDelete event. Sending the posted ones runs the
        // deletion, so the QPointer can turn null before it is checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return mDialog.isNull();
    }

    TempFolder mHost;
    QPointer<VorlaneSettingsDlg> mDialog;
};

// What "Apply" stores when pressed at once: the record as the controls show it.
struct ApplyCase
{
    const char* name;
    Record core;
    Record applied;
};

void PrintTo(const ApplyCase& c, std::ostream* os)
{
    *os << c.name;
}

// Worked cases: locked 256 x 1024 becomes 1024 x 1024, and memory 4096 and 100 become 2048 and
// 256, the slider's ends. Core limits 0 and 2^31 become 1 and 32. A pending engine 0 with start
// engine 1 is applied as 1. Sizes not in the lists, such as 16 x 1 or 8192 for a start engine of
// 0, are kept as they are.
const ApplyCase kApplyCases[] = {
    {"ValidSettingsUnchanged", {1, 1, 1024, 8, 512, 256, false}, {1, 1, 1024, 8, 512, 256, false}},
    {"LockedEqualSizesUnchanged", {0, 0, 256, 1, 4096, 4096, true}, {0, 0, 256, 1, 4096, 4096, true}},
    {"LockedSizesTakeY", {1, 1, 1024, 8, 256, 1024, true}, {1, 1, 1024, 8, 1024, 1024, true}},
    {"PendingEngineChangeDropped", {0, 1, 1024, 8, 512, 512, true}, {1, 1, 1024, 8, 512, 512, true}},
    {"MemoryHeldToTheSliderRange", {1, 1, 4096, 8, 512, 512, true}, {1, 1, 2048, 8, 512, 512, true}},
    {"MemoryBelowTheRange", {1, 1, 100, 8, 512, 512, true}, {1, 1, 256, 8, 512, 512, true}},
    {"CoreLimitZeroAppliedAsOne", {1, 1, 1024, 0, 512, 512, true}, {1, 1, 1024, 1, 512, 512, true}},
    {"CoreLimitAboveTheRange", {1, 1, 1024, 1u << 31, 512, 512, true}, {1, 1, 1024, 32, 512, 512, true}},
    {"LargestSizeKeptForACpuStart", {0, 0, 1024, 8, 8192, 32, false}, {0, 0, 1024, 8, 8192, 32, false}},
    {"SizesBelowTheListsKept", {1, 1, 1024, 8, 16, 1, false}, {1, 1, 1024, 8, 16, 1, false}},
    {"LockedSizeBelowTheListsKept", {1, 1, 1024, 8, 16, 16, true}, {1, 1, 1024, 8, 16, 16, true}},
};

class ApplyAtOnceTest : public SettingsDialogTest, public testing::WithParamInterface<ApplyCase>
{
};

TEST_P(ApplyAtOnceTest, StoresWhatTheControlsShowAndCloses)
{
    SetCore(GetParam().core);
    Open();
    // The core label already shows the held value before Apply. For example, a limit of 0 is shown
    // as "1".
    EXPECT_EQ(Find<QSlider>("cpuCoreSlider")->findChild<QLabel*>()->text(),
              QString::number(GetParam().applied.cores));
    Press("applyButton");
    EXPECT_EQ(CoreRecord(), GetParam().applied);
    EXPECT_TRUE(Deleted()) << "a closed dialog is deleted";
}

INSTANTIATE_TEST_SUITE_P(SettingsDialog, ApplyAtOnceTest, testing::ValuesIn(kApplyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsDialogTest, TheStartUpEngineDecidesTheLargestSizeAndTheNotice)
{
    // Engine 1 is the one the list calls "GPU" and engine 0 is "CPU". Each pass opens a new dialog
    // for that start engine.
    for (const int start : {0, 1}) {
        SetCore({start, start, 1024, 8, 512, 512, true});
        Open();
        auto* x = Find<QComboBox>("importOutputSizeComboX");
        // The size lists end at 8192 for a GPU start and at 4096 for a CPU start.
        EXPECT_EQ(x->itemText(x->count() - 1), start == 1 ? "8192" : "4096");
        auto* notice = Find<QLabel>("feedbackLabel");
        EXPECT_FALSE(notice->isVisible());
        Set("comboBox", start == 1 ? "CPU" : "GPU");
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->text(), "Selected Engine Changed: 3ds Max Restart Required");
        // Choosing the start engine again hides the notice. The notice tracks the difference from
        // the start engine, not whether any change was made.
        Set("comboBox", start == 1 ? "GPU" : "CPU");
        EXPECT_FALSE(notice->isVisible());
        Set("comboBox", start == 1 ? "CPU" : "GPU");
        Press("applyButton");
        // Apply stores the chosen engine but keeps the start engine, so the two differ until a
        // restart.
        EXPECT_EQ(Core().mEngineType, 1 - start);
        EXPECT_EQ(Core().mInitialEngineType, start);
    }
}

TEST_F(SettingsDialogTest, TheLockKeepsBothSizesEqual)
{
    SetCore({1, 1, 1024, 8, 256, 1024, false});
    Open();
    auto* x = Find<QComboBox>("importOutputSizeComboX");
    auto* y = Find<QComboBox>("importOutputSizeComboY");
    ASSERT_EQ(x->currentText(), "256");
    ASSERT_EQ(y->currentText(), "1024");

    // Ticking the lock with 256 x 1024 sets both lists to 1024, the larger side.
    Set("lockResCheckbox", "1");
    EXPECT_EQ(x->currentText(), "1024") << "ticking the lock takes the larger side";
    EXPECT_EQ(y->currentText(), "1024");
    Set("importOutputSizeComboX", "512");
    EXPECT_EQ(y->currentText(), "512");
    // While locked, a change to either list is copied to the other.
    Set("importOutputSizeComboY", "64");
    EXPECT_EQ(x->currentText(), "64");

    Set("lockResCheckbox", "0");
    EXPECT_EQ(x->currentText(), "64") << "clearing the lock leaves both lists";
    // With the lock cleared, the lists change on their own: X becomes 128 while Y stays 64.
    Set("importOutputSizeComboX", "128");
    EXPECT_EQ(y->currentText(), "64");
    Press("applyButton");
    EXPECT_EQ(CoreRecord(), (Record{1, 1, 1024, 8, 128, 64, false}));
}

TEST_F(SettingsDialogTest, CancelAfterChangesLeavesTheSettingsAndDeletesTheDialog)
{
    const Record core{1, 1, 1024, 8, 512, 512, true};
    SetCore(core);
    Open();
    Set("comboBox", "CPU");
    Set("importOutputSizeComboX", "2048");
    Set("memBudgetSlider", "300");
    Set("cpuCoreSlider", "3");
    EXPECT_EQ(Find<QSlider>("memBudgetSlider")->findChild<QLabel*>()->text(), "300 MB");
    Press("cancelButton");
    // Cancel stores nothing, even after four controls were changed.
    EXPECT_EQ(CoreRecord(), core);
    EXPECT_TRUE(Deleted());
}

// Only a size a map's output size takes is applied: a default size the settings held otherwise is shown as
// it is, and "Apply" refuses it with the output size's message, changing nothing, until the user chooses
// another size.
TEST_F(SettingsDialogTest, ApplyRefusesADefaultSizeAMapRefuses)
{
    // The message is held by reference to the constants of output_size_refusals.h. The cases are a
    // width of 1000, a height of 16384 and a width of 0, each refused by a map's output size.
    const struct
    {
        int x, y;
        const std::wstring& message;
    } cases[] = {{1000, 64, kWidthRefused}, {64, 16384, kHeightRefused}, {0, 3, kWidthRefused}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " x " + std::to_string(c.y));
        const Record core{1, 1, 1024, 8, c.x, c.y, false};
        SetCore(core);
        Open();
        EXPECT_EQ(Find<QComboBox>("importOutputSizeComboX")->currentText(), QString::number(c.x));
        EXPECT_EQ(Find<QComboBox>("importOutputSizeComboY")->currentText(), QString::number(c.y));
        // The queued answer lets the information prompt return at once. Each test reads the prompt
        // back from the asked list.
        HostCore::QueueAnswer(HostCore::PromptKind::Information, {true, {}});
        Press("applyButton");
        const auto asked = HostCore::TakeAskedPrompts();
        // Exactly one prompt is expected on each pass, so taking the asked prompts also empties
        // the list for the next pass.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].prompt.title, L"Vorlane Settings");
        EXPECT_EQ(asked[0].prompt.message, c.message);
        EXPECT_EQ(CoreRecord(), core);
        // The dialog stays open, so the same mDialog takes the new sizes below.
        EXPECT_FALSE(Deleted()) << "the dialog stays for another choice";

        // Both 256 and 2048 are sizes a map takes, so this Apply stores them and closes the
        // dialog.
        Set("importOutputSizeComboX", "256");
        Set("importOutputSizeComboY", "2048");
        Press("applyButton");
        EXPECT_EQ(CoreRecord(), (Record{1, 1, 1024, 8, 256, 2048, false}));
        EXPECT_TRUE(Deleted());
    }
}

// Each value label stays centred over its slider's handle, whose centre runs from 30 pixels in to 30
// pixels before the slider's end.
TEST_F(SettingsDialogTest, ValueLabelsFollowTheHandlesWhenResized)
{
    // A memory budget of 256 is the memory slider's minimum and 32 cores is the core slider's
    // maximum. This puts one handle at each end.
    SetCore({1, 1, 256, 32, 512, 512, true});
    Open();
    auto* cpu = Find<QSlider>("cpuCoreSlider");
    auto* memory = Find<QSlider>("memBudgetSlider");
    for (const int width : {700, 1100}) {
        mDialog->resize(width, 240);
        // Processing events lets the resize reach the sliders, which move their labels.
        QApplication::processEvents();
        QLabel* cpuLabel = cpu->findChild<QLabel*>();
        QLabel* memoryLabel = memory->findChild<QLabel*>();
        // At the maximum, the handle's centre is 30 pixels before the slider's end. For a
        // 400-pixel slider and a 40-pixel label, x is 400 - 30 - 20 = 350.
        EXPECT_EQ(cpuLabel->x(), cpu->width() - 30 - cpuLabel->width() / 2) << width;
        // At the minimum, the centre is 30 pixels in. For a 40-pixel label, x is 30 - 20 = 10.
        EXPECT_EQ(memoryLabel->x(), 30 - memoryLabel->width() / 2) << width;
    }
}
// What "Apply" stores is what the ini file holds after the settings are written, and what a new manager
// reads from it.
TEST_F(SettingsDialogTest, AppliedSettingsReachTheIniFile)
{
    SetCore({1, 1, 1024, 8, 512, 512, true});
    Open();
    Set("comboBox", "CPU");
    Set("lockResCheckbox", "0");
    Set("importOutputSizeComboX", "4096");
    Set("importOutputSizeComboY", "128");
    Set("memBudgetSlider", "700");
    Set("cpuCoreSlider", "5");
    Press("applyButton");
    // The manager is destroyed before the file is read. CoreRecord below then reads through a new
    // manager built from the file.
    Vorlane::VorlaneSettingsManager::Destroy();
    // The ini file sits under plugcfg in the host folder. It has CRLF line ends and stores the
    // engine by its list name.
    EXPECT_EQ(ReadFile(mHost.File("plugcfg/Vorlane2.ini")),
              "[Vorlane Renderer Settings]\r\nEngine=CPU\r\nMemory=700\r\nCoreCount=5\r\nGlobalX=4096\r\n"
              "GlobalY=128\r\nLockResolution=0\r\n");
    // The new manager starts with engine 0 as both the engine and the start engine, so the pending
    // change is gone.
    EXPECT_EQ(CoreRecord(), (Record{0, 0, 700, 5, 4096, 128, false})) << "read back by a new manager";
}
} // namespace
