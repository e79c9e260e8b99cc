// The renderer through the stand-in engine: synchronous and queued runs, pushes and
// jobs, pausing, cancelling and re-queueing under every combination of run flags, the
// backlog bound, hosted workers, engine switches, and graph instances or renderers
// destroyed while work is under way.
#include "countingcallbacks.h"
#include "enginemodules.h"
#include "renderhelpers.h"
#include "samplepackages.h"

#include <vorlane/framework/renderer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <stdexcept>
#include <thread>

using namespace Quendra;
using namespace QuendraTest;
using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t Queued = Renderer::Run_Asynchronous;
constexpr std::uint32_t Edit = 15; // the plug-in's flags for an edit
const ResourceLimits gLimits{std::uint64_t(256) << 20, 4};

struct Loaded
{
    unique_aligned_ptr<PackageDesc> mPackage;
    GraphInstances mInstances;

    GraphInstance& first() { return *mInstances.at(0); }
};

Loaded load(const char* sample, int sizeLog2 = 5)
{
    Loaded loaded{loadSample(sample), {}};
    instantiateGraphs(loaded.mInstances, *loaded.mPackage);
    for (const auto& instance : loaded.mInstances)
        setOutputSize(*instance, sizeLog2);
    return loaded;
}

// Holds the engine thread that delivers the first output until released.
class BlockingCallbacks : public CountingRenderCallbacks
{
public:
    // block false: delivers every output at once, as the counting callbacks do.
    explicit BlockingCallbacks(bool block = true) : mBlocked(!block) {}
    void onOutputRendered(std::uint32_t run, GraphInstance* graph, OutputInstance* output) override
    {
        CountingRenderCallbacks::onOutputRendered(run, graph, output);
        std::unique_lock<std::mutex> lock(mBlockMutex);
        if (mBlocked)
            return;
        mBlocked = true;
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return mReleased; });
    }
    void waitUntilBlocked()
    {
        std::unique_lock<std::mutex> lock(mBlockMutex);
        mChanged.wait(lock, [this] { return mBlocked; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mBlockMutex);
        mReleased = true;
        mChanged.notify_all();
    }

private:
    std::mutex mBlockMutex;
    std::condition_variable mChanged;
    bool mBlocked = false;
    bool mReleased = false;
};

// Runs the worker loop on threads of its own, as a host may.
class HostingCallbacks : public CountingRenderCallbacks
{
public:
    ~HostingCallbacks() override { joinAll(); }
    bool launchWorker(WorkerEntry entry, void* parameter) override
    {
        mThreads.emplace_back(entry, parameter);
        return true;
    }
    void joinAll()
    {
        for (auto& thread : mThreads)
            thread.join();
        mThreads.clear();
    }
    std::vector<std::thread> mThreads;
};

// Blocks the first delivery when asked to, and runs the worker loop on threads of its own when
// hosting, as a host may.
class WorkerCallbacks : public BlockingCallbacks
{
public:
    WorkerCallbacks(bool block, bool host) : BlockingCallbacks(block), mHost(host) {}
    ~WorkerCallbacks() override
    {
        for (auto& thread : mThreads)
            thread.join();
    }
    void onOutputRendered(std::uint32_t run, GraphInstance* graph, OutputInstance* output) override
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mOrder[graph].push_back(output->getDesc().mUid);
        }
        BlockingCallbacks::onOutputRendered(run, graph, output);
    }
    bool launchWorker(WorkerEntry entry, void* parameter) override
    {
        if (mHost)
            mThreads.emplace_back(entry, parameter);
        return mHost;
    }
    // The uids of a graph's outputs in the order they were delivered.
    std::vector<std::uint32_t> order(GraphInstance* graph)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mOrder[graph];
    }

private:
    std::map<GraphInstance*, std::vector<std::uint32_t>> mOrder;
    bool mHost;
    std::vector<std::thread> mThreads;
};

