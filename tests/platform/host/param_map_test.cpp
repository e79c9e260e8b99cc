// Parameter maps: a block's Win32 rollup made from its descriptor's dialog, the file button with its
// caption and filter answered through the prompt service, the plug-in's dialog procedure and its life.
#include "rollup_fixture.h"

#include <hostcore/Prompts.h>
#include <win32/WindowModel.h>

#include <gtest/gtest.h>

namespace {
// Reads at most 255 characters plus the terminator, so a longer caption comes back cut short.
std::wstring Text(HWND window)
{
    wchar_t buffer[256] = L"";
    GetWindowTextW(window, buffer, 256);
    return buffer;
}

// Queued answers and the record of asked prompts are shared state. Clearing them on both sides of
// each test keeps an answer left over by a failing test from answering the next test's click.
class ParamMaps : public ::testing::Test, public RollupFixture
{
protected:
    void SetUp() override
    {
        HostCore::ClearAnswers();
        // Called for its side effect, which is emptying the record of asked prompts.
        HostCore::TakeAskedPrompts();
    }
    void TearDown() override
    {
        HostCore::ClearAnswers();
        HostCore::TakeAskedPrompts();
    }
    // Queues an accepted file answer, which the next file prompt consumes.
    static void QueueFile(const std::wstring& file)
    {
        HostCore::QueueAnswer(HostCore::PromptKind::File, {true, file});
    }
    // BM_CLICK is sent synchronously, so its effects can be checked as soon as Click returns.
    static void Click(IParamMap2* map, int id)
    {
        SendMessageW(GetDlgItem(map->GetHWnd(), id), BM_CLICK, 0, 0);
    }
};

TEST_F(ParamMaps, FileButtonAsksForAFileWithTheParametersCaptionAndFilter)
{
    TestNode* owner = NewOwner();
    IParamMap2* map = HostCore::CreateAutoParamMap(*BlockOf(owner));
    ASSERT_NE(map, nullptr);
    // The new map is listed under its owner, and only there.
    EXPECT_EQ(HostCore::ParamMapsOf(owner), std::vector<IParamMap2*>{map});
    EXPECT_EQ(HostCore::ParamMapTitle(map), L"Test Rollup");
    HWND button = GetDlgItem(map->GetHWnd(), kFileButton);
    EXPECT_EQ(Text(button), L"Go"); // no file yet: the dialog's own text

    QueueFile(L"\\data\\bricks.vrlar");
    Click(map, kFileButton);
    const std::vector<HostCore::AskedPrompt> asked = HostCore::TakeAskedPrompts();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].answered);
    EXPECT_EQ(asked[0].prompt.kind, HostCore::PromptKind::File);
    EXPECT_FALSE(asked[0].prompt.save);
    EXPECT_EQ(asked[0].prompt.title, L"Browse for files");
    // Each filter is a description and pattern pair taken from the parameter's filter text.
    EXPECT_EQ(asked[0].prompt.filters, (std::vector<HostCore::FileFilter>{{L"Packages (*.vrlar)", L"*.vrlar"},
                                                                          {L"All files", L"*.*"}}));
    // The accessor sees the chosen path once. The button then shows only the part after the last
    // backslash: "\\data\\bricks.vrlar" becomes "bricks.vrlar".
    EXPECT_EQ(accessor.sets, std::vector<std::wstring>{L"\\data\\bricks.vrlar"});
    EXPECT_STREQ(BlockOf(owner)->GetStr(kFileParam), L"\\data\\bricks.vrlar");
    EXPECT_EQ(Text(button), L"bricks.vrlar");

    // Cancelled, or asked with no answer at hand: the parameter keeps its file.
    HostCore::QueueAnswer(HostCore::PromptKind::File, {false, L"\\ignored.vrlar"});
    // The first click takes the declined answer. The second finds the queue empty and goes
    // unanswered. Neither sets the parameter, so accessor.sets stays at one entry.
    Click(map, kFileButton);
    Click(map, kFileButton);
    const std::vector<HostCore::AskedPrompt> again = HostCore::TakeAskedPrompts();
    ASSERT_EQ(again.size(), 2u);
    // The prompt opens at the parameter's current file.
    EXPECT_EQ(again[0].prompt.initial, L"\\data\\bricks.vrlar");
    EXPECT_TRUE(again[0].answered);
    EXPECT_FALSE(again[1].answered);
    EXPECT_EQ(accessor.sets.size(), 1u);

    // A value set elsewhere (a script) shows at once.
    BlockOf(owner)->SetValue(kFileParam, 0, L"\\other\\tiles.vrlar");
    EXPECT_EQ(Text(button), L"tiles.vrlar");
}

