// The engine wrapper: binding the engine's functions by import and by name, the
// hardware block, linking graph states into engine handles, and the queue of
// textures going back to the engine.
#include "enginemodules.h"
#include "samplepackages.h"

#include <vorlane/framework/engine/engine.h>
#include <vorlane/framework/engine/enginepush.h>
#include <vorlane/framework/globalcallbacks.h>
#include <vorlane/framework/render/renderjob.h>
#include <vorlane/framework/render/rendertoken.h>
#include <vorlane/framework/rendercallbacks.h>
#include <vorlane/framework/state/graphstate.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace Quendra;
using namespace Quendra::Details;
using namespace QuendraTest;

namespace {

// Shared limits for every Engine in this file: a budget of 256 << 20 = 268,435,456 bytes, then 4
// as the core count, in the same order HardwareResources::fromLimits reads below.
const ResourceLimits gLimits{std::uint64_t(256) << 20, 4};

// Counts the engine's requests to prepare a context and keeps the platform id of the latest one,
// so a test can tell a fresh context from a reused one.
struct ContextPreparation : RenderCallbacks
{
    int mCalls = 0;
    // Holds ~0u until the first call stores the id.
    std::uint32_t mPlatform = ~0u;
    void prepareEngineContext(std::uint32_t platformId, void*) override
    {
        ++mCalls;
        mPlatform = platformId;
    }
};

// Installs itself as the global callbacks instance for its lifetime and asks for the engine data
// hooks. The destructor clears the instance so later tests link without them.
struct EngineDataHooks : GlobalCallbacks
{
    EngineDataHooks() { setInstance(this); }
    ~EngineDataHooks() override { setInstance(nullptr); }
    std::uint32_t getEnabledHooks() override { return EnableEngineDataHooks; }
};

// Keeps only the second argument of each ContextSetCallback call, in call order, so tests compare
// the registered callback types as one list.
std::vector<unsigned> callbackTypes(const std::vector<SpyCall>& calls)
{
    std::vector<unsigned> types;
    for (const SpyCall& call : callsOf(calls, "ContextSetCallback"))
        types.push_back(unsigned(call.mArgs[1]));
    return types;
}

// One sample package, its first graph instance and a one-entry state list. Declaration order is
// construction order here: mInstance dereferences mPackage and mStates dereferences mInstance, so
// reordering the members reads unbuilt objects.
struct LinkedSample
{
    explicit LinkedSample(const char* sample = "brick_wall") : mPackage(loadSample(sample)) {}

    unique_aligned_ptr<PackageDesc> mPackage;
    std::shared_ptr<GraphInstance> mInstance = instantiateFirst(*mPackage);
    GraphStateList mStates{make_shared_aligned<GraphState>(*mInstance)};

    // The single state's uid tables, where a link leaves its linked flag and engine indices.
    GraphUidTables& tables() { return mStates[0]->getUidTables(); }
};

} // namespace

TEST(EngineApi, BindsTheImportedEngineOrALibraryByName)
{
    EngineApi api;
    ASSERT_TRUE(api.bindStatic());
    // Copied before any module is bound, so it keeps the imported functions to compare against.
    const EngineApi imported = api;
    EXPECT_EQ(imported.mHandleInit, &vorlaneHandleInit);
    EXPECT_GE(imported.mVersion.version, EngineApi::MinimumVersion);

    ASSERT_TRUE(api.bindModule(loadEngineModule(VORLANE_GPU_ENGINE)));
    EXPECT_NE(api.mHandleInit, imported.mHandleInit);
    EXPECT_NE(api.mVersion.engineId, imported.mVersion.engineId);

    // A null module is accepted and puts the imported functions back in place of the library's.
    EXPECT_TRUE(api.bindModule(nullptr));
    EXPECT_EQ(api.mHandleInit, imported.mHandleInit);
    // Functions are looked up by the names in this table, so entry 25 must stay at this position.
    EXPECT_STREQ(EngineApi::getFunctionNames()[25], "vorlaneHandleGetUserData");
}

