// Render jobs on the caller thread: layers per push, tokens in the outputs, dirty
// marks, cancelling along the chain.
#include "descriptionfixtures.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/outputinstance.h>
#include <vorlane/framework/render/renderjob.h>
#include <vorlane/framework/render/rendertoken.h>
#include <vorlane/framework/state/graphstate.h>
#include <vorlane/framework/state/graphstates.h>
#include <vorlane/framework/state/statedeltamap.h>

#include <gtest/gtest.h>

using namespace Quendra;
using namespace Quendra::Details;
using namespace QuendraTest;

namespace {

// Outputs 1 and 2; input "a" alters output 1.
struct Jobs : ::testing::Test
{
    unique_aligned_ptr<PackageDesc> mPackage = readPackage(description(
        graph(QuendraTest::output(1) + QuendraTest::output(2),
              "<input identifier=\"a\" uid=\"5\" type=\"0\" default=\"0\" alteroutputs=\"1\"/>")));
    std::shared_ptr<GraphInstance> mInstance =
        make_shared_aligned<GraphInstance>(mPackage->getGraphs().at(0));
    std::shared_ptr<GraphState> mState = make_shared_aligned<GraphState>(*mInstance);

    OutputInstance& output(std::size_t index) { return *mInstance->getOutputs().at(index); }
    void edit(float value)
    {
        dynamic_cast<InputInstanceFloat&>(*mInstance->getInputs().at(0)).setValue(value);
    }
};

} // namespace

TEST_F(Jobs, EachPushOfAnInstanceBeforeARunTakesTheNextLayer)
{
    RenderJob job(1, nullptr);
    // A job made with id 1 reports 0x80000001: the given number with the top bit set.
    EXPECT_EQ(job.getId(), 0x80000001u);
    EXPECT_TRUE(job.add(mState, *mInstance));
    // Nothing is dirty after the first add, so this add returns false and its empty layer is
    // removed, leaving one layer.
    EXPECT_FALSE(job.add(mState, *mInstance)); // nothing dirty: its layer is removed again
    ASSERT_EQ(job.getLayers().size(), 1u);
    // Both outputs start dirty, so the first layer's single piece carries an entry for each.
    EXPECT_EQ(job.getLayers()[0]->getPieces()[0]->getEntries().size(), 2u);

    // Input "a" alters output uid 1 alone, so only output index 0 becomes dirty again.
    edit(1.0f);
    EXPECT_TRUE(job.add(mState, *mInstance));
    ASSERT_EQ(job.getLayers().size(), 2u);
    const auto& second = job.getLayers()[1]->getPieces()[0]->getEntries();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].mOutputIndex, 0u);
    // Output 0 now holds one pending token from each layer, while output 1 holds only the first
    // layer's.
    EXPECT_EQ(output(0).getPendingTokenCount(), 2u);
    EXPECT_EQ(output(1).getPendingTokenCount(), 1u);
    EXPECT_TRUE(job.hasGraphJobs());
    // Layers exist but were never prepared, so the job is not finished.
    EXPECT_FALSE(job.isFinished()); // layers not prepared
}

TEST_F(Jobs, DisabledDirtyOutputKeepsItsMarkAndGetsNoToken)
{
    // A disabled output is skipped: it keeps its dirty mark and gets no token, while the enabled
    // output loses its mark.
    output(1).setEnabled(false);
    RenderJob job(1, nullptr);
    EXPECT_TRUE(job.add(mState, *mInstance));
    EXPECT_TRUE(output(1).isDirty());
    EXPECT_EQ(output(1).getPendingTokenCount(), 0u);
    EXPECT_FALSE(output(0).isDirty());
}