// A host that starts its threads late: it holds the first offer until startHeld and starts later
// ones at once, counting every offer. Further offers made while it holds one never run.
class LateHostingCallbacks : public HostingCallbacks
{
public:
    bool launchWorker(WorkerEntry entry, void* parameter) override
    {
        ++mOffers;
        if (!mHeld)
            return HostingCallbacks::launchWorker(entry, parameter);
        if (!mFirst.first)
            mFirst = {entry, parameter};
        return true;
    }
    void startHeld()
    {
        mHeld = false;
        if (mFirst.first)
            HostingCallbacks::launchWorker(mFirst.first, mFirst.second);
    }
    int mOffers = 0;

private:
    bool mHeld = true;
    std::pair<WorkerEntry, void*> mFirst{nullptr, nullptr};
};

// A renderer whose worker is inside the engine's start call for the bricks, held at the first
// delivery until the callbacks are released.
struct BricksInTheEngine
{
    BlockingCallbacks mCallbacks;
    Renderer mRenderer{gLimits};
    Loaded mBricks = load("brick_wall");

    BricksInTheEngine()
    {
        mRenderer.setRenderCallbacks(&mCallbacks);
        mRenderer.push(mBricks.first());
        mRenderer.run(Queued);
        mCallbacks.waitUntilBlocked();
    }
};

struct RendererTest : ::testing::Test
{
    CountingRenderCallbacks mCallbacks;
    Renderer mRenderer{gLimits};

    RendererTest() { mRenderer.setRenderCallbacks(&mCallbacks); }
};

} // namespace

TEST_F(RendererTest, EverySampleGraphRendersSynchronouslyAsTheEngineAlone)
{
    for (const char* sample : gSampleNames) {
        Loaded loaded = load(sample);
        for (const auto& instance : loaded.mInstances) {
            mCallbacks.reset(); // addresses of instances gone may come back
            EXPECT_TRUE(mRenderer.push(*instance));
            const std::uint32_t run = mRenderer.run(0);
            EXPECT_NE(run & 0x80000000u, 0u);
            EXPECT_FALSE(mRenderer.isPending(run));
            const auto pixels = takeAll(*instance);
            EXPECT_EQ(pixels.size(), instance->getOutputs().size()) << sample;
            EXPECT_TRUE(samePixels(pixels, renderDirectly(*loaded.mPackage, *instance))) << sample;
            for (const auto& output : instance->getOutputs())
                EXPECT_EQ(mCallbacks.rendered(instance.get(), output.get()), 1);
        }
    }
}

TEST_F(RendererTest, QueuedEditReRendersOnlyTheOutputsItAlters)
{
    Loaded bricks = load("brick_wall");
    GraphInstance& graph = bricks.first();
    mRenderer.push(graph);
    EXPECT_NE(mRenderer.run(Queued), 0u);
    mRenderer.flush();
    EXPECT_TRUE(samePixels(takeAll(graph), renderDirectly(*bricks.mPackage, graph)));

    numericalInput<Math::Vector3<float>>(graph, "brick_color").setValue({{0.2f, 0.4f, 0.6f}});
    EXPECT_TRUE(mRenderer.push(graph));
    EXPECT_NE(mRenderer.run(Edit), 0u);
    mRenderer.flush();
    const auto edited = takeAll(graph);
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_TRUE(edited.at(101) == renderDirectly(*bricks.mPackage, graph).at(101));

    EXPECT_FALSE(mRenderer.push(graph)); // nothing changed
    EXPECT_EQ(mRenderer.run(Edit), 0u);
}

TEST_F(RendererTest, ValuesSentBeforeALinkReachTheNewEngineHandle)
{
    Loaded bricks = load("brick_wall");
    Loaded planks = load("wood_planks");
    GraphInstance& wall = bricks.first();
    numericalInput<int>(wall, "bond").setValue(1);
    mRenderer.push(wall);
    mRenderer.run(0);
    mRenderer.push(planks.first()); // a new state: linked into a new handle
    mRenderer.run(0);

    numericalInput<Math::Vector3<float>>(wall, "brick_color").setValue({{0.3f, 0.3f, 0.3f}});
    mRenderer.push(wall); // sends the colour alone
    mRenderer.run(0);
    const auto pixels = takeAll(wall);
    EXPECT_TRUE(pixels.at(101) == renderDirectly(*bricks.mPackage, wall).at(101));
}