TEST(EngineApi, LibraryLackingAFunctionOrTooOldIsNotBound)
{
    for (const char* path : {VORLANE_SPY_MISSING, VORLANE_SPY_OLD}) {
        EngineApi api;
        api.bindStatic();
        // The failed bind leaves the earlier imported binding untouched.
        EXPECT_FALSE(api.bindModule(loadEngineModule(path))) << path;
        EXPECT_EQ(api.mHandleInit, &vorlaneHandleInit) << path;

        // The Engine does not fail on such a module: it keeps the imported engine, version
        // included.
        Engine engine(gLimits, loadEngineModule(path)); // goes on with the imported engine
        EXPECT_EQ(engine.getApi().mHandleInit, &vorlaneHandleInit) << path;
        EXPECT_EQ(engine.getVersion().engineId, api.mVersion.engineId) << path;
    }
}

TEST(HardwareResources, DisablesCoresFromTheLimitOnAndCarriesTheBudgetTwice)
{
    struct Case
    {
        std::uint64_t mCores;
        unsigned mEnabled;
    };
    // Zero cores still enables one and 100 is capped at 32. For 8 cores, bytes 4 to 11 stay 0 and
    // bytes 12 to 35 hold 1, one flag byte per core index.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{8, 8}, Case{32, 32}, Case{100, 32}}) {
        const HardwareResources block = HardwareResources::fromLimits({std::uint64_t(3) << 20, c.mCores});
        for (unsigned k = 0; k < 32; ++k)
            EXPECT_EQ(block.mBytes[4 + k], k >= c.mEnabled ? 1 : 0) << c.mCores << " core " << k;
        std::uint64_t first, second;
        std::memcpy(&first, block.mBytes + 72, 8);
        std::memcpy(&second, block.mBytes + 80, 8);
        // Both 8-byte fields, at offsets 72 and 80, hold the budget with 0x4000 OR-ed in:
        // 3,145,728 | 16,384 = 3,162,112.
        EXPECT_EQ(first, (std::uint64_t(3) << 20) | 0x4000);
        EXPECT_EQ(second, first);
        // Spot checks that bytes before the core flags, right after them, on each side of the
        // budget fields, and byte 111 stay zero.
        for (unsigned byte : {0u, 1u, 2u, 3u, 36u, 71u, 88u, 111u})
            EXPECT_EQ(block.mBytes[byte], 0) << byte;
    }
}

