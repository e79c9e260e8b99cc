// Render results, the queue that hands their textures back, render tokens and the
// output instance's queue of pending results.
#include "descriptionfixtures.h"

#include <vorlane/framework/engine/texturereleasequeue.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/outputinstance.h>
#include <vorlane/framework/render/rendertoken.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Quendra;
using namespace Quendra::Details;
using namespace QuendraTest;

namespace {

// What the fake context's release function was handed.
std::vector<std::pair<VorlaneContext*, void*>> gReleased;

// Stands in for the engine's release function during flushes: it stores the context and the
// texture's buffer in gReleased so tests can see what was handed back, and it reports 0 for every
// call.
VorlaneStatus recordRelease(VorlaneContext* context, VorlaneTexture* texture)
{
    gReleased.push_back({context, texture->buffer});
    return 0;
}

// An arbitrary non-null context pointer; recordRelease only stores it and flushed() only compares
// it, so nothing ever dereferences it.
VorlaneContext* const gContext = reinterpret_cast<VorlaneContext*>(0x100);
// The serial that flushed() passes to flush; a result made with any other serial is not handed
// back by it (see result 3 below).
constexpr std::uint64_t gSerial = 7;

struct RenderResults : ::testing::Test
{
    // A fresh queue for each test, which result() uses whenever no other queue is passed.
    std::shared_ptr<TextureReleaseQueue> mQueue = make_shared_aligned<TextureReleaseQueue>(0x80000001u);

    // gReleased is global and shared by every test, so each fixture starts from an empty record.
    RenderResults() { gReleased.clear(); }

    // Builds a result from a zeroed texture whose only set field is buffer, so that the small
    // integer passed in identifies the result in flushed() and getTexture().
    unique_aligned_ptr<RenderResult> result(std::uintptr_t buffer, std::uint64_t serial = gSerial,
                                            std::shared_ptr<TextureReleaseQueue> queue = nullptr)
    {
        VorlaneTexture texture{};
        texture.buffer = reinterpret_cast<void*>(buffer);
        // A null queue argument means the fixture's own queue.
        return make_unique_aligned<RenderResult>(texture, serial, queue ? queue : mQueue);
    }
    // Flushes the fixture queue for gSerial with gContext, checks that every release got gContext,
    // and returns the buffers in release order.
    std::vector<void*> flushed()
    {
        mQueue->flush(gSerial, gContext, &recordRelease);
        std::vector<void*> buffers;
        for (const auto& [context, buffer] : gReleased) {
            EXPECT_EQ(context, gContext);
            buffers.push_back(buffer);
        }
        // Clears the record so the next call reports only releases made after this one.
        gReleased.clear();
        return buffers;
    }
};

void* address(std::uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

std::shared_ptr<RenderToken> makeToken()
{
    return make_shared_aligned<RenderToken>();
}

// The package goes back through the reference instead of being dropped here, so it lives in the
// caller's scope next to the instance built from it.
std::shared_ptr<GraphInstance> oneOutputInstance(unique_aligned_ptr<PackageDesc>& package)
{
    package = readPackage(description(graph(output(1))));
    GraphInstances instances;
    instantiateGraphs(instances, *package);
    // at(0) throws if the description yields no instance.
    return instances.at(0);
}

} // namespace

TEST_F(RenderResults, DestroyedResultsGoBackToTheirOwnLibraryOnly)
{
    // Result 1 is destroyed while still owning its texture, so it is queued under gSerial.
    result(1).reset();
    result(2)->detachTexture();     // detached: the caller hands it back
    result(3, gSerial + 1).reset(); // from a library switched away from
    EXPECT_TRUE(mQueue->isPending());
    // With a null context nothing is released and the queue stays pending, as the next line
    // checks.
    mQueue->flush(gSerial, nullptr, &recordRelease); // no context: they wait
    EXPECT_TRUE(mQueue->isPending());
    EXPECT_EQ(flushed(), std::vector<void*>{address(1)});
    // Result 3 was queued under gSerial + 1, yet it is neither returned by the flush nor left
    // pending afterwards.
    EXPECT_FALSE(mQueue->isPending());

    auto survivor = result(4);
    mQueue->close(); // the engine object went away
    // Once the queue is closed, a destroyed result leaves nothing pending and nothing to release.
    survivor.reset();
    EXPECT_FALSE(mQueue->isPending());
    EXPECT_TRUE(flushed().empty());
}

TEST_F(RenderResults, OutputInstanceTakesTheNewestResultAndKeepsOlderWaitingTokens)
{
    unique_aligned_ptr<PackageDesc> package;
    auto graph = oneOutputInstance(package);
    OutputInstance& output = *graph->getOutputs()[0];
    EXPECT_TRUE(output.isDirty());
    EXPECT_TRUE(output.isEnabled());
    // With no tokens pushed there is nothing to take.
    EXPECT_EQ(output.takeResult(), nullptr);

    auto older = makeToken();
    auto newer = makeToken();
    output.pushToken(older);
    output.pushToken(newer);
    // Only the newer token is filled, and takeResult still returns it although the older one was
    // pushed first and is still empty.
    newer->fill(result(2));
    auto taken = output.takeResult();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->getTexture().buffer, address(2));
    // Both tokens still count as pending: the collected newer one stays queued while the older one
    // ahead of it waits.
    EXPECT_EQ(output.getPendingTokenCount(), 2u);
    EXPECT_EQ(output.takeResult(), nullptr);

