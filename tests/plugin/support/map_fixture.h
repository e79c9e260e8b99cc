#pragma once
// In-process tests of the texture map: the plug-in's library linked in, the host folder in a temporary
// folder, the CPU engine loaded as LibInitialize loads it, maps held by the host's scene as the host holds
// them. Every test ends with no host assertion report it did not take.
#include "output_messages.h"
#include "test_support.h"

#include "cache/CacheWriter.h"
#include "outputs/VorlaneOutput.h"
#include "render/VorlaneRenderer.h"
#include "settings/VorlaneSettingsManager.h"
#include "texmap/VorlaneTexMap.h"

#include <gtest/gtest.h>
#include <hostcore/AssertionLog.h>
#include <hostcore/Host.h>
#include <hostcore/Scene.h>
#include <hostsdk/FPValue.h>
#include <win32/Paths.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

inline std::string SamplePath(const std::string& name)
{
    return std::string(VORLANE_SAMPLES_DIR) + "/" + name + ".vrlar";
}

inline std::wstring HostPath(const std::string& linuxPath)
{
    return Win32::WindowsPathFromLinux(linuxPath);
}

// A GUID's bytes, to compare and order GUIDs.
inline std::string GuidBytes(const GUID& guid)
{
    return std::string(reinterpret_cast<const char*>(&guid), sizeof guid);
}

// The expressions of the host assertion reports received since the last call.
inline std::vector<std::string> TakeReports()
{
    std::vector<std::string> taken;
    for (const auto& report : HostCore::TakeAssertionReports())
        taken.push_back(report.expression);
    return taken;
}

// Each output's uid and the pixels of its bitmap, as 16-bit channels.
inline std::vector<std::pair<std::uint32_t, std::vector<std::uint16_t>>> OutputPixels(VorlaneTexMap* map)
{
    std::vector<std::pair<std::uint32_t, std::vector<std::uint16_t>>> outputs;
    for (VorlaneOutput* output : map->GetVorlaneOutputs()) {
        std::vector<std::uint16_t> channels;
        if (Bitmap* bitmap = output->GetBitmap(0)) {
            std::vector<BMM_Color_64> row(std::size_t(bitmap->Width()));
            for (int y = 0; y < bitmap->Height(); ++y) {
                bitmap->GetPixels(0, y, bitmap->Width(), row.data());
                for (const BMM_Color_64& pixel : row)
                    channels.insert(channels.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
            }
        }
        outputs.emplace_back(output->GetOutputUid(), std::move(channels));
    }
    return outputs;
}

class MapTest : public testing::Test
{
protected:
    void SetUp() override
    {
        HostCore::SetHostFolder(mHost.Path());
        static const HMODULE engine = LoadLibraryW(HostPath(VORLANE_CPU_ENGINE).c_str());
        ASSERT_NE(engine, nullptr);
        Vorlane::VorlaneRenderer::smVorlaneEngineDLLHandle = engine;
        HostCore::TakeAssertionReports();
    }

    void TearDown() override
    {
        mScene.Clear();
        Vorlane::VorlaneRenderer::Destroy();
        Vorlane::CacheWriter::Destroy(); // its files are written before the host folder goes
        Vorlane::VorlaneSettingsManager::Destroy();
        HostCore::DiscardMainThreadTasks();
        EXPECT_EQ(TakeReports(), std::vector<std::string>());
    }

    Vorlane::VorlaneSettings& Settings()
    {
        return Vorlane::VorlaneSettingsManager::GetInstance()->GetSettings();
    }

    // A new map, named in the scene.
    VorlaneTexMap* NewMap(const std::wstring& name = L"map")
    {
        auto* map = new VorlaneTexMap;
        EXPECT_TRUE(mScene.Add(name, map));
        return map;
    }
    void DeleteMap(const std::wstring& name = L"map") { EXPECT_TRUE(mScene.Remove(name)); }

    // Sets the map's package file parameter, as the file button does.
    static void SetPackagePath(VorlaneTexMap* map, const std::string& linuxPath)
    {
        map->GetParamBlockByID(VorlaneTexMap::kParamsBlockId)
            ->SetValue(VorlaneTexMap::kFilePathParam, 0, HostPath(linuxPath).c_str());
    }

    // An edit of "$randomseed", which alters every output of the sample graphs.
    static void SetSeed(VorlaneTexMap* map, int seed)
    {
        const FPValue value(TYPE_INT_BR, seed);
        map->GetVorlaneInput().SetInputByIdentifier(L"randomseed", &value);
    }

    static Quendra::Renderer& Renderer() { return *Vorlane::VorlaneRenderer::GetRendererInstance(); }

    // Runs every render and main-thread task until nothing is left: a flush waits until the worker is idle,
    // and by then every output it rendered has posted its task.
    static void Settle()
    {
        for (int round = 0; round < 1000; ++round) {
            if (Vorlane::VorlaneRenderer::FindInstance())
                Renderer().flush();
            if (HostCore::RunMainThreadTasks() == 0)
                return;
        }
        ADD_FAILURE() << "the renders do not settle";
    }

    // Runs main-thread tasks as they arrive until done holds; false after a minute.
    template <class Condition> static bool PumpUntil(Condition done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!done()) {
            if (HostCore::RunMainThreadTasks() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (std::chrono::steady_clock::now() > end)
                return false;
        }
        return true;
    }

    TempFolder mHost;
    HostCore::Scene mScene;
};