TEST(Engine, LinksIntoANewHandleThatTakesOverTheCacheAndNeverOverwritesTheLiveBytes)
{
    EngineModule spy = loadEngineModule(VORLANE_SPY_ENGINE);
    SpyLog& log = spyLog(spy);
    Engine engine(gLimits, spy);
    LinkedSample sample;
    ContextPreparation callbacks;
    // Drops the calls made while constructing, so the next take holds only the link's calls.
    log.take();

    EXPECT_TRUE(engine.link(&callbacks, sample.mStates));
    auto calls = log.take();
    EXPECT_EQ(callbacks.mCalls, 1);
    EXPECT_EQ(callbacks.mPlatform, engine.getVersion().platformId);
    // Compared as a list, so the registration order is checked as well as the set of types.
    EXPECT_EQ(callbackTypes(calls), (std::vector<unsigned>{2, 4, 9, 10, 5, 6}));
    auto inits = callsOf(calls, "HandleInit");
    ASSERT_EQ(inits.size(), 1u);
    const std::uintptr_t firstHandle = inits[0].mArgs[0];
    const std::uintptr_t firstBytes = inits[0].mArgs[1];
    EXPECT_GT(inits[0].mArgs[2], 0u);
    // The engine stores itself as the handle's user data.
    EXPECT_EQ(callsOf(calls, "HandleSetUserData").at(0).mArgs[1], reinterpret_cast<std::uintptr_t>(&engine));
    EXPECT_TRUE(sample.tables().isLinked());
    std::vector<std::int32_t> indices;
    for (const auto& output : sample.tables().getOutputs())
        indices.push_back(output.mEngineIndex);
    // Outputs get engine indices in table order, counting from 0.
    EXPECT_EQ(indices, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    for (const auto& input : sample.tables().getInputs())
        EXPECT_GE(input.mEngineIndex, 0) << input.mUid;

    // Relinking the same states builds a new handle rather than reusing the live one.
    engine.link(&callbacks, sample.mStates);
    calls = log.take();
    // Still one: the context from the first link is kept and only the handle is replaced.
    EXPECT_EQ(callbacks.mCalls, 1); // one context
    inits = callsOf(calls, "HandleInit");
    ASSERT_EQ(inits.size(), 1u);
    const std::uintptr_t secondHandle = inits[0].mArgs[0];
    const std::uintptr_t secondBytes = inits[0].mArgs[1];
    // The new handle gets its own bytes, so the first handle's live bytes are never written.
    EXPECT_NE(secondBytes, firstBytes);
    const auto transfers = callsOf(calls, "HandleTransferCache");
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(transfers[0].mArgs[0], secondHandle);
    EXPECT_EQ(transfers[0].mArgs[1], firstHandle);
    EXPECT_NE(transfers[0].mArgs[2], 0u); // the hash of the first handle's bytes
    // The first handle is released only after its cache moved to the new one.
    EXPECT_EQ(callsOf(calls, "HandleRelease").at(0).mArgs[0], firstHandle);

    engine.link(&callbacks, sample.mStates);
    // The third link again avoids the bytes of the handle still live, here the second one.
    EXPECT_NE(callsOf(log.take(), "HandleInit").at(0).mArgs[1], secondBytes);

    // Releasing the handle also releases the context, one call each.
    engine.releaseHandle();
    calls = log.take();
    EXPECT_EQ(callsOf(calls, "HandleRelease").size(), 1u);
    EXPECT_EQ(callsOf(calls, "ContextRelease").size(), 1u);
    EXPECT_FALSE(engine.hasHandle());
}

// Engine data that the linker refuses (a graph's assembly damaged since it loaded) or that the engine
// refuses (the linked data) fails the link: the refused graphs get no engine index and stay unlinked, so the
// next link tries them again; a graph the linker accepts beside one it refuses still links. Once the data is
// whole again, the link succeeds.
TEST(Engine, LinkAnswersFalseWhenTheLinkerOrTheEngineRefusesAndLinksTheRest)
{
    EngineModule spy = loadEngineModule(VORLANE_SPY_ENGINE);
    SpyLog& log = spyLog(spy);
    LinkedSample bricks, plates("metal_plates");
    // The const_cast gives write access to the package's own assembly bytes, so the test can
    // damage them in place. The copy kept in whole restores them.
    auto& platesEngineData = const_cast<string&>(*plates.mPackage->getAssemblyData());
    const string whole = platesEngineData;
    const GraphStateList both{bricks.mStates[0], plates.mStates[0]};
    // An output without an engine index holds -1. These lambdas check that all outputs of one
    // graph are indexed or that none are.
    const auto indexed = [](GraphUidTables& tables) {
        return std::all_of(tables.getOutputs().begin(), tables.getOutputs().end(),
                           [](const OutputUidEntry& output) { return output.mEngineIndex >= 0; });
    };
    const auto unindexed = [](GraphUidTables& tables) {
        return std::all_of(tables.getOutputs().begin(), tables.getOutputs().end(),
                           [](const OutputUidEntry& output) { return output.mEngineIndex == -1; });
    };

    Engine engine(gLimits, spy);
    // XOR with 0x5a flips bits in one byte a third of the way into the plates data. The linker
    // refuses it, while bricks is still pushed and linked.
    platesEngineData[platesEngineData.size() / 3] ^= 0x5a;
    EXPECT_FALSE(engine.link(nullptr, both));
    EXPECT_TRUE(bricks.tables().isLinked());
    EXPECT_TRUE(indexed(bricks.tables()));
    EXPECT_FALSE(plates.tables().isLinked());
    EXPECT_TRUE(unindexed(plates.tables()));
    // A handle exists, built from the graphs the linker accepted.
    EXPECT_TRUE(engine.hasHandle());
    platesEngineData = whole;

    // The spy engine refuses the linked data. The handle is dropped and both graphs lose their
    // indices, bricks included, though it linked on the previous call.
    log.mDamageLinkedData = true;
    EXPECT_FALSE(engine.link(nullptr, both));
    log.mDamageLinkedData = false;
    EXPECT_FALSE(engine.hasHandle());
    EXPECT_FALSE(bricks.tables().isLinked());
    EXPECT_FALSE(plates.tables().isLinked());
    EXPECT_TRUE(unindexed(bricks.tables()));
    EXPECT_TRUE(unindexed(plates.tables()));

    // With the bytes restored and the damage flag cleared, the graphs left unlinked are tried
    // again and both link.
    EXPECT_TRUE(engine.link(nullptr, both));
    EXPECT_TRUE(plates.tables().isLinked());
    EXPECT_TRUE(indexed(bricks.tables()));
    EXPECT_TRUE(indexed(plates.tables()));
}

TEST(Engine, DataCallbackIsRegisteredOnlyWhenTheGlobalHooksAskForIt)
{
    EngineModule spy = loadEngineModule(VORLANE_SPY_ENGINE);
    SpyLog& log = spyLog(spy);
    EngineDataHooks hooks;
    Engine engine(gLimits, spy);
    LinkedSample sample;
    log.take();
    engine.link(nullptr, sample.mStates);
    // Same order as without the hooks, with type 11 registered between 10 and 5.
    EXPECT_EQ(callbackTypes(log.take()), (std::vector<unsigned>{2, 4, 9, 10, 11, 5, 6}));
}

TEST(Engine, ResourceChangesReachTheLiveHandle)
{
    EngineModule spy = loadEngineModule(VORLANE_SPY_ENGINE);
    SpyLog& log = spyLog(spy);
    Engine engine(gLimits, spy);
    // With no handle yet, the change is still reported as accepted.
    EXPECT_TRUE(engine.setResourceLimits({std::uint64_t(64) << 20, 2}));
    engine.stop();
    LinkedSample sample;
    engine.link(nullptr, sample.mStates);
    log.take();

    // The handle is idle, so the change reaches it at once as exactly three calls, in this order.
    EXPECT_TRUE(engine.setResourceLimits({std::uint64_t(64) << 20, 1})); // idle: applied at once
    engine.stop();
    const auto calls = log.take();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].mName, "HandleSwitchHard");
    EXPECT_EQ(calls[1].mName, "HandleGetState");
    EXPECT_EQ(calls[2].mName, "HandleStop");
    EXPECT_EQ(calls[2].mArgs[1], 1u);
}

