// The render hand-off end to end: an edit queues a render, the engine computes on its threads, each output
// reaches its map on the main thread, and the wrapper starts the next run. The renderer is paused where a
// test needs a run to stay queued while it edits; nothing here depends on timing.
#include "map_fixture.h"

#include "render/RenderCallbacks.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/outputinstance.h>

#include <memory>

namespace {
constexpr int kBrickOutputs = 5;
constexpr int kWoodOutputs = 4;

class RenderHandoffTest : public MapTest
{
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        Settings().mGlobalX = Settings().mGlobalY = 128; // small renders
    }

    // A map named name with the sample loaded and a counter of its delivered outputs.
    std::unique_ptr<OutputMessages> Loaded(const std::wstring& name, const std::string& sample)
    {
        VorlaneTexMap* map = NewMap(name);
        SetPackagePath(map, SamplePath(sample));
        auto messages = std::make_unique<OutputMessages>(map);
        messages->count = 0;
        return messages;
    }
    VorlaneTexMap* Map(const std::wstring& name) { return static_cast<VorlaneTexMap*>(mScene.Find(name)); }
};

TEST_F(RenderHandoffTest, EditsDuringARunGiveOneFurtherRunWithTheGraphPushedOnce)
{
    auto a = Loaded(L"a", "brick_wall");
    Renderer().pause();
    SetSeed(Map(L"a"), 1); // the first run, held queued
    SetSeed(Map(L"a"), 2);
    SetSeed(Map(L"a"), 3);
    const Quendra::GraphInstance& graph = *Map(L"a")->GetSelectedGraphInstance();
    EXPECT_TRUE(Vorlane::VorlaneRenderer::FindInstance()->IsRenderPending(graph));
    Renderer().unpause();
    // As the host runs tasks, without waiting for the worker: once the first run's last output reached the
    // map, the later edits are on their way, even if the worker has not yet marked that run finished.
    ASSERT_TRUE(PumpUntil([&] { return a->count >= kBrickOutputs; }));
    EXPECT_FALSE(Vorlane::VorlaneRenderer::FindInstance()->IsRenderPending(graph));
    ASSERT_TRUE(PumpUntil([&] { return a->count >= 2 * kBrickOutputs; }));
    Settle();
    EXPECT_EQ(a->count, 2 * kBrickOutputs); // the first run, then one run for both later edits
}

TEST_F(RenderHandoffTest, TwoMapsEditingAtOnceMergeIntoOneFurtherRun)
{
    auto a = Loaded(L"a", "brick_wall");
    auto b = Loaded(L"b", "wood_planks");
    Renderer().pause();
    SetSeed(Map(L"a"), 1); // the first run renders a
    SetSeed(Map(L"b"), 1); // b waits for it, then both go in the second run
    SetSeed(Map(L"a"), 2);
    SetSeed(Map(L"b"), 2);
    Settle();
    EXPECT_EQ(a->count, 2 * kBrickOutputs);
    EXPECT_EQ(b->count, kWoodOutputs);
}

TEST_F(RenderHandoffTest, AMapDeletedWhileItsRenderIsQueuedGetsNothingAndOthersRender)
{
    auto a = Loaded(L"a", "brick_wall");
    auto b = Loaded(L"b", "wood_planks");
    Renderer().pause();
    SetSeed(Map(L"a"), 1); // queued
    SetSeed(Map(L"a"), 2); // pending in the wrapper
    SetSeed(Map(L"b"), 1); // pending in the wrapper
    DeleteMap(L"a");
    Settle();
    EXPECT_EQ(b->count, kWoodOutputs);
}

TEST_F(RenderHandoffTest, AMapDeletedWhileARunOfItsAndAnothersRendersLeavesTheOtherWhole)
{
    auto a = Loaded(L"a", "brick_wall");
    auto b = Loaded(L"b", "wood_planks");
    Renderer().pause();
    SetSeed(Map(L"a"), 1); // the first run: a
    SetSeed(Map(L"a"), 2); // the second, started by the first run's last output: a and b
    SetSeed(Map(L"b"), 1);
    Renderer().unpause();
    ASSERT_TRUE(PumpUntil([&] { return a->count >= kBrickOutputs; }));
    DeleteMap(L"a"); // cancels the second run wherever it stands
    Settle();
    EXPECT_GE(b->count, kWoodOutputs); // b's outputs are rendered again when the run was cut short
    const int delivered = b->count;
    SetSeed(Map(L"b"), 2);
    Settle();
    EXPECT_EQ(b->count, delivered + kWoodOutputs);
}

TEST_F(RenderHandoffTest, APackageUnloadedWhileItsRenderRunsDropsItsResults)
{
    auto a = Loaded(L"a", "brick_wall");
    SetSeed(Map(L"a"), 1);
    SetSeed(Map(L"a"), 2);
    // Another package: the renders of the old graph are cancelled and its tasks find no graph instance.
    SetPackagePath(Map(L"a"), SamplePath("wood_planks"));
    Settle();
    a->count = 0;
    SetSeed(Map(L"a"), 3);
    Settle();
    EXPECT_EQ(a->count, kWoodOutputs);
}

// RemovePendingRenders of one map (its package unloads) cancels the run of every map; the graphs of the
// others, whether in the cancelled run or waiting for it, are rendered after it.
TEST_F(RenderHandoffTest, RemovePendingRendersOfOneMapLeavesNoOtherMapWaiting)
{
    struct Case
    {
        const char* name;
        bool otherInTheRun; // else it waits in the wrapper behind the unloading map's run
    };
    for (const Case& c : {Case{"OtherInTheCancelledRun", true}, Case{"OtherWaitingBehindIt", false}}) {
        SCOPED_TRACE(c.name);
        auto a = Loaded(L"a", "brick_wall");
        auto b = Loaded(L"b", "wood_planks");
        Renderer().pause();
        if (c.otherInTheRun) {
            SetSeed(Map(L"b"), 1);
            SetSeed(Map(L"a"), 1);
        } else {
            SetSeed(Map(L"a"), 1);
            SetSeed(Map(L"b"), 1);
        }
        Map(L"a")->UnloadPackage();
        EXPECT_FALSE(Map(L"a")->HasPackage());
        a->count = 0; // the unload cleared the outputs
        Settle();
        EXPECT_EQ(b->count, kWoodOutputs);
        EXPECT_EQ(a->count, 0);
        a.reset();
        b.reset();
        mScene.Clear();
    }
}

TEST_F(RenderHandoffTest, TheHandOffFindsNoMapByAStaleHandleOrGraph)
{
    auto a = Loaded(L"a", "brick_wall");
    VorlaneTexMap* map = Map(L"a");
    const auto handle = Animatable::GetHandleByAnim(map);
    const std::uint32_t graphId = map->GetSelectedGraphInstance()->getId();
    SetPackagePath(map, SamplePath("brick_wall")); // the same package again: new graph instances
    EXPECT_EQ(map->FindOutputInstance(graphId, 101), nullptr);
    EXPECT_NE(map->FindOutputInstance(map->GetSelectedGraphInstance()->getId(), 101), nullptr);
    a->count = 0;
    Vorlane::RenderCallbacks::DeliverOutput(0, handle, graphId, 101);
    DeleteMap(L"a");
    Vorlane::RenderCallbacks::DeliverOutput(0, handle, graphId, 101);
    EXPECT_EQ(a->count, 0);
}
} // namespace
