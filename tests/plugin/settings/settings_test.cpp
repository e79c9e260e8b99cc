/*
 * Runs the built plug-in in a host process and checks how Initialize reads the "Vorlane Renderer
 * Settings" ini section, which engine library it then loads, and what Shutdown writes back.
 * SettingsTest repeats its tests for each deliverable, while IniTest runs a table of ini contents
 * against the 2019 plug-in. The engine choice is observed by comparing library load counts taken
 * just before Initialize with those after it. The EngineLoad tests instead run the host executable
 * from new folders and read its exit status and output.
 */
#include "host_process.h"
#include "plugin_fixture.h"

#include <cwchar>
#include <filesystem>
#include <thread>

namespace {
using SettingsTest = PluginTest;

constexpr const wchar_t* kCpuEngine = L"vorlane_sse2_blend.dll";
constexpr const wchar_t* kGpuEngine = L"vorlane_d3d11pc_blend.dll";

// The engine libraries Initialize loads. An engine stays loaded for the process's life, so whether a library
// is loaded tells nothing once another test of the process has loaded it: count the loads instead.
struct EngineLoads
{
    // The counts are taken when the struct is built, so an instance made right before Initialize
    // is the baseline for that call.
    std::size_t cpu = Win32::LibraryLoads(kCpuEngine);
    std::size_t gpu = Win32::LibraryLoads(kGpuEngine);