TEST(Engine, TextureQueuedWithoutAContextWaitsForTheNextOne)
{
    EngineModule spy = loadEngineModule(VORLANE_SPY_ENGINE);
    SpyLog& log = spyLog(spy);
    Engine engine(gLimits, spy);
    VorlaneTexture texture{};
    // The buffer is the texture's own address, which the release call's second argument must
    // carry.
    texture.buffer = &texture;
    engine.queueTextureRelease(texture);
    // No context exists yet, so the flush keeps the texture queued instead of dropping it.
    engine.flushReleaseQueue();
    log.take();

    LinkedSample sample;
    engine.link(nullptr, sample.mStates);
    // The link made a context, so this flush hands the waiting texture to it exactly once.
    engine.flushReleaseQueue();
    const auto released = callsOf(log.take(), "ContextTextureRelease");
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].mArgs[1], reinterpret_cast<std::uintptr_t>(&texture));
}

TEST(Engine, LayerPushedAgainAfterAFlushStartsItsFlagsAfresh)
{
    // A layer whose every output was delivered while its output push was still
    // unreported, and whose queue was then flushed, pushes its inputs alone next time.
    // Kept, its old "outputs pushed" bit would wait for a report no push asks for,
    // and the worker with it.
    Engine engine(gLimits, nullptr);
    LinkedSample sample;
    RenderJob job(1, nullptr);
    ASSERT_TRUE(job.add(sample.mStates[0], *sample.mInstance));
    GraphJob& layer = *job.getLayers()[0];
    // The layer reports that it needs a link, and the engine link that follows gives its push
    // engine indices to use.
    ASSERT_EQ(layer.prepareLink(), GraphJob::Prepared_NeedsLink);
    engine.link(nullptr, sample.mStates);
    {
        // Scoped so the first push ends before the results arrive. It sets all three flags.
        EnginePush push(engine, true);
        ASSERT_TRUE(layer.pushToEngine(push, false));
        EXPECT_EQ(layer.getFlags(), GraphJob::Prepared | GraphJob::InputsPushed | GraphJob::OutputsPushed);
    }
    // Filling every token of the first piece delivers each output while the output push is still
    // unreported.
    for (const auto& entry : layer.getPieces()[0]->getEntries())
        entry.mToken->fill(make_unique_aligned<RenderResult>(VorlaneTexture{}, 0, nullptr));

    EnginePush again(engine, true);
    ASSERT_TRUE(layer.pushToEngine(again, false));
    // Only InputsPushed is set: OutputsPushed started afresh instead of carrying over.
    EXPECT_EQ(layer.getFlags(), GraphJob::Prepared | GraphJob::InputsPushed);
    // run returns 0 and the job finishes, so nothing waits on an output report.
    EXPECT_EQ(again.run(), 0);
    EXPECT_TRUE(job.isFinished());
}
