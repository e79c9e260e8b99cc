// An edit's time to pixels in the host, in-process, as a host script measures it: the brick-wall map with
// its 5 outputs, one input edited ("$randomseed", which alters every output), and the host's main thread
// running its tasks until every output's bitmap holds the new pixels (also with a copy of the map beside it,
// a map of its own that the edit leaves as it is); and a burst of 100 edits until the last value's pixels
// are in. The anchor is the
// engine alone computing the same outputs of the same size with the same resource limits. Every edit takes
// a seed not used before, so that no result comes from the engine's cache.
#include "directengine.h"
#include "output_messages.h"
#include "test_support.h"

#include "cache/CacheWriter.h"
#include "render/VorlaneRenderer.h"
#include "settings/VorlaneSettingsManager.h"
#include "texmap/VorlaneTexMap.h"

#include <vorlane/framework/graphinstance.h>

#include <hostcore/Host.h>
#include <hostcore/Scene.h>
#include <hostsdk/FPValue.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/Reference.h>
#include <win32/Paths.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

namespace {
constexpr std::chrono::minutes kTimeout(1);

Vorlane::VorlaneSettings& Settings()
{
    return Vorlane::VorlaneSettingsManager::GetInstance()->GetSettings();
}

std::string BrickWall()
{
    return std::string(VORLANE_SAMPLES_DIR) + "/brick_wall.vrlar";
}

// A host with one brick-wall map of side x side pixels (and, withCopy, a copy of it), its renders settled.
class HostWithMap
{
public:
    explicit HostWithMap(int side, bool withCopy = false)
    {
        HostCore::SetHostFolder(mHost.Path());
        static const HMODULE engine = LoadLibraryW(Win32::WindowsPathFromLinux(VORLANE_CPU_ENGINE).c_str());
        Vorlane::VorlaneRenderer::smVorlaneEngineDLLHandle = engine;
        Settings().mGlobalX = Settings().mGlobalY = side;
        mMap = new VorlaneTexMap;
        mScene.Add(L"map", mMap);
        mMap->GetParamBlockByID(VorlaneTexMap::kParamsBlockId)
            ->SetValue(VorlaneTexMap::kFilePathParam, 0, Win32::WindowsPathFromLinux(BrickWall()).c_str());
        mMessages = std::make_unique<OutputMessages>(mMap);
        Settle();
        if (withCopy) {
            auto* copy = static_cast<VorlaneTexMap*>(CloneRefHierarchy(mMap));
            mScene.Add(L"copy", copy);
            mCopyMessages = std::make_unique<OutputMessages>(copy);
            Settle();
        }
    }
    ~HostWithMap()
    {
        mMessages.reset();
        mCopyMessages.reset();
        mScene.Clear();
        Vorlane::VorlaneRenderer::Destroy();
        Vorlane::CacheWriter::Destroy();
        Vorlane::VorlaneSettingsManager::Destroy();
        HostCore::DiscardMainThreadTasks();
    }

    int Outputs() const { return static_cast<int>(mMap->GetVorlaneOutputs().size()); }
    int Delivered() const { return mMessages->count; }
    // The outputs of the copy that got new pixels (0 without a copy).
    int DeliveredToCopy() const { return mCopyMessages ? mCopyMessages->count : 0; }
    const Quendra::GraphInstance& Graph() { return *mMap->GetSelectedGraphInstance(); }

    // The edit a script makes: the input set by its identifier, a render queued.
    void Edit(int seed)
    {
        const FPValue value(TYPE_INT_BR, seed);
        mMap->GetVorlaneInput().SetInputByIdentifier(L"randomseed", &value);
    }

    // Runs the host's tasks until done holds; false after the timeout.
    template <class Done> bool RunTasksUntil(Done done)
    {
        return HostCore::RunMainThreadTasksUntil(done, kTimeout);
    }