    bool Loaded(const wchar_t* engine) const
    {
        // Any name other than the CPU library is compared against the GPU baseline, so only these
        // two names give a meaningful answer.
        return Win32::LibraryLoads(engine) > (std::wcscmp(engine, kCpuEngine) == 0 ? cpu : gpu);
    }
};

// With no ini file the GPU engine loads, and Shutdown writes all six keys in this order with CRLF
// endings. The core count written is the machine's hardware_concurrency.
TEST_P(SettingsTest, NoIniFileGivesTheDefaultsAndWritesTheSixKeys)
{
    const EngineLoads before;
    ASSERT_TRUE(mPlugin->Initialize());
    EXPECT_TRUE(before.Loaded(kGpuEngine));
    EXPECT_FALSE(before.Loaded(kCpuEngine));
    ASSERT_TRUE(mPlugin->Shutdown());
    EXPECT_EQ(ReadFile(IniPath()), "[Vorlane Renderer Settings]\r\nEngine=GPU\r\nMemory=512\r\nCoreCount=" +
                                       std::to_string(std::thread::hardware_concurrency()) +
                                       "\r\nGlobalX=512\r\nGlobalY=512\r\nLockResolution=1\r\n");
}

TEST_P(SettingsTest, CpuEngineLoadsTheCpuLibrary)
{
    WriteIni("Engine=CPU\r\n");
    const EngineLoads before;
    ASSERT_TRUE(mPlugin->Initialize());
    EXPECT_TRUE(before.Loaded(kCpuEngine));
    EXPECT_FALSE(before.Loaded(kGpuEngine));
    ASSERT_TRUE(mPlugin->Shutdown());
    EXPECT_EQ(IniValue(L"Engine"), L"CPU");
}

// Each instantiation is named after its deliverable's name.
INSTANTIATE_TEST_SUITE_P(Plugin, SettingsTest, testing::ValuesIn(kDeliverables),
                         [](const auto& info) { return std::string(info.param.name); });

// What an ini file makes of the settings, seen in the engine the process loads and in the file written back.
struct IniCase
{
    // The case's test name, printed by PrintTo and used as the instantiation suffix.
    const char* name;
    // The key lines appended after the section header.
    const char* keys;
    // The engine library whose load count must rise.
    const wchar_t* engineLibrary;
    // The key and value pairs read back from the file after Shutdown.
    std::vector<std::pair<const wchar_t*, std::wstring>> written;
    std::size_t reports = 0; // what the plug-in reports of the file
};

// Makes gtest print a failing case by its name instead of by its bytes.
void PrintTo(const IniCase& c, std::ostream* os)
{
    *os << c.name;
}

// The core count written when the file gives none.
const std::wstring kCores = std::to_wstring(std::thread::hardware_concurrency());

// Worked examples: "Engine=CPUs please" still selects CPU and writes back CPU, "cpu" in lower case
// selects GPU, and "Memory=-1" comes back as 4294967295. GlobalX=16384 with GlobalY=3 gives two
// reports and 512 written for both sides, and LockResolution=7 is written back as 1.
const IniCase kIniCases[] = {
    {"EngineCpu", "Engine=CPU\r\n", kCpuEngine, {{L"Engine", L"CPU"}}},
    {"EngineIsCaseSensitive", "Engine=cpu\r\n", kGpuEngine, {{L"Engine", L"GPU"}}},
    {"EngineReadsThreeCharacters", "Engine=CPUs please\r\n", kCpuEngine, {{L"Engine", L"CPU"}}},
    {"EngineAnythingElseIsGpu", "Engine=\r\n", kGpuEngine, {{L"Engine", L"GPU"}}},
    {"MemoryAndCores",
     "Memory=2048\r\nCoreCount=4\r\n",
     kGpuEngine,
     {{L"Memory", L"2048"}, {L"CoreCount", L"4"}, {L"Engine", L"GPU"}}},
    {"MissingKeysTakeDefaults",
     "Engine=CPU\r\n",
     kCpuEngine,
     {{L"Memory", L"512"},
      {L"CoreCount", kCores},
      {L"GlobalX", L"512"},
      {L"GlobalY", L"512"},
      {L"LockResolution", L"1"}}},
    {"SizesAMapTakesAreKept",
     "GlobalX=1\r\nGlobalY=8192\r\n",
     kGpuEngine,
     {{L"GlobalX", L"1"}, {L"GlobalY", L"8192"}}},
    {"SizesAMapRefusesAreNotUsed",
     "GlobalX=16384\r\nGlobalY=3\r\n",
     kGpuEngine,
     {{L"GlobalX", L"512"}, {L"GlobalY", L"512"}},
     2},
    {"NegativeNumbersReadUnsigned", "Memory=-1\r\n", kGpuEngine, {{L"Memory", L"4294967295"}}},
    {"LockOff", "LockResolution=0\r\n", kGpuEngine, {{L"LockResolution", L"0"}}},
    {"LockAnyNonZeroIsOn", "LockResolution=7\r\n", kGpuEngine, {{L"LockResolution", L"1"}}},
};

class IniTest : public testing::TestWithParam<IniCase>
{
protected:
    TempFolder mHost;
};

TEST_P(IniTest, SettingsComeFromTheIniFileAndGoBack)
{
    const IniCase& c = GetParam();
    // The host folder is set before the plug-in loads so that Initialize finds
    // plugcfg/Vorlane2.ini under this case's temporary folder.
    HostCore::SetHostFolder(mHost.Path());
    const std::string ini = mHost.File("plugcfg/Vorlane2.ini");
    WriteFile(ini, std::string("[Vorlane Renderer Settings]\r\n") + c.keys);
    LoadedPlugin plugin(PLUGIN_2019_PATH);
    const EngineLoads before;
    // Drains earlier reports so that the count compared below is only what Initialize reports.
    HostCore::TakeAssertionReports();
    ASSERT_TRUE(plugin.Initialize());
    EXPECT_EQ(HostCore::TakeAssertionReports().size(), c.reports);
    EXPECT_TRUE(before.Loaded(c.engineLibrary));
    ASSERT_TRUE(plugin.Shutdown());
    for (const auto& [key, value] : c.written) {
        wchar_t buffer[64];
        // A key that Shutdown did not write reads as "(missing)" and fails the comparison. The ini
        // path is converted because the Windows profile API needs a Windows-form path.
        GetPrivateProfileStringW(L"Vorlane Renderer Settings", key, L"(missing)", buffer, 64,
                                 Win32::WindowsPathFromLinux(ini).c_str());
        // The key is narrowed character by character for the failure message; every key in the
        // table is ASCII.
        EXPECT_EQ(buffer, value) << std::string(key, key + std::wcslen(key));
    }
}

INSTANTIATE_TEST_SUITE_P(Plugin, IniTest, testing::ValuesIn(kIniCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A host whose folder has no Plugins folder: LibInitialize fails and the host does not keep the plug-in.
TEST(EngineLoad, MissingEngineLibraryFailsInitialisation)
{
    // The host is copied into an empty folder so that no Plugins folder sits beside it.
    TempFolder install;
    const std::string host = install.File("vorlane-host");
    std::filesystem::copy_file(VORLANE_HOST_PATH, host);
    const HostRun run =
        RunHost(host, {"--host-dir", install.Path(), "--plugin", PLUGIN_2019_PATH, "-e", "plugins"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("VorlaneMax2019.dlt: LibInitialize failed"), std::string::npos) << run.out;
    // No "plugin " line in the output means the host kept no plug-in.
    EXPECT_EQ(run.out.find("plugin "), std::string::npos) << run.out;
}
// A host executable whose path the plug-in's 256-character buffer cuts: the cut names another folder, here
// one with a Plugins folder of its own, and nothing may be loaded from it.
TEST(EngineLoad, ExecutablePathTooLongForTheBufferLoadsNothing)
{
    TempFolder install;
    const std::filesystem::path plugins = std::filesystem::path(VORLANE_HOST_PATH).parent_path() / "Plugins";
    // Both the install folder and the long folder get a Plugins copy, so a load from whichever
    // folder a cut path names would let Initialize succeed; the test expects failure instead.
    std::filesystem::copy(plugins, install.File("Plugins"));
    const std::string folder = install.File(std::string(250, 'd'));
    std::filesystem::create_directory(folder);
    std::filesystem::copy(plugins, folder + "/Plugins");
    const std::string host = folder + "/vorlane-host";
    std::filesystem::copy_file(VORLANE_HOST_PATH, host);
    // Guards against a temporary folder path too short to push the host path past 255 characters.
    ASSERT_GT(host.size(), 255u);
    const HostRun run = RunHost(host, {"--host-dir", install.Path(), "--plugin", PLUGIN_2019_PATH});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("LibInitialize failed"), std::string::npos) << run.out;
}
} // namespace
