// A Win32 rollup in the material editor: the master dialog makes the rollup of a block that asks for one,
// and the host's Qt library shows its dialog as a page whose widgets follow the windows and pass the user's
// clicks and choices on to them.
#include "rollup_fixture.h"

#include <hostcore/Prompts.h>
#include <hostqt/MaterialEditor.h>
#include <hostqt/WidgetDriver.h>
#include <hostsdk/ParamDlg.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

TEST(Win32RollupPage, ShowsTheDialogsWindowsAndPassesTheUsersActionsOn)
{
    HostCore::ClearAnswers();
    RollupFixture fixture;
    auto* proc = new RecordingProc(&fixture.procsDeleted);
    fixture.classDesc.SetUserDlgProc(&fixture.desc, proc);
    TestNode* owner = fixture.NewOwner();
    HostQt::MaterialEditor editor;
    IAutoMParamDlg* master = fixture.classDesc.CreateParamDlgs(nullptr, &editor, owner);
    ASSERT_NE(master, nullptr);
    ASSERT_EQ(editor.GetNumPanels(), 1);
    EXPECT_EQ(editor.GetPanelTitle(0).ToStdWString(), L"Test Rollup");
    const std::vector<IParamMap2*> maps = HostCore::ParamMapsOf(owner);
    ASSERT_EQ(maps.size(), 1u);
    HWND dialog = maps[0]->GetHWnd();
    EXPECT_EQ(master->GetThing(), owner);

    QWidget* page = editor.PanelWidget(0);
    auto* go = qobject_cast<QPushButton*>(HostQt::FindWidget(page, "101"));
    auto* ok = qobject_cast<QPushButton*>(HostQt::FindWidget(page, "102"));
    auto* label = qobject_cast<QLabel*>(HostQt::FindWidget(page, "103"));
    auto* sorted = qobject_cast<QComboBox*>(HostQt::FindWidget(page, "201"));
    ASSERT_TRUE(go && ok && label && sorted);
    EXPECT_EQ(go->text(), "Go");
    EXPECT_EQ(label->text(), "Say \"hi\"");
    EXPECT_FALSE(ok->isEnabled());

    // The widgets follow the windows.
    HWND combo = GetDlgItem(dialog, 201);
    for (const wchar_t* item : {L"b", L"a", L"c"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    EnableWindow(GetDlgItem(dialog, 102), TRUE);
    SetWindowTextW(GetDlgItem(dialog, 103), L"Later");
    EXPECT_EQ(Items(sorted), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(sorted->currentIndex(), 1);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(label->text(), "Later");

    // The user's choice and click reach the dialog as the user's: the procedure hears the choice, and the
    // file button asks for a file, sets it and shows its name.
    proc->heard.clear();
    ASSERT_TRUE(HostQt::SetWidgetValue(sorted, "c"));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    ASSERT_FALSE(proc->heard.empty());
    EXPECT_EQ(proc->heard[0].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(proc->heard[0].wParam, MAKEWPARAM(201, CBN_SELENDOK));
    HostCore::QueueAnswer(HostCore::PromptKind::File, {true, L"C:\\data\\bricks.vrlar"});
    ASSERT_TRUE(HostQt::SetWidgetValue(go, "click"));
    EXPECT_EQ(fixture.accessor.sets, (std::vector<std::wstring>{L"C:\\data\\bricks.vrlar"}));
    EXPECT_EQ(go->text(), "bricks.vrlar");
    EnableWindow(GetDlgItem(dialog, 101), FALSE);
    EXPECT_FALSE(HostQt::SetWidgetValue(go, "click")) << "a disabled window's widget cannot be clicked";

    // Another object of the class: the rollup shows its block.
    TestNode* other = fixture.NewOwner();
    master->SetThing(other);
    EXPECT_EQ(master->GetThing(), other);
    EXPECT_EQ(go->text(), "Go");

    // Closing the panel removes the page, destroys the rollup and, with it, the procedure.
    master->DeleteThis();
    EXPECT_EQ(editor.GetNumPanels(), 0);
    EXPECT_TRUE(HostCore::ParamMaps().empty());
    EXPECT_EQ(fixture.procsDeleted, 1);
    HostCore::TakeAskedPrompts();
}
} // namespace
