// LibShutdown closes the render hand-off for good: render tasks still queued when it ran, and maps deleted
// afterwards, bring back neither the renderer wrapper nor the settings manager.
#include "plugin_fixture.h"

#include <hostcore/Scene.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/MtlBase.h>

#include <chrono>
#include <thread>

namespace {
using ShutdownTest = PluginTest;

// The parameter of the map's dynamic block with that internal name.
ParamID DynamicParam(MtlBase* map, const wchar_t* name)
{
    IParamBlock2* block = map->GetParamBlockByID(2);
    for (const ParamDef& def : block->GetDesc()->paramdefs) {
        if (def.int_name && std::wstring(def.int_name) == name)
            return def.ID;
    }
    return -1;
}

TEST_P(ShutdownTest, RenderTasksQueuedAtShutdownBringNothingBack)
{
    ASSERT_TRUE(mPlugin->Initialize());
    HostCore::Scene scene;
    auto* map = dynamic_cast<MtlBase*>(static_cast<Animatable*>(mPlugin->Desc(0)->Create(FALSE)));
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(scene.Add(L"map", map));
    map->GetParamBlockByID(1)->SetValue(
        2, 0, Win32::WindowsPathFromLinux(std::string(VORLANE_SAMPLES_DIR) + "/brick_wall.vrlar").c_str());
    const ParamID seed = DynamicParam(map, L"randomseed");
    ASSERT_GE(seed, 0);
    EXPECT_TRUE(map->GetParamBlockByID(2)->SetValue(seed, 0, 5)); // queues a render
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (HostCore::PendingMainThreadTasks() == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(HostCore::PendingMainThreadTasks(), 0u);

    ASSERT_TRUE(mPlugin->Shutdown());
    WriteFile(IniPath(), "written at shutdown\r\n");
    EXPECT_GT(HostCore::RunMainThreadTasks(), 0u);
    scene.Clear();
    EXPECT_EQ(ReadFile(IniPath()), "written at shutdown\r\n"); // no settings manager came back to write it
    EXPECT_TRUE(TakeAssertions().empty());
}

INSTANTIATE_TEST_SUITE_P(Plugin, ShutdownTest, testing::ValuesIn(kDeliverables),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
