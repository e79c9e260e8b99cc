// The renderer against the engine alone: a synchronous render of every output of a
// sample through Quendra::Renderer and the same outputs through the engine's C
// functions, at 16 x 16 (the framework's cost per render) and 1024 x 1024 (the
// ratio), and a loop of queued edits (time per edit, and the framework memory it
// keeps). Every render changes the random seed, so that no result comes from the
// engine's cache. Run: build/release/bin/framework_benchmark
#include <vorlane/framework/engine/hardwareresources.h>
#include <vorlane/framework/globalcallbacks.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/outputinstance.h>
#include <vorlane/framework/packagedesc.h>
#include <vorlane/framework/renderer.h>

#include "directengine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Quendra;

namespace {

// Counts the framework's live allocations, the engine's memory among them, while
// counting is on (it costs the engine's threads a shared counter).
class AllocationCounter : public GlobalCallbacks
{
public:
    AllocationCounter() { setInstance(this); }
    void count(bool on) { mCounting = on; }
    void* allocateMemory(std::size_t bytes, std::size_t alignment) override
    {
        void* pointer = GlobalCallbacks::allocateMemory(bytes, alignment);
        if (pointer && mCounting) {
            const long live = ++mLive;
            long peak = mPeak.load();
            while (live > peak && !mPeak.compare_exchange_weak(peak, live)) {
            }
        }
        return pointer;
    }
    void freeMemory(void* pointer) override
    {
        if (pointer && mCounting)
            --mLive;
        GlobalCallbacks::freeMemory(pointer);
    }
    void resetPeak() { mPeak = mLive.load(); }
    long peak() const { return mPeak; }

private:
    std::atomic<bool> mCounting{false};
    std::atomic<long> mLive{0};
    std::atomic<long> mPeak{0};
};

AllocationCounter gCounter;

// The smallest memory budget: the engine's result cache holds next to nothing, so
// that it neither serves a render nor grows with the number of renders.
const ResourceLimits gLimits{0, 4};

unique_aligned_ptr<PackageDesc> loadBricks()
{
    std::ifstream file(std::string(VORLANE_SAMPLES_DIR) + "/brick_wall.vrlar", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return make_unique_aligned<PackageDesc>(bytes.data(), bytes.size());
}

template <typename T> InputInstanceNumerical<T>& input(GraphInstance& graph, const char* identifier)
{
    for (const auto& value : graph.getInputs()) {
        if (value->getDesc().mIdentifier == identifier)
            return dynamic_cast<InputInstanceNumerical<T>&>(*value);
    }
    throw std::runtime_error(identifier);
}

void renderThroughTheRenderer(benchmark::State& state)
{
    auto package = loadBricks();
    GraphInstances instances;
    instantiateGraphs(instances, *package);
    GraphInstance& graph = *instances[0];
    const int size = int(state.range(0));
    input<Math::Vector2<int>>(graph, "$outputsize").setValue({{size, size}});
    Renderer renderer(gLimits);
    renderer.push(graph);
    renderer.run(0); // links once
    int seed = 0;
    for (auto _ : state) {
        input<int>(graph, "$randomseed").setValue(++seed);
        renderer.push(graph);
        renderer.run(0);
        for (const auto& output : graph.getOutputs())
            benchmark::DoNotOptimize(output->takeResult());
    }
}

void renderThroughTheEngineAlone(benchmark::State& state)
{
    auto package = loadBricks();
    GraphInstances instances;
    instantiateGraphs(instances, *package);
    DirectEngine engine(*package, *instances[0], int(state.range(0)), gLimits);
    engine.render(0);
    int seed = 0;
    for (auto _ : state)
        engine.render(++seed);
}

// Queued edits as the plug-in makes them (run flags 15), results taken as they come;
// the worker stays busy. The peak of live framework allocations must not grow with
// the number of edits.
void queuedEdits(benchmark::State& state)
{
    auto package = loadBricks();
    GraphInstances instances;
    instantiateGraphs(instances, *package);
    GraphInstance& graph = *instances[0];
    input<Math::Vector2<int>>(graph, "$outputsize").setValue({{6, 6}});
    Renderer renderer(gLimits);
    renderer.push(graph);
    renderer.run(0);
    const auto edits = state.range(0);
    long peak = 0;
    gCounter.count(true);
    for (auto _ : state) {
        gCounter.resetPeak();
        for (std::int64_t edit = 0; edit < edits; ++edit) {
            input<int>(graph, "$randomseed").setValue(int(edit % 1000));
            renderer.push(graph);
            renderer.run(15);
            for (const auto& output : graph.getOutputs())
                benchmark::DoNotOptimize(output->takeResult());
        }
        renderer.flush();
        for (const auto& output : graph.getOutputs())
            while (output->takeResult()) {
            }
        peak = std::max(peak, gCounter.peak());
    }
    gCounter.count(false);
    state.counters["edits"] = double(edits);
    state.counters["peak_live_allocations"] = double(peak);
    state.SetItemsProcessed(state.iterations() * edits);
}

} // namespace

BENCHMARK(renderThroughTheRenderer)
    ->Name("SynchronousRender/Renderer")
    ->Arg(4)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(renderThroughTheEngineAlone)
    ->Name("SynchronousRender/EngineAlone")
    ->Arg(4)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(queuedEdits)
    ->Name("QueuedEdits")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