TEST_F(RendererTest, RunIdsPendingStatesAndCancelsFollowTheJobs)
{
    Loaded bricks = load("brick_wall");
    Loaded planks = load("wood_planks");
    EXPECT_EQ(mRenderer.run(0), 0u);
    EXPECT_FALSE(mRenderer.cancelAll());

    mRenderer.pause();
    mRenderer.push(bricks.first());
    mRenderer.push(planks.first()); // same job
    const std::uint32_t first = mRenderer.run(Queued);
    EXPECT_TRUE(mRenderer.isPending(first));
    EXPECT_EQ(mRenderer.run(Queued), 0u); // already run

    numericalInput<float>(planks.first(), "roughness").setValue(0.9f);
    mRenderer.push(planks.first()); // a new job
    const std::uint32_t second = mRenderer.run(Queued);
    EXPECT_NE(second, first);
    EXPECT_TRUE(mRenderer.isPending(second));
    EXPECT_FALSE(mRenderer.isPending(0x80abcdefu));

    numericalInput<float>(planks.first(), "roughness").setValue(0.1f);
    mRenderer.push(planks.first()); // not run: its job is new, not pending
    EXPECT_FALSE(mRenderer.isPending(second + 1));

    EXPECT_TRUE(mRenderer.cancel(second));
    EXPECT_FALSE(mRenderer.isPending(second));
    EXPECT_FALSE(mRenderer.cancel(second));

    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(mCallbacks.total(), 0); // paused
    mRenderer.flush();
    EXPECT_FALSE(mRenderer.isPending(first));
    EXPECT_EQ(takeAll(bricks.first()).size(), 5u);
    EXPECT_EQ(takeAll(planks.first()).size(), 4u); // the first job's; the cancelled edit gives nothing
    EXPECT_FALSE(mRenderer.cancelAll());

    const std::uint32_t third = mRenderer.run(0); // the last push
    EXPECT_EQ(third, second + 1);
    EXPECT_EQ(takeAll(planks.first()).size(), 1u);
}

TEST_F(RendererTest, SynchronousRunReleasesAPausedQueueAndComputesEverything)
{
    Loaded bricks = load("brick_wall");
    Loaded plates = load("metal_plates");
    mRenderer.pause();
    mRenderer.push(bricks.first());
    const std::uint32_t queued = mRenderer.run(Queued);
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(mRenderer.isPending(queued));
    EXPECT_EQ(mCallbacks.total(), 0);

    mRenderer.push(*plates.mInstances[0]);
    mRenderer.push(*plates.mInstances[1]);
    mRenderer.run(0);
    EXPECT_FALSE(mRenderer.isPending(queued));
    EXPECT_EQ(takeAll(bricks.first()).size(), 5u);
    EXPECT_TRUE(
        samePixels(takeAll(*plates.mInstances[0]), renderDirectly(*plates.mPackage, *plates.mInstances[0])));
    EXPECT_TRUE(
        samePixels(takeAll(*plates.mInstances[1]), renderDirectly(*plates.mPackage, *plates.mInstances[1])));
}

TEST_F(RendererTest, PassOverSeveralQueuedJobsFinishesEachOfThem)
{
    Loaded bricks = load("brick_wall");
    Loaded planks = load("wood_planks");
    mRenderer.pause();
    std::vector<std::uint32_t> runs;
    for (GraphInstance* graph : {&bricks.first(), &planks.first()}) {
        mRenderer.push(*graph);
        runs.push_back(mRenderer.run(Queued));
    }
    numericalInput<float>(planks.first(), "gap").setValue(0.1f);
    mRenderer.push(planks.first());
    runs.push_back(mRenderer.run(Queued));
    mRenderer.flush();
    for (std::uint32_t run : runs)
        EXPECT_FALSE(mRenderer.isPending(run));
    EXPECT_TRUE(samePixels(takeAll(bricks.first()), renderDirectly(*bricks.mPackage, bricks.first())));
    EXPECT_TRUE(samePixels(takeAll(planks.first()), renderDirectly(*planks.mPackage, planks.first())));
}

