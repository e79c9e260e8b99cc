/*
 * Loads the test plug-in twice in one process and checks that freeing it removes everything it
 * registered with the host. Each round records counts of core interfaces, notifications, dialog
 * monitors, pending tasks, classes, menu bar items, action tables, clip formats and file drop
 * types. It checks that each count rises after loading and returns after FreeLibrary. The second
 * round shows that the module loads again cleanly once the host has dropped its entries.
 */
#include <gtest/gtest.h>
#include <hostcore/ClassDirectory.h>
#include <hostcore/DragAndDrop.h>
#include <hostcore/Host.h>
#include <hostcore/Menus.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/DialogMonitor.h>
#include <hostsdk/Menus.h>
#include <hostsdk/PluginApi.h>
#include <win32/Paths.h>
#include <windows.h>

namespace {
// Looks up an export by name and casts it to Proc. GetProcAddress returns a generic pointer, so
// the cast passes through a plain function pointer type first.
template <class Proc> Proc Export(HMODULE module, const char* name)
{
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// A module that registered a core interface, whose classes and action table the host listed, and that left
// a notification, a dialog monitor, a task, a menu item showing its action, an action callback, a drop
// handler, a clip format and a file drop type behind: freeing it takes all of it away, so that nothing calls
// into unmapped code, and it can be loaded again in the same process.
TEST(ModuleUnload, WhatAModuleRegisteredGoesWithIt)
{
    const std::wstring path = Win32::WindowsPathFromLinux(TEST_PLUGIN_PATH);
    // The dialog monitor service is turned on once, before the rounds in which the plug-in
    // registers a monitor.
    static_cast<IDialogMonitor*>(GetCOREInterface(IDIALOGMONITOR_INTERFACE_ID))->EnableDialogMonitor(true);
    // The baselines are taken afresh in each round, so the second round checks a reload after the
    // first round's unload.
    for (int round = 0; round < 2; ++round) {
        const std::size_t interfaces = HostCore::CoreInterfaces().size(),
                          notifications = HostCore::RegisteredNotifications(),
                          monitors = HostCore::RegisteredDialogMonitors(),
                          tasks = HostCore::PendingMainThreadTasks(), classes = HostCore::Classes().size(),
                          clipFormats = static_cast<std::size_t>(DropClipFormat::clipFmts.Count()),
                          dropTypes = static_cast<std::size_t>(FileDropType::fileDropTypes.Count());
        IMenu* menuBar = GetCOREInterface()->GetMenuManager()->GetMainMenuBar();
        IActionManager* actions = GetCOREInterface()->GetActionManager();
        const int barItems = menuBar->NumItems(), tables = actions->NumActionTables();

        HMODULE module = LoadLibraryW(path.c_str());
        ASSERT_NE(module, nullptr) << Win32::LastLoaderMessage();
        // The core interface is present right after loading, before any export is called, so
        // registering it is part of loading the module.
        EXPECT_NE(HostCore::FindCoreInterface(L"ITestCore"), nullptr);
        ClassDesc* desc = Export<LibClassDescProc>(module, "LibClassDesc")(0);
        // The test itself adds class 0 and registers the action tables of descriptor 1, as the
        // host does for a module it loads.
        ASSERT_TRUE(HostCore::AddClass(desc));
        EXPECT_EQ(HostCore::RegisterActionTables(Export<LibClassDescProc>(module, "LibClassDesc")(1)), 1u);
        // This export leaves the remaining registrations, and each count below rises by exactly
        // one.
        Export<void (*)()>(module, "TestPluginLeaveRegistrations")();
        EXPECT_EQ(HostCore::RegisteredNotifications(), notifications + 1);
        EXPECT_EQ(HostCore::RegisteredDialogMonitors(), monitors + 1);
        EXPECT_EQ(HostCore::PendingMainThreadTasks(), tasks + 1);
        EXPECT_EQ(menuBar->NumItems(), barItems + 1);
        EXPECT_EQ(actions->NumActionTables(), tables + 1);
        // The new table is the last one, at index tables, and the plug-in has set a callback on
        // it.
        EXPECT_NE(actions->GetTable(tables)->GetCallback(), nullptr);
        EXPECT_NE(HostCore::DropHandlerOf(reinterpret_cast<HWND>(0x7E57)), nullptr);
        EXPECT_EQ(static_cast<std::size_t>(DropClipFormat::clipFmts.Count()), clipFormats + 1);
        EXPECT_EQ(static_cast<std::size_t>(FileDropType::fileDropTypes.Count()), dropTypes + 1);

        // The test makes no unregister call, so freeing the module alone must remove every
        // registration checked below.
        ASSERT_TRUE(FreeLibrary(module));
        EXPECT_EQ(HostCore::CoreInterfaces().size(), interfaces);
        EXPECT_EQ(HostCore::FindCoreInterface(L"ITestCore"), nullptr);
        EXPECT_EQ(HostCore::Classes().size(), classes);
        EXPECT_EQ(HostCore::RegisteredNotifications(), notifications);
        EXPECT_EQ(HostCore::RegisteredDialogMonitors(), monitors);
        EXPECT_EQ(HostCore::PendingMainThreadTasks(), tasks);
        EXPECT_EQ(menuBar->NumItems(), barItems);
        EXPECT_EQ(actions->NumActionTables(), tables);
        EXPECT_EQ(HostCore::DropHandlerOf(reinterpret_cast<HWND>(0x7E57)), nullptr);
        EXPECT_EQ(static_cast<std::size_t>(DropClipFormat::clipFmts.Count()), clipFormats);
        EXPECT_EQ(static_cast<std::size_t>(FileDropType::fileDropTypes.Count()), dropTypes);

        // A broadcast, a window activation and running the main-thread tasks would each reach any
        // callback still left in the freed module. No task is pending, so zero tasks run.
        BroadcastNotification(0x7E57);
        HostCore::ReportWindowActivated(nullptr);
        EXPECT_EQ(HostCore::RunMainThreadTasks(), 0u);
    }
}
} // namespace
