// The host application's commands about menus, actions, windows, drops and script files, and its
// start-up notifications, driven in-process with the host's test plug-in.
#include "HostApplication.h"
#include "test_support.h"

#include <hostcore/DragAndDrop.h>
#include <hostcore/Host.h>
#include <hostsdk/ActionTable.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/DialogMonitor.h>
#include <hostsdk/Menus.h>
#include <win32/Paths.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {
// Each test gets a fresh application that writes into mOut; no class is registered here.
class MenuCommands : public ::testing::Test
{
protected:
    bool Run(const std::string& line)
    {
        mOut.str("");
        return mApp.Execute(HostApp::SplitCommand(line));
    }
    std::string Output() const { return mOut.str(); }

    std::ostringstream mOut;
    HostApp::HostApplication mApp{mOut};
};

TEST_F(MenuCommands, TheMenuBarAMenuAndTheirActionsAreListedAndRun)
{
    // Loading the test plug-in starts its utility, and the output reports that start.
    ASSERT_TRUE(Run(std::string("plugin ") + TEST_PLUGIN_PATH)) << Output();
    EXPECT_NE(Output().find("utility Test Menus started\n"), std::string::npos) << Output();

    ASSERT_TRUE(Run("menubar"));
    // The match is exact, so the bar's item count and order are both fixed.
    EXPECT_EQ(Output(), "menu bar \"Main Menu Bar\": 5 items\n"
                        "  1 \"File\" menu \"File\"\n"
                        "  2 \"Edit\" menu \"Edit\"\n"
                        "  3 \"Rendering\" menu \"Rendering\"\n"
                        "  4 \"Help\" menu \"Help\"\n"
                        "  5 \"Test\" menu \"Test\"\n");
    ASSERT_TRUE(Run("menu Test"));
    EXPECT_EQ(Output(), "menu \"Test\": 2 items\n"
                        "  1 \"Hello\" action 0x7e570010 1\n"
                        "  2 \"Help Page\" action 0x7e570010 2\n");
    EXPECT_FALSE(Run("menu Nothing"));

    // The action is named by its hex table ID and action ID, and its return value is reported as
    // TRUE or FALSE.
    ASSERT_TRUE(Run("action 0x7e570010 1"));
    EXPECT_EQ(Output(), "action 0x7e570010 1 answered TRUE\n");
    // The table name "TestActions" resolves to the same table ID; this action's shell-open request
    // is reported on its own line before the answer.
    ASSERT_TRUE(Run("action TestActions 2"));
    EXPECT_EQ(Output(), "shell open \"https://example.org/help\"\n"
                        "action 0x7e570010 2 answered FALSE\n");
    // The refused commands use action 3, which is not in the table, an unknown table ID, and a
    // non-numeric action.
    for (const char* refused : {"action TestActions 3", "action 0x12345 1", "action TestActions x"})
        EXPECT_FALSE(Run(refused)) << refused;

    // Closing stops the utility, which removes its menu, and unregisters the module's table.
    mApp.Close();
    EXPECT_EQ(GetCOREInterface()->GetMenuManager()->FindMenu(L"Test"), nullptr);
    EXPECT_EQ(GetCOREInterface()->GetActionManager()->FindTable(0x7e570010), nullptr);
}

// A monitor that gives windows titled "Drop Here" a handler that takes every file list.
struct DropHere : IDialogMonitorNotification, DragAndDropHandler
{
    // Up to 31 title characters are read; only an exact "Drop Here" enables drag-and-drop with
    // this object as handler, and every window returns true.
    bool WindowActivated(HWND window) override
    {
        wchar_t title[32];
        GetWindowTextW(window, title, 32);
        if (std::wstring(title) == L"Drop Here")
            static_cast<IDragAndDropMgr*>(GetCOREInterface(DND_MGR_INTERFACE))
                ->EnableDandD(window, TRUE, this);
        return true;
    }
    // DragEnter and DragOver always choose the copy effect, which the drop command reports as
    // "copy".
    HRESULT DragEnter(HWND, IDataObject*, DWORD, POINT, DWORD* effect) override
    {
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT DragOver(HWND, DWORD, POINT, DWORD* effect) override
    {
        *effect = DROPEFFECT_COPY;
        return S_OK;
    }
    // Drop takes the CF_HDROP list from an HGLOBAL, adds each path to dropped as UTF-8 and
    // releases the medium; it returns E_FAIL if the data is not offered in that form.
    HRESULT Drop(HWND, IDataObject* dataObject, DWORD, POINT, DWORD*) override
    {
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (FAILED(dataObject->GetData(&format, &medium)))
            return E_FAIL;
        const auto drop = reinterpret_cast<HDROP>(medium.hGlobal);
        // An index of 0xFFFFFFFF makes DragQueryFileW return the number of files.
        for (UINT i = 0; i < DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0); ++i) {
            // The first call, with no buffer, gives the length without the terminator; the +1
            // leaves room for the null the second call writes, and resize trims to the copied
            // length.
            std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
            name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
            dropped.push_back(Win32::Utf8FromWide(name));
        }
        ReleaseStgMedium(&medium);
        return S_OK;
    }
    std::vector<std::string> dropped;
};