TEST(Renderer, EditWhileAJobRendersRequeuesTheCancelledWorkAfterIt)
{
    BlockingCallbacks callbacks;
    Renderer renderer(gLimits);
    renderer.setRenderCallbacks(&callbacks);
    Loaded bricks = load("brick_wall");
    Loaded planks = load("wood_planks");
    GraphInstance& wood = planks.first();

    renderer.push(bricks.first());
    const std::uint32_t rendering = renderer.run(Queued);
    callbacks.waitUntilBlocked(); // the engine is inside its start call for it
    renderer.push(wood);
    const std::uint32_t queued = renderer.run(Queued);
    numericalInput<float>(wood, "roughness").setValue(0.8f); // alters 1103 only
    renderer.push(wood);
    const std::uint32_t edit = renderer.run(Edit);

    EXPECT_TRUE(renderer.isPending(rendering)); // left alone
    EXPECT_FALSE(renderer.isPending(queued));   // cancelled, continued after the edit
    EXPECT_TRUE(renderer.isPending(edit));
    callbacks.release();
    renderer.flush();

    EXPECT_EQ(takeAll(bricks.first()).size(), 5u); // the engine was not stopped
    EXPECT_TRUE(samePixels(takeAll(wood), renderDirectly(*planks.mPackage, wood)));
    for (const auto& output : wood.getOutputs())
        EXPECT_EQ(callbacks.rendered(&wood, output.get()), 1) << output->getDesc().mUid;
}

TEST(Renderer, HostedWorkerLoopIsOfferedAgainForEachRunThatFindsItStopped)
{
    HostingCallbacks callbacks;
    Loaded bricks = load("brick_wall");
    {
        Renderer renderer(gLimits);
        renderer.setRenderCallbacks(&callbacks);
        renderer.push(bricks.first());
        renderer.run(0);
        EXPECT_EQ(takeAll(bricks.first()).size(), 5u);
        callbacks.joinAll(); // the hosted loop returned when the chain was done
        numericalInput<int>(bricks.first(), "bond").setValue(2);
        renderer.push(bricks.first());
        renderer.run(0);
        EXPECT_EQ(callbacks.mThreads.size(), 1u);
        EXPECT_EQ(takeAll(bricks.first()).size(), 5u);
    }
    EXPECT_EQ(callbacks.mThreads.size(), 2u); // offered once more to see the exit
}

TEST(Renderer, HostedWorkerLaunchedButNotRunningYetIsNotLaunchedAgain)
{
    LateHostingCallbacks callbacks;
    Loaded bricks = load("brick_wall");
    Loaded planks = load("wood_planks");
    {
        Renderer renderer(gLimits);
        renderer.setRenderCallbacks(&callbacks);
        renderer.push(bricks.first());
        renderer.run(Queued);
        renderer.push(planks.first());
        renderer.run(Queued); // the loop launched by the first run has not begun
        EXPECT_EQ(callbacks.mOffers, 1);
        callbacks.startHeld();
        renderer.flush();
        EXPECT_EQ(takeAll(bricks.first()).size(), 5u);
        EXPECT_EQ(takeAll(planks.first()).size(), 4u);
    }
    EXPECT_EQ(callbacks.mOffers, 2); // once more to see the exit
}

// Every combination of the run flags, with the renderer's own worker thread and with a hosted one.
// A first job renders bricks, a second queues the planks, and an edit of the planks' roughness
// (which alters output 1103 alone) runs with the flags. Queued runs find the first job inside the
// engine; synchronous ones find both jobs queued behind a pause.
struct RunFlagsCase
{
    std::uint32_t mFlags;
    bool mHosted;
};