    // Every render and task run, and the cache files written.
    void Settle()
    {
        for (int round = 0; round < 1000; ++round) {
            if (Vorlane::VorlaneRenderer::FindInstance())
                Vorlane::VorlaneRenderer::GetRendererInstance()->flush();
            if (HostCore::RunMainThreadTasks() == 0)
                break;
        }
        Vorlane::CacheWriter::WaitForAllWrites();
    }

private:
    TempFolder mHost;
    HostCore::Scene mScene;
    VorlaneTexMap* mMap = nullptr;
    std::unique_ptr<OutputMessages> mMessages;
    std::unique_ptr<OutputMessages> mCopyMessages;
};

int Side(const benchmark::State& state)
{
    return 1 << state.range(0);
}

int gSeed = 1000; // seeds not used before, across all runs

// Argument 1: with a copy of the map, which the edit must leave as it is.
void EditToPixelsInHost(benchmark::State& state)
{
    const bool withCopy = state.range(1) != 0;
    HostWithMap host(Side(state), withCopy);
    const int copyDelivered = host.DeliveredToCopy();
    for (auto _ : state) {
        const int target = host.Delivered() + host.Outputs();
        host.Edit(++gSeed);
        if (!host.RunTasksUntil([&] { return host.Delivered() >= target; })) {
            state.SkipWithError("the outputs did not arrive");
            break;
        }
    }
    if (host.DeliveredToCopy() != copyDelivered)
        state.SkipWithError("the map's edit reached its copy");
    state.SetLabel(withCopy ? "with a copy" : "");
}

// A burst of edits as a script or a dragged slider makes them. Tasks of two runs may be queued together,
// the first taking the newest result of its output and the second finding none, so the outputs' messages
// do not count runs: the last value's pixels are in once the graph no longer waits in the wrapper, the
// wrapper's last run (which holds the last value) delivered every output, and no task is left to run.
void EditBurstToLastPixelsInHost(benchmark::State& state)
{
    HostWithMap host(Side(state));
    const int edits = static_cast<int>(state.range(1));
    const int delivered = host.Delivered();
    for (auto _ : state) {
        for (int edit = 0; edit < edits; ++edit)
            host.Edit(++gSeed);
        const bool arrived = host.RunTasksUntil([&] {
            const Vorlane::VorlaneRenderer* wrapper = Vorlane::VorlaneRenderer::FindInstance();
            return !wrapper->IsRenderPending(host.Graph()) && !wrapper->IsLastRunInFlight() &&
                   HostCore::PendingMainThreadTasks() == 0;
        });
        if (!arrived) {
            state.SkipWithError("the last value's outputs did not arrive");
            break;
        }
        state.PauseTiming();
        host.Settle(); // nothing of this burst left for the next
        state.ResumeTiming();
    }
    state.counters["edits"] = edits;
    // Outputs delivered per burst: 5 for each run the burst made.
    state.counters["outputs"] = double(host.Delivered() - delivered) / double(state.iterations());
}

// The same outputs through the engine's C functions, with the limits the plug-in's renderer takes from the
// default settings (512 MB, every core).
void EngineAlone(benchmark::State& state)
{
    std::ifstream file(BrickWall(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto package = Quendra::make_unique_aligned<Quendra::PackageDesc>(bytes.data(), bytes.size());
    Quendra::GraphInstances instances;
    Quendra::instantiateGraphs(instances, *package);
    const Quendra::ResourceLimits limits{std::uint64_t(512) << 20, std::thread::hardware_concurrency()};
    Quendra::DirectEngine engine(*package, *instances[0], static_cast<int>(state.range(0)), limits);
    engine.render(++gSeed);
    for (auto _ : state)
        engine.render(++gSeed);
}
} // namespace

BENCHMARK(EngineAlone)->Name("Edit/EngineAlone")->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(EditToPixelsInHost)
    ->Name("Edit/ToPixelsInHost")
    ->Args({4, 0})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EditBurstToLastPixelsInHost)
    ->Name("Edit/BurstToLastPixelsInHost")
    ->Args({4, 100})
    ->Unit(benchmark::kMillisecond);