TEST_F(MenuCommands, WindowsOpenWithTheirTitleAndTakeDroppedFiles)
{
    DropHere monitor;
    auto* monitors = static_cast<IDialogMonitor*>(GetCOREInterface(IDIALOGMONITOR_INTERFACE_ID));
    // The monitor is registered and enabled before any window opens, so each window that opens
    // later is checked.
    ASSERT_TRUE(monitors->RegisterNotification(&monitor));
    monitors->EnableDialogMonitor(true);

    ASSERT_TRUE(Run("window \"Other Window\""));
    EXPECT_EQ(Output().rfind("window \"Other Window\" 0x", 0), 0u) << Output();
    ASSERT_TRUE(Run("window \"Drop Here\""));
    // Dropping on a window without a handler still succeeds as a command, and it reports that the
    // window takes no drops.
    ASSERT_TRUE(Run("drop \"Other Window\" /tmp/a.vrlar"));
    EXPECT_EQ(Output(), "window \"Other Window\" takes no drops\n");
    ASSERT_TRUE(Run("drop \"Drop Here\" /tmp/caf\xC3\xA9.vrlar /tmp/b.png"));
    EXPECT_EQ(Output(), "drag-enter copy, drag-over copy, drop handled\n");
    // The Linux paths arrive in Windows form with backslashes, and the non-ASCII name survives the
    // round trip from wide characters to UTF-8.
    EXPECT_EQ(monitor.dropped, (std::vector<std::string>{"\\tmp\\caf\xC3\xA9.vrlar", "\\tmp\\b.png"}));
    EXPECT_FALSE(Run("drop Nowhere /tmp/a.vrlar"));
    EXPECT_EQ(Output(), "error: no window titled Nowhere\n");

    mApp.Close(); // the windows go with the host
    EXPECT_FALSE(Run("drop \"Drop Here\" /tmp/a.vrlar"));
    // The local monitor is unregistered before it goes out of scope.
    monitors->UnRegisterNotification(&monitor);
}

TEST_F(MenuCommands, ScriptFilesRunAsCommandsAndAParameterTakesAFilesText)
{
    TempFolder folder;
    // The script creates uv and sets U_Tiling from tiling.txt, which exists before filein runs.
    WriteFile(folder.File("make.txt"), "create UVGenerator uv\nset-from-file uv coordinates.U_Tiling " +
                                           folder.File("tiling.txt") + "\n");
    WriteFile(folder.File("tiling.txt"), "3.5");
    ASSERT_TRUE(Run("filein " + folder.File("make.txt"))) << Output();
    EXPECT_NE(Output().find("uv coordinates.U_Tiling = 3.5\n"), std::string::npos) << Output();
    EXPECT_NE(Output().find("ran script " + folder.File("make.txt")), std::string::npos);

    EXPECT_FALSE(Run("filein " + folder.File("make.txt"))); // uv exists now
    EXPECT_NE(Output().find("error: script " + folder.File("make.txt") + ": a command of "),
              std::string::npos)
        << Output();
    EXPECT_FALSE(Run("filein " + folder.File("missing.txt")));
    EXPECT_FALSE(Run("set-from-file uv coordinates.U_Tiling " + folder.File("missing.txt")));
}

struct HeardCodes
{
    // Hear fits the notification callback; param is the HeardCodes that was registered, and each
    // call appends the notification's code.
    static void Hear(void* param, NotifyInfo* info)
    {
        static_cast<HeardCodes*>(param)->codes.push_back(info->intcode);
    }
    std::vector<int> codes;
};

TEST_F(MenuCommands, StartUpEndsOnceWithItsNotifications)
{
    HeardCodes heard;
    for (int code : {239, 245})
        RegisterNotification(HeardCodes::Hear, &heard, code);
    // FinishStartup is called twice, but each code is expected only once, in the order 245 then
    // 239.
    mApp.FinishStartup();
    mApp.FinishStartup();
    for (int code : {239, 245})
        UnRegisterNotification(HeardCodes::Hear, &heard, code);
    EXPECT_EQ(heard.codes, (std::vector<int>{245, 239}));
}
} // namespace