class RendererRunFlags : public ::testing::TestWithParam<RunFlagsCase>
{
};

TEST_P(RendererRunFlags, CancelRequeueAndKeepRenderingFollowTheFlags)
{
    const auto [flags, hosted] = GetParam();
    const bool queued = flags & Renderer::Run_Asynchronous;
    const bool cancelling = flags & (Renderer::Run_CancelRendered | Renderer::Run_RequeueAfter);
    const bool keepRendering = flags & Renderer::Run_KeepRendering;
    const bool skipRendered = flags & Renderer::Run_CancelRendered;
    const bool requeueAfter = cancelling && (flags & Renderer::Run_RequeueAfter);

    WorkerCallbacks callbacks(queued, hosted);
    Loaded bricks = load("brick_wall");
    Loaded planks = load("wood_planks");
    GraphInstance& wood = planks.first();
    std::map<std::uint32_t, std::string> brickPixels, woodPixels;
    {
        Renderer renderer(gLimits);
        renderer.setRenderCallbacks(&callbacks);
        if (!queued)
            renderer.pause();
        renderer.push(bricks.first());
        const std::uint32_t first = renderer.run(Queued);
        if (queued)
            callbacks.waitUntilBlocked(); // the engine is inside its start call for the first job
        renderer.push(wood);
        const std::uint32_t second = renderer.run(Queued);
        numericalInput<float>(wood, "roughness").setValue(0.8f);
        renderer.push(wood);
        const std::uint32_t edit = renderer.run(flags);

        if (queued) {
            EXPECT_EQ(renderer.isPending(first), !cancelling || keepRendering);
            EXPECT_EQ(renderer.isPending(second), !cancelling);
            EXPECT_TRUE(renderer.isPending(edit));
            callbacks.release();
            renderer.flush();
        }
        for (std::uint32_t run : {first, second, edit})
            EXPECT_FALSE(renderer.isPending(run));
        brickPixels = takeAll(bricks.first());
        woodPixels = takeAll(wood);
    }

    // Cancelled work comes back: every output has its result, the bricks as the engine renders them.
    EXPECT_TRUE(samePixels(brickPixels, renderDirectly(*bricks.mPackage, bricks.first())));
    for (const auto& output : bricks.first().getOutputs())
        EXPECT_GE(callbacks.rendered(&bricks.first(), output.get()), 1);
    EXPECT_TRUE(samePixels(woodPixels, renderDirectly(*planks.mPackage, wood)));
    for (const auto& output : wood.getOutputs()) {
        const std::uint32_t uid = output->getDesc().mUid;
        // The edit's own output is computed for the second job too unless that run skips it.
        EXPECT_EQ(callbacks.rendered(&wood, output.get()), uid == 1103 && !skipRendered ? 2 : 1) << uid;
    }
    // The edit's 1103 comes before the second job's outputs when those are re-queued after it, else
    // after them.
    const std::vector<std::uint32_t> order = callbacks.order(&wood);
    ASSERT_FALSE(order.empty());
    const auto edited = requeueAfter ? order.begin() : order.end() - 1;
    EXPECT_EQ(*edited, 1103u);
    for (auto other = order.begin(); other != order.end(); ++other) {
        if (*other != 1103u) {
            EXPECT_EQ(other > edited, requeueAfter);
        }
    }
}

std::vector<RunFlagsCase> everyRunFlagsCase()
{
    std::vector<RunFlagsCase> cases;
    for (std::uint32_t flags = 0; flags < 16; ++flags)
        for (bool hosted : {false, true})
            cases.push_back({flags, hosted});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Renderer, RendererRunFlags, ::testing::ValuesIn(everyRunFlagsCase()),
                         [](const auto& info) {
                             return "Flags" + std::to_string(info.param.mFlags) +
                                    (info.param.mHosted ? "Hosted" : "OwnThread");
                         });