TEST_F(Jobs, CancellingTheHeadCancelsTheWholeChainOnce)
{
    RenderJob first(1, nullptr), second(2, nullptr), third(3, nullptr);
    // A job with no layers counts as finished from the start.
    EXPECT_TRUE(first.isFinished()); // no layers
    second.add(mState, *mInstance);
    // queueAfter(nullptr) makes first the head; the next two calls chain second, then third,
    // behind it.
    first.queueAfter(nullptr);
    second.queueAfter(&first);
    third.queueAfter(&second);
    EXPECT_EQ(second.getState(), RenderJob::State_Queued);
    EXPECT_EQ(first.getNext(), &second);

    // cancel(false) stops at the job itself, so third is untouched; cancel(true) on the head then
    // reaches every job along the chain.
    EXPECT_TRUE(second.cancel(false));
    EXPECT_FALSE(third.isCancelled());
    EXPECT_TRUE(first.cancel(true));
    EXPECT_TRUE(third.isCancelled());
    EXPECT_FALSE(first.cancel(true)); // the head itself was cancelled already

    // The cancelled job's token gives nothing, even when the engine delivers late.
    const auto& token = second.getLayers()[0]->getPieces()[0]->getEntries()[0].mToken;
    VorlaneTexture texture{};
    // The fill still happens on a cancelled token, but output 0 has nothing to take afterwards.
    token->fill(make_unique_aligned<RenderResult>(texture, 0, nullptr));
    EXPECT_EQ(output(0).takeResult(), nullptr);
}

TEST_F(Jobs, InstanceRemovedFromANewJobLeavesItWithoutWork)
{
    RenderJob job(1, nullptr);
    job.add(mState, *mInstance);
    EXPECT_TRUE(job.holdsInstance(mInstance->getId()));
    job.removeInstance(mInstance->getId());
    EXPECT_FALSE(job.holdsInstance(mInstance->getId()));
    EXPECT_FALSE(job.hasGraphJobs());
}

TEST_F(Jobs, ContinuationKeepsOnlyResultsDeliveredBeforeTheCancel)
{
    // The state comes from a registry so that its states can be gathered into the delta map below.
    GraphStates registry;
    RenderJob job(1, nullptr);
    job.add(registry.findOrCreate(*mInstance), *mInstance);
    const auto& entries = job.getLayers()[0]->getPieces()[0]->getEntries();
    // entries[0] carries the token for output index 0 and entries[1] the token for index 1.
    const auto delivered = entries[0].mToken, late = entries[1].mToken;
    const auto result = [](std::uintptr_t pixels) {
        VorlaneTexture texture{};
        texture.buffer = reinterpret_cast<void*>(pixels);
        return make_unique_aligned<RenderResult>(texture, 0, nullptr);
    };
    delivered->fill(result(1));
    job.queueAfter(nullptr);
    ASSERT_TRUE(job.cancel(false));
    // This fill comes after the cancel, so the continuation must not count this result as
    // delivered.
    late->fill(result(2)); // computed from the cancelled values

    GraphStateList states;
    registry.collectStates(states);
    StateDeltaMap deltas(states, nullptr, registry, true);
    job.collectDeltas(deltas);
    // Only the entry without a result from before the cancel comes back, holding a fresh, unfilled
    // token rather than the late one.
    const RenderJob continuation(job, deltas, nullptr);
    ASSERT_EQ(continuation.getLayers().size(), 1u);
    const auto& continued = continuation.getLayers()[0]->getPieces()[0]->getEntries();
    ASSERT_EQ(continued.size(), 1u);
    EXPECT_EQ(continued[0].mOutputIndex, 1u);
    EXPECT_NE(continued[0].mToken, late);
    EXPECT_FALSE(continued[0].mToken->isFilled());

    // The buffer values 1, 2 and 3 only mark which result is which: output 0 keeps its early 1,
    // and output 1 yields 3 from the continuation, never the late 2.
    EXPECT_EQ(output(0).takeResult()->getTexture().buffer, reinterpret_cast<void*>(1));
    EXPECT_EQ(output(1).takeResult(), nullptr); // never the late result
    continued[0].mToken->fill(result(3));
    EXPECT_EQ(output(1).takeResult()->getTexture().buffer, reinterpret_cast<void*>(3));
}
