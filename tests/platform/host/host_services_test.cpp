/*
 * Checks host services that a plug-in reaches through the core interface: host folders under a
 * chosen root, and core descriptors registered for their lifetime. It also covers the bounds check
 * of argument arrays and the dialog monitor. Further tests cover function names in assertion
 * reports, assertions that record and go on, and animatable handles that stop resolving once their
 * object is deleted. SetHostFolder sets state that later GetDir calls read, and
 * TakeAssertionReports both returns the report log and clears it.
 */
#include "test_support.h"

#include <gtest/gtest.h>
#include <hostcore/AssertionLog.h>
#include <hostcore/Host.h>
#include <hostsdk/Animatable.h>
#include <hostsdk/Assert.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/DialogMonitor.h>
#include <win32/Paths.h>

#include <filesystem>

namespace {
TEST(HostDirectories, LiveUnderTheHostFolder)
{
    TempFolder folder;
    // The root is given with a trailing separator, and the install dir comes back as exactly this
    // root.
    HostCore::SetHostFolder(folder.Path() + "/");
    const std::pair<int, const char*> dirs[] = {{APP_INSTALL_DIR, "/"}, // ends with the separator
                                                {APP_PLUGCFG_DIR, "/plugcfg"},
                                                {APP_CACHE_DIR, "/cache"},
                                                {APP_TEMP_DIR, "/temp"}};
    for (const auto& [id, leaf] : dirs) {
        // GetDir answers Windows-style paths, so each is converted before it is compared and
        // checked on disk; the folders exist after the call.
        const std::wstring dir = GetCOREInterface()->GetDir(id);
        EXPECT_EQ(Win32::LinuxPathFromWindows(dir), folder.Path() + leaf) << id;
        EXPECT_TRUE(std::filesystem::is_directory(Win32::LinuxPathFromWindows(dir))) << id;
    }
    // An id GetDir does not know gives an empty string rather than null.
    EXPECT_EQ(std::wstring(GetCOREInterface()->GetDir(12345)), L"");
}

TEST(CoreInterfaces, RegisterForTheirLifetimeAndTheFirstOfAnIdStays)
{
    constexpr Interface_ID id(0x1234, 0x5678);
    {
        // An FP_CORE descriptor registers itself under its id and its name when built; the name
        // lookup and GetFnDef ignore case.
        FPInterfaceDesc first(id, L"ITestCore", 0, nullptr, FP_CORE, {{3, L"Answer", TYPE_INT, {}}});
        EXPECT_EQ(GetCOREInterface(id), &first);
        EXPECT_EQ(HostCore::FindCoreInterface(L"itestcore"), &first);
        EXPECT_EQ(first.GetFnDef(L"answer"), &first.functions[0]);
        {
            // A second descriptor with the same id neither replaces the first nor removes it when
            // it is destroyed.
            FPInterfaceDesc second(id, L"ITestCoreAgain", 0, nullptr, FP_CORE);
            EXPECT_EQ(GetCOREInterface(id), &first);
        }
        EXPECT_EQ(GetCOREInterface(id), &first);
        FPValue result;
        // Listing function 3 does not make it callable on the bare descriptor: Invoke still
        // reports FPS_NO_SUCH_FUNCTION.
        EXPECT_EQ(first.Invoke(3, result), FPS_NO_SUCH_FUNCTION);
    }
    // Destroying the first descriptor unregisters the id, and a mixin with the same id is not
    // registered as core.
    EXPECT_EQ(GetCOREInterface(id), nullptr);
    FPInterfaceDesc notCore(id, L"ITestMixin", 0, nullptr, FP_MIXIN);
    EXPECT_EQ(GetCOREInterface(id), nullptr);
}

TEST(CoreInterfaces, ArgumentArrayReportsIndexOutOfBounds)
{
    FPParams params;
    params.params.append(FPValue(TYPE_INT, 5));
    EXPECT_EQ(params.params[0].i, 5);
    try {
        (void)params.params[1];
        FAIL();
    } catch (const MaxSDK::Util::OutOfRangeException& e) {
        EXPECT_STREQ(e.CurrentMessage(),
                     L"Argument index out of bounds, passed into a MaxSDK::Array::operator[]");
    }
}

// Remembers the last window it was told of, so the test can tell whether a report reached it.
struct Monitor : IDialogMonitorNotification
{
    bool WindowActivated(HWND window) override
    {
        seen = window;
        return true;
    }
    HWND seen = nullptr;
};

TEST(DialogMonitor, RegisteredMonitorsHearOfWindowsWhileEnabled)
{
    auto* service = static_cast<IDialogMonitor*>(GetCOREInterface(IDIALOGMONITOR_INTERFACE_ID));
    ASSERT_NE(service, nullptr);
    Monitor monitor;
    auto* window = reinterpret_cast<HWND>(0x1234);
    EXPECT_TRUE(service->RegisterNotification(&monitor));
    // A second registration of the same monitor is refused.
    EXPECT_FALSE(service->RegisterNotification(&monitor));
    HostCore::ReportWindowActivated(window);
    // The service starts disabled, so a report made before it is enabled is not passed on.
    EXPECT_EQ(monitor.seen, nullptr);
    service->EnableDialogMonitor(true);
    HostCore::ReportWindowActivated(window);
    EXPECT_EQ(monitor.seen, window);
    EXPECT_TRUE(service->UnRegisterNotification(&monitor));
    EXPECT_FALSE(service->UnRegisterNotification(&monitor));
    // After the only monitor is unregistered, none remain registered in the host.
    EXPECT_EQ(HostCore::RegisteredDialogMonitors(), 0u);
}

TEST(Assertions, NameTheFunctionAsTheWindowsCompilerDoes)
{
    // Each pair maps a full signature to the expected name: return type, parameters and qualifiers
    // are dropped, and an operator's symbol is set off by a space.
    const std::pair<const char*, const char*> cases[] = {
        {"int LibInitialize()", "LibInitialize"},
        {"virtual void* VorlaneMenuManagerClassDesc::Create(BOOL)", "VorlaneMenuManagerClassDesc::Create"},
        {"static Vorlane::VorlaneSettingsManager* Vorlane::VorlaneSettingsManager::GetInstance()",
         "Vorlane::VorlaneSettingsManager::GetInstance"},
        {"Vorlane::VorlaneSettings& Vorlane::VorlaneSettings::operator=(const Vorlane::VorlaneSettings&)",
         "Vorlane::VorlaneSettings::operator ="},
        {"bool A::operator()(int) const", "A::operator ()"},
        {"std::map<int, int> Ns::Make(std::map<int, int>)", "Ns::Make"},
        {"void* A::operator new(size_t)", "A::operator new"},
        {"Widget::Widget(QWidget*)", "Widget::Widget"},
    };
    for (const auto& [pretty, expected] : cases)
        EXPECT_EQ(HostSdk::QualifiedFunctionName(pretty), expected);
}

TEST(Assertions, AreRecordedAndExecutionGoesOn)
{
    // Clears reports left by earlier tests, so only this test's assertion is counted.
    HostCore::TakeAssertionReports();
    int after = 0;
    DbgAssert(1 + 1 == 3);
    // Runs after the failed assertion, which shows DbgAssert neither aborts nor throws.
    ++after;
    const auto reports = HostCore::TakeAssertionReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].expression, "1 + 1 == 3");
    EXPECT_NE(reports[0].function.find("AreRecordedAndExecutionGoesOn"), std::string::npos);
    EXPECT_NE(reports[0].file.find("host_services_test.cpp"), std::string::npos);
    EXPECT_EQ(after, 1);
}

// A bare Animatable used only to get a handle and to lose it.
struct Node : Animatable
{
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
};

TEST(AnimatableHandles, NameLiveObjectsOnly)
{
    auto* node = new Node;
    const AnimHandle handle = Animatable::GetHandleByAnim(node);
    // Handle 0 is kept for null, as the last check shows; a live object gets a nonzero handle, the
    // same each time it asks.
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(Animatable::GetHandleByAnim(node), handle);
    EXPECT_EQ(Animatable::GetAnimByHandle(handle), node);
    node->DeleteThis();
    // DeleteThis frees the node, and its handle no longer resolves.
    EXPECT_EQ(Animatable::GetAnimByHandle(handle), nullptr);
    Node other;
    // A later object is not given the dead object's handle.
    EXPECT_NE(Animatable::GetHandleByAnim(&other), handle);
    EXPECT_EQ(Animatable::GetHandleByAnim(nullptr), 0u);
}
} // namespace