TEST(Renderer, QueuedRunWaitsWhileMoreJobsThanTheBacklogBoundAreLeft)
{
    constexpr int MaxBacklog = 64; // the renderer's bound
    BricksInTheEngine blocked;     // the worker makes no progress until released
    BlockingCallbacks& callbacks = blocked.mCallbacks;
    Renderer& renderer = blocked.mRenderer;
    GraphInstance& graph = blocked.mBricks.first();
    const auto edit = [&](int value) {
        numericalInput<int>(graph, "bond").setValue(value % 3);
        ASSERT_TRUE(renderer.push(graph));
        ASSERT_NE(renderer.run(Queued), 0u);
    };
    for (int value = 1; value < MaxBacklog; ++value)
        edit(value); // one job rendering and 63 queued: within the bound

    std::atomic<bool> released{false};
    std::thread releaser([&] {
        std::this_thread::sleep_for(50ms);
        released = true;
        callbacks.release();
    });
    edit(MaxBacklog); // the 65th job: returns once the worker has worked some off
    EXPECT_TRUE(released);
    releaser.join();
    renderer.flush();
    EXPECT_TRUE(samePixels(takeAll(graph), renderDirectly(*blocked.mBricks.mPackage, graph)));
}

TEST(Renderer, SwitchingEngineLibrariesDropsTheOldResultsAndRendersWithTheNewOne)
{
    Renderer renderer(gLimits);
    Loaded bricks = load("brick_wall");
    const std::uint32_t cpu = renderer.getEngineVersion().engineId;
    renderer.push(bricks.first());
    renderer.run(0);

    EXPECT_TRUE(renderer.switchEngineModule(loadEngineModule(VORLANE_GPU_ENGINE)));
    EXPECT_NE(renderer.getEngineVersion().engineId, cpu);
    EXPECT_TRUE(takeAll(bricks.first()).empty()); // results of the previous engine went back
    for (const auto& output : bricks.first().getOutputs())
        output->markDirty();
    renderer.push(bricks.first());
    renderer.run(0);
    EXPECT_TRUE(samePixels(takeAll(bricks.first()), renderDirectly(*bricks.mPackage, bricks.first())));
}

TEST(Renderer, RefusedResourceLimitsAreReportedByTheNextChange)
{
    Renderer renderer(gLimits);
    EXPECT_FALSE(renderer.setResourceLimits({std::uint64_t(64) << 20, 1}));
    EXPECT_FALSE(renderer.setResourceLimits(gLimits)); // no handle: accepted
    EXPECT_EQ(renderer.run(0), 0u);
}

TEST(Renderer, InstancesDestroyedWhilePushedQueuedOrRenderingLeaveNoDanglingWork)
{
    BlockingCallbacks callbacks;
    Renderer renderer(gLimits);
    renderer.setRenderCallbacks(&callbacks);
    Loaded bricks = load("brick_wall");
    Loaded planks = load("wood_planks");
    Loaded plates = load("metal_plates");

    renderer.push(bricks.first());
    renderer.run(Queued);
    callbacks.waitUntilBlocked();
    renderer.push(planks.first());
    const std::uint32_t queued = renderer.run(Queued);
    renderer.push(*plates.mInstances[0]); // pushed, not run

    plates.mInstances.clear();
    planks.mInstances.clear();
    EXPECT_FALSE(renderer.isPending(queued));
    std::thread releaser([&] {
        std::this_thread::sleep_for(20ms);
        callbacks.release();
    });
    bricks.mInstances.clear(); // waits for the pass that renders it
    releaser.join();
    renderer.flush();
    EXPECT_EQ(renderer.run(0), 0u); // the pushed piece went with its instance
}

TEST(Renderer, DestroyedMidRenderItStopsTheEngineAndHandsEveryTextureBack)
{
    CountingCallbacks memory;
    const long before = memory.live();
    {
        Loaded bricks = load("brick_wall", 9);
        Loaded planks = load("wood_planks", 9);
        Renderer renderer(gLimits);
        renderer.push(planks.first()); // its results wait, untaken, in the outputs
        renderer.run(0);
        renderer.push(bricks.first());
        renderer.run(Queued);
    }
    EXPECT_EQ(memory.live(), before);
}