    older->fill(result(1));
    EXPECT_EQ(output.takeResult()->getTexture().buffer, address(1));
    // After the older token is also taken, both entries leave the queue together.
    EXPECT_EQ(output.takeResult(), nullptr); // both collected tokens dropped
    EXPECT_EQ(output.getPendingTokenCount(), 0u);
}

TEST_F(RenderResults, RequeuedTokenIsTakenFromItsSecondAppearance)
{
    unique_aligned_ptr<PackageDesc> package;
    auto graph = oneOutputInstance(package);
    OutputInstance& output = *graph->getOutputs()[0];
    auto token = makeToken();
    output.pushToken(token);
    // The token's first queue entry belongs to the cancelled job; requeue and the second push make
    // a new entry for the continued job.
    token->dropProducer(); // its job was cancelled...
    token->requeue();      // ...and continued
    output.pushToken(token);

    EXPECT_EQ(output.takeResult(), nullptr);
    // A count of 1 shows that the first, cancelled entry was dropped while the requeued one stays
    // waiting.
    EXPECT_EQ(output.getPendingTokenCount(), 1u);
    token->fill(result(5));
    EXPECT_EQ(output.takeResult()->getTexture().buffer, address(5));
}

TEST_F(RenderResults, CancelledTokenGivesNothingAndReleasesALateResult)
{
    unique_aligned_ptr<PackageDesc> package;
    auto graph = oneOutputInstance(package);
    OutputInstance& output = *graph->getOutputs()[0];
    auto token = makeToken();
    output.pushToken(token);
    token->dropProducer();
    // This result arrives after the producer was dropped; the token neither hands it out through
    // take() nor through the output.
    token->fill(result(6));
    EXPECT_EQ(token->take(), nullptr);
    EXPECT_EQ(output.takeResult(), nullptr);
    EXPECT_EQ(output.getPendingTokenCount(), 0u);
    // Only after the last reference to the token is gone does the late result appear in the
    // release queue.
    token.reset();
    EXPECT_EQ(flushed(), std::vector<void*>{address(6)});
}

TEST_F(RenderResults, SecondDeliveryReplacesTheFirstAndReleasesIt)
{
    auto token = makeToken();
    token->fill(result(1));
    // The second fill replaces the first result, and the first one is released at once, before any
    // take.
    token->fill(result(2));
    EXPECT_EQ(flushed(), std::vector<void*>{address(1)});
    EXPECT_EQ(token->take()->getTexture().buffer, address(2));
}

TEST_F(RenderResults, ResultsOfOneEngineAreReleasedWithoutTouchingOthers)
{
    unique_aligned_ptr<PackageDesc> package;
    auto graph = oneOutputInstance(package);
    OutputInstance& output = *graph->getOutputs()[0];
    // A second queue with another engine uid, so that the two tokens' results belong to different
    // engines.
    auto otherQueue = make_shared_aligned<TextureReleaseQueue>(0x80000002u);
    auto mine = makeToken();
    auto other = makeToken();
    output.pushToken(mine);
    output.pushToken(other);
    mine->fill(result(1));
    other->fill(result(2, gSerial, otherQueue));

    // other's result came from otherQueue, so asking it to drop results of mQueue's engine changes
    // nothing.
    EXPECT_FALSE(other->dropIfFromEngine(mQueue->getEngineUid()));
    // Releases only mine's result; the flush below shows buffer 1 alone, and other stays pending
    // and can still be taken.
    output.releaseResultsOfEngine(mQueue->getEngineUid());
    EXPECT_EQ(flushed(), std::vector<void*>{address(1)});
    EXPECT_EQ(output.getPendingTokenCount(), 1u);
    EXPECT_EQ(output.takeResult()->getTexture().buffer, address(2));
}

TEST(RenderResult, PlatformMatchMeansPixelsInMainMemory)
{
    VorlaneTexture texture{};
    // A zeroed texture counts as a platform match, and setting platform to 1 is enough to make it
    // fail.
    EXPECT_TRUE(isPlatformMatch(texture));
    texture.platform = 1;
    EXPECT_FALSE(isPlatformMatch(texture));
}
