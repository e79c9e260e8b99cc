#include <gtest/gtest.h>
#include <hostcore/ClassDirectory.h>
#include <hostcore/Host.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/DialogMonitor.h>
#include <hostsdk/PluginApi.h>
#include <win32/Paths.h>
#include <windows.h>

namespace {
template <class Proc> Proc Export(HMODULE module, const char* name)
{
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// A module that registered a core interface, whose class the host listed, and that left a notification, a
// dialog monitor and a task behind: freeing it takes all of it away, so that nothing calls into unmapped
// code, and it can be loaded again in the same process.
TEST(ModuleUnload, WhatAModuleRegisteredGoesWithIt)
{
    const std::wstring path = Win32::WindowsPathFromLinux(TEST_PLUGIN_PATH);
    static_cast<IDialogMonitor*>(GetCOREInterface(IDIALOGMONITOR_INTERFACE_ID))->EnableDialogMonitor(true);
    for (int round = 0; round < 2; ++round) {
        const std::size_t interfaces = HostCore::CoreInterfaces().size(),
                          notifications = HostCore::RegisteredNotifications(),
                          monitors = HostCore::RegisteredDialogMonitors(),
                          tasks = HostCore::PendingMainThreadTasks(), classes = HostCore::Classes().size();

        HMODULE module = LoadLibraryW(path.c_str());
        ASSERT_NE(module, nullptr) << Win32::LastLoaderMessage();
        EXPECT_NE(HostCore::FindCoreInterface(L"ITestCore"), nullptr);
        ClassDesc* desc = Export<LibClassDescProc>(module, "LibClassDesc")(0);
        ASSERT_TRUE(HostCore::AddClass(desc));
        Export<void (*)()>(module, "TestPluginLeaveRegistrations")();
        EXPECT_EQ(HostCore::RegisteredNotifications(), notifications + 1);
        EXPECT_EQ(HostCore::RegisteredDialogMonitors(), monitors + 1);
        EXPECT_EQ(HostCore::PendingMainThreadTasks(), tasks + 1);

        ASSERT_TRUE(FreeLibrary(module));
        EXPECT_EQ(HostCore::CoreInterfaces().size(), interfaces);
        EXPECT_EQ(HostCore::FindCoreInterface(L"ITestCore"), nullptr);
        EXPECT_EQ(HostCore::Classes().size(), classes);
        EXPECT_EQ(HostCore::RegisteredNotifications(), notifications);
        EXPECT_EQ(HostCore::RegisteredDialogMonitors(), monitors);
        EXPECT_EQ(HostCore::PendingMainThreadTasks(), tasks);

        BroadcastNotification(0x7E57);
        HostCore::ReportWindowActivated(nullptr);
        EXPECT_EQ(HostCore::RunMainThreadTasks(), 0u);
    }
}
} // namespace