TEST(Renderer, CancelledReRenderWithoutInputChangesFinishes)
{
    BlockingCallbacks callbacks;
    Renderer renderer(gLimits);
    Loaded bricks = load("brick_wall");
    GraphInstance& graph = bricks.first();
    renderer.push(graph);
    renderer.run(0);
    takeAll(graph);

    renderer.setRenderCallbacks(&callbacks);
    for (const auto& output : graph.getOutputs())
        output->markDirty(); // outputs again, no input
    renderer.push(graph);
    const std::uint32_t run = renderer.run(Queued);
    callbacks.waitUntilBlocked();
    EXPECT_TRUE(renderer.cancel(run));
    callbacks.release();
    renderer.flush(); // a layer that pushed outputs but no inputs is done once cancelled
    EXPECT_FALSE(renderer.isPending(run));
    EXPECT_EQ(renderer.run(0), 0u);
}

TEST(Renderer, FormatChangeOfAnOutputInUseWaitsForANewLink)
{
    BricksInTheEngine blocked;
    BlockingCallbacks& callbacks = blocked.mCallbacks;
    Renderer& renderer = blocked.mRenderer;
    GraphInstance& graph = blocked.mBricks.first();

    OutputFormat format;
    format.mFormat = PixelFormat_L8;
    OutputInstance& baseColor = *graph.findOutput(101);
    baseColor.setFormatOverride(format);
    renderer.push(graph);
    renderer.run(Queued);
    callbacks.release();
    renderer.flush();

    auto last = baseColor.takeResult(); // the first render's, in RGBA8
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getTexture().format, PixelFormat_RGBA8);
    last = baseColor.takeResult();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getTexture().format, PixelFormat_L8);
    EXPECT_EQ(pixelsOf(*last).size(), 32u * 32u);
}

// Takes the engine data the engine hands to the host, or refuses it by throwing.
struct DataHooks : GlobalCallbacks
{
    explicit DataHooks(bool refuse = false) : mRefuse(refuse) { setInstance(this); }
    ~DataHooks() override { setInstance(nullptr); }
    std::uint32_t getEnabledHooks() override { return EnableEngineDataHooks; }
    void storeEngineData(std::uint64_t key, const void*, std::size_t) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mKeys.push_back(key);
        if (mRefuse)
            throw std::runtime_error("refused");
    }
    std::size_t stored()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mKeys.size();
    }
    const bool mRefuse;
    std::mutex mMutex;
    std::vector<std::uint64_t> mKeys;
};

TEST(Renderer, EngineDataGoesToTheGlobalHooksThroughTheBoundLibrary)
{
    DataHooks hooks;
    EngineModule spy = loadEngineModule(VORLANE_SPY_ENGINE);
    spyLog(spy).take();
    Loaded bricks = load("brick_wall");
    {
        Renderer renderer({0, 2}, spy); // the smallest budget: results go to the host
        for (int bond = 0; bond < 3; ++bond) {
            numericalInput<int>(bricks.first(), "bond").setValue(bond);
            renderer.push(bricks.first());
            renderer.run(0);
        }
    }
    ASSERT_FALSE(hooks.mKeys.empty());
    for (std::uint64_t key : hooks.mKeys)
        EXPECT_NE(key & (std::uint64_t(0x80000000u) << 32), 0u); // the engine object's uid above the id
    EXPECT_FALSE(callsOf(spyLog(spy).take(), "HandleGetUserData").empty());
}

