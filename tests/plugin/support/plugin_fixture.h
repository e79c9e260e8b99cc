/*
 * PluginTest, run once for each entry of kDeliverables, sets the host folder to its own temporary
 * folder before LoadedPlugin loads that deliverable's module, so the module starts with the host
 * folder already in place. SetUp then throws away the assertion reports gathered so far, so
 * TakeAssertions sees only what the test itself causes. LoadedPlugin owns the module handle and
 * frees it when destroyed; it looks up LibClassDesc, LibInitialize and LibShutdown by name on
 * every call. The ini helpers write and read the renderer settings file inside that temporary host
 * folder.
 */
#pragma once
// The plug-in modules as the host sees them: loaded through LoadLibraryW, asked through their exports,
// with the host folder in a temporary folder. Each test runs in a process of its own, so every test starts
// with a freshly loaded module.
#include "test_support.h"

#include <gtest/gtest.h>
#include <hostcore/AssertionLog.h>
#include <hostcore/Host.h>
#include <hostsdk/ClassDesc.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/PluginApi.h>
#include <win32/Paths.h>
#include <windows.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct Deliverable
{
    const char* name;
    const char* path;
    ULONG version;
};

inline const Deliverable kDeliverables[] = {{"VorlaneMax2019", PLUGIN_2019_PATH, 0x52083400},
                                            {"VorlaneMax2018", PLUGIN_2018_PATH, 0x4e203200}};

// gtest prints a parameter through PrintTo, so failures and test names show the deliverable's name
// instead of its raw bytes.
inline void PrintTo(const Deliverable& d, std::ostream* os)
{
    *os << d.name;
}

constexpr Interface_ID kIVorlaneId(0x771529e3, 0x00d66495);

class LoadedPlugin
{
public:
    explicit LoadedPlugin(const std::string& path)
        : mModule(LoadLibraryW(Win32::WindowsPathFromLinux(path).c_str()))
    {
    }
    // Copies are deleted so that each loaded module is freed exactly once, by the one object that
    // loaded it.
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;
    ~LoadedPlugin()
    {
        if (mModule)
            FreeLibrary(mModule);
    }

    HMODULE Module() const { return mModule; }

    template <class Proc> Proc Export(const char* name) const
    {
        // GetProcAddress returns null for a name the module does not export; the cast through
        // void(*)() turns its result into the requested function type.
        return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(mModule, name)));
    }

    ClassDesc* Desc(int i) const { return Export<LibClassDescProc>("LibClassDesc")(i); }
    int Initialize() const { return Export<LibInitializeProc>("LibInitialize")(); }
    int Shutdown() const { return Export<LibShutdownProc>("LibShutdown")(); }

private:
    HMODULE mModule;
};

class PluginTest : public testing::TestWithParam<Deliverable>
{
protected:
    void SetUp() override
    {
        HostCore::SetHostFolder(mHost.Path());
        mPlugin = std::make_unique<LoadedPlugin>(GetParam().path);
        ASSERT_NE(mPlugin->Module(), nullptr);
        // Reports raised while the module loads are dropped here.
        HostCore::TakeAssertionReports();
    }

    std::string IniPath() const { return mHost.File("plugcfg/Vorlane2.ini"); }
    void WriteIni(const std::string& keys) const
    {
        // The section header ends in CRLF, so keys must be passed as whole "key=value\r\n" lines.
        WriteFile(IniPath(), "[Vorlane Renderer Settings]\r\n" + keys);
    }
    std::wstring IniValue(const wchar_t* key) const
    {
        wchar_t buffer[64];
        // A missing file or key reads as "(missing)", and a value longer than 63 characters comes
        // back cut short to fit the buffer.
        GetPrivateProfileStringW(L"Vorlane Renderer Settings", key, L"(missing)", buffer, 64,
                                 Win32::WindowsPathFromLinux(IniPath()).c_str());
        return buffer;
    }

    FPInterfaceDesc* IVorlane() const { return static_cast<FPInterfaceDesc*>(GetCOREInterface(kIVorlaneId)); }

    TempFolder mHost;
    std::unique_ptr<LoadedPlugin> mPlugin;
};

// The expressions and functions of the host assertion reports received since the last call.
inline std::vector<std::pair<std::string, std::string>> TakeAssertions()
{
    std::vector<std::pair<std::string, std::string>> taken;
    for (const auto& report : HostCore::TakeAssertionReports())
        taken.emplace_back(report.expression, report.function);
    return taken;
}