TEST_F(ParamMaps, ProcedureHearsEveryMessageAfterTheMapsOwnHandling)
{
    TestNode* owner = NewOwner();
    IParamMap2* map = HostCore::CreateAutoParamMap(*BlockOf(owner));
    ASSERT_NE(map, nullptr);
    // procsDeleted is incremented when this procedure is deleted, which lets later tests see when
    // a map lets it go.
    auto* proc = new RecordingProc(&procsDeleted);
    // Installing it on the live map sends WM_INITDIALOG at once.
    classDesc.SetUserDlgProc(&desc, proc);
    EXPECT_EQ(desc.dlgProc, proc);
    EXPECT_EQ(map->GetUserDlgProc(), proc);
    ASSERT_EQ(proc->heard.size(), 1u);
    EXPECT_EQ(proc->heard[0].message, WM_INITDIALOG);
    EXPECT_EQ(proc->heard[0].map, map);
    EXPECT_EQ(proc->heard[0].dialog, map->GetHWnd());

    QueueFile(L"\\data\\bricks.vrlar");
    Click(map, kFileButton);
    Click(map, 101 + 1); // the disabled OK button: nothing
    // Only the file button's WM_COMMAND was heard, so the OK click added nothing.
    ASSERT_EQ(proc->heard.size(), 2u);
    EXPECT_EQ(proc->heard[1].message, WM_COMMAND);
    EXPECT_EQ(proc->heard[1].wParam, MAKEWPARAM(kFileButton, BN_CLICKED));
    EXPECT_EQ(proc->heard[1].file, L"\\data\\bricks.vrlar"); // the file was set before

    // A rollup made later takes the descriptor's procedure and initialises it as it opens.
    TestNode* second = NewOwner();
    IParamMap2* secondMap = HostCore::CreateAutoParamMap(*BlockOf(second));
    // The map made after the procedure was set on the descriptor hears WM_INITDIALOG as it is
    // created, bringing the count to three.
    ASSERT_EQ(proc->heard.size(), 3u);
    EXPECT_EQ(proc->heard[2].message, WM_INITDIALOG);
    EXPECT_EQ(proc->heard[2].map, secondMap);
}

// One procedure serves both maps and is deleted only with the last of them.
TEST_F(ParamMaps, ProcedureGoesWithTheLastMapThatUsesIt)
{
    TestNode* first = NewOwner();
    TestNode* second = NewOwner();
    IParamMap2* a = HostCore::CreateAutoParamMap(*BlockOf(first));
    IParamMap2* b = HostCore::CreateAutoParamMap(*BlockOf(second));
    auto* proc = new RecordingProc(&procsDeleted);
    classDesc.SetUserDlgProc(&desc, proc);
    EXPECT_EQ(proc->heard.size(), 2u); // both rollups are up

    // Destroying the first map sends it WM_DESTROY but keeps the procedure, because the second map
    // still uses it.
    HostCore::DestroyParamMap(a);
    EXPECT_EQ(procsDeleted, 0);
    EXPECT_EQ(proc->heard.back().message, WM_DESTROY);
    EXPECT_EQ(HostCore::ParamMapsOf(first), std::vector<IParamMap2*>{});
    HostCore::DestroyParamMap(b);
    EXPECT_EQ(procsDeleted, 1);
    EXPECT_EQ(desc.dlgProc, nullptr); // no descriptor names the deleted procedure

    // A map made after the procedure is gone gets none, and it is then the only live map.
    IParamMap2* c = HostCore::CreateAutoParamMap(*BlockOf(first));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetUserDlgProc(), nullptr);
    EXPECT_EQ(HostCore::ParamMaps(), std::vector<IParamMap2*>{c});
}

TEST_F(ParamMaps, MapDestroyedByItsProcedureGoesOnceTheMessageIsHandled)
{
    // The window count taken before the map is made lets the test check that every window of the
    // destroyed map went.
    const std::size_t windows = Win32::LiveWindows();
    TestNode* owner = NewOwner();
    IParamMap2* map = HostCore::CreateAutoParamMap(*BlockOf(owner));
    auto* proc = new RecordingProc(&procsDeleted);
    // The procedure destroys its own map from inside the WM_COMMAND it is handling. The map may
    // only go once the message has been handled.
    proc->onMessage = [](IParamMap2* m, UINT message, WPARAM) {
        if (message == WM_COMMAND)
            HostCore::DestroyParamMap(m);
    };
    classDesc.SetUserDlgProc(&desc, proc);
    QueueFile(L"\\data\\bricks.vrlar");
    Click(map, kFileButton);
    // After the click returns, no map is left, the window count is back, and the procedure was
    // deleted once.
    EXPECT_TRUE(HostCore::ParamMaps().empty());
    EXPECT_EQ(Win32::LiveWindows(), windows);
    EXPECT_EQ(procsDeleted, 1);
}

TEST_F(ParamMaps, RollupOfADeletedBlockAsksNothing)
{
    TestNode* owner = NewOwner();
    IParamMap2* map = HostCore::CreateAutoParamMap(*BlockOf(owner));
    owner->DeleteMe(); // and its block with it
    // The map outlives the block but no longer points at it, and the click that follows asks for
    // no file.
    EXPECT_EQ(map->GetParamBlock(), nullptr);
    Click(map, kFileButton);
    EXPECT_TRUE(HostCore::TakeAskedPrompts().empty());
}

TEST_F(ParamMaps, NoRollupWithoutATemplateInTheModule)
{
    // The procedure is put on the descriptor directly, not through SetUserDlgProc, so no live map
    // is told of it.
    auto* proc = new RecordingProc(&procsDeleted);
    desc.dlgProc = proc;
    desc.dlg_template = 99; // the module has no such dialog
    TestNode* owner = NewOwner();
    EXPECT_EQ(HostCore::CreateAutoParamMap(*BlockOf(owner)), nullptr);
    desc.flags &= ~P_AUTO_UI;
    desc.dlg_template = 10;
    // A valid template without P_AUTO_UI gives no map either.
    EXPECT_EQ(HostCore::CreateAutoParamMap(*BlockOf(owner)), nullptr);
    // Neither failed attempt deletes the procedure or sends it anything. The test deletes it
    // itself and clears desc.dlgProc so the descriptor holds no deleted pointer.
    EXPECT_EQ(procsDeleted, 0);
    EXPECT_TRUE(proc->heard.empty());
    proc->DeleteThis();
    desc.dlgProc = nullptr;
}
} // namespace