// A run whose engine data the engine refuses renders nothing and fails, and the callbacks hear which graph
// it was; the graph stays unlinked, so the next run links it again and renders.
TEST(Renderer, ARunWhoseLinkTheEngineRefusesFailsAndTellsTheCallbacks)
{
    struct FailureCallbacks : RenderCallbacks
    {
        std::vector<std::pair<std::uint32_t, GraphInstance*>> mFailed; // written on the render worker
        void onRenderFailed(std::uint32_t run, std::uintptr_t, GraphInstance* graph) override
        {
            mFailed.emplace_back(run, graph);
        }
    } callbacks;
    EngineModule spy = loadEngineModule(VORLANE_SPY_ENGINE);
    Loaded bricks = load("brick_wall");
    GraphInstance& graph = bricks.first();
    Renderer renderer(gLimits, spy);
    renderer.setRenderCallbacks(&callbacks);

    spyLog(spy).mDamageLinkedData = true;
    renderer.push(graph);
    const std::uint32_t refused = renderer.run(0);
    spyLog(spy).mDamageLinkedData = false;
    EXPECT_TRUE(renderer.hasFailed(refused));
    EXPECT_EQ(callbacks.mFailed, (std::vector<std::pair<std::uint32_t, GraphInstance*>>{{refused, &graph}}));
    EXPECT_TRUE(takeAll(graph).empty());

    for (const auto& output : graph.getOutputs())
        output->markDirty();
    renderer.push(graph);
    const std::uint32_t rendered = renderer.run(0);
    EXPECT_FALSE(renderer.hasFailed(rendered));
    EXPECT_EQ(callbacks.mFailed.size(), 1u);
    EXPECT_TRUE(samePixels(takeAll(graph), renderDirectly(*bricks.mPackage, graph)));
    renderer.setRenderCallbacks(nullptr);
}

// The engine's callbacks let nothing escape into the engine, yet a lost output or lost engine data
// fails the run that computed it instead of passing for done.
TEST(Renderer, OutputsOrEngineDataLostInTheCallbacksFailTheRun)
{
    EngineModule spy = loadEngineModule(VORLANE_SPY_ENGINE);
    Loaded bricks = load("brick_wall");
    GraphInstance& graph = bricks.first();
    {
        Renderer renderer(gLimits, spy);
        spyLog(spy).mRefuseOutputs = true; // outputs computed, but none can be read
        renderer.push(graph);
        const std::uint32_t lost = renderer.run(0);
        spyLog(spy).mRefuseOutputs = false;
        EXPECT_FALSE(renderer.isPending(lost));
        EXPECT_TRUE(renderer.hasFailed(lost));
        EXPECT_TRUE(takeAll(graph).empty());

        for (const auto& output : graph.getOutputs())
            output->markDirty();
        renderer.push(graph);
        const std::uint32_t read = renderer.run(0);
        EXPECT_FALSE(renderer.hasFailed(read));
        EXPECT_TRUE(samePixels(takeAll(graph), renderDirectly(*bricks.mPackage, graph)));

        struct ThrowingCallbacks : RenderCallbacks
        {
            void onOutputRendered(std::uint32_t, GraphInstance*, OutputInstance*) override
            {
                throw std::runtime_error("not delivered");
            }
        } throwing;
        renderer.setRenderCallbacks(&throwing);
        for (const auto& output : graph.getOutputs())
            output->markDirty();
        renderer.push(graph);
        const std::uint32_t undelivered = renderer.run(0);
        renderer.setRenderCallbacks(nullptr);
        EXPECT_TRUE(renderer.hasFailed(undelivered));
        EXPECT_FALSE(takeAll(graph).empty()); // read before the callback threw: still takeable
    }

    DataHooks refusing(true);
    Renderer renderer({0, 2}, spy); // the smallest budget: results go to the host
    std::size_t stored = 0;
    for (int bond = 0; bond < 3; ++bond) {
        numericalInput<int>(graph, "bond").setValue(bond);
        renderer.push(graph);
        const std::uint32_t run = renderer.run(0);
        const bool storedNow = refusing.stored() > stored;
        stored = refusing.stored();
        EXPECT_EQ(renderer.hasFailed(run), storedNow) << "bond " << bond;
    }
    EXPECT_GT(stored, 0u);
}
