/*
 * Builds the jobs of the render chain. add sorts pushed instances into layers. cancel and the
 * continuing constructor turn a cancelled job into its unfinished layers. The worker's static
 * functions walk the next pointers, preparing links through collectRange and prepareRange before
 * pushRange hands layers to the engine. The two threads share only the atomic state, cancelled
 * mark, next pointer and engine.
 */
#include <vorlane/framework/render/renderjob.h>

#include <vorlane/framework/engine/enginepush.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/outputinstance.h>

#include <algorithm>
#include <iterator>

namespace Quendra {
namespace Details {

// The set top bit keeps every id nonzero, so no job takes the 0 that run and cancel reserve.
RenderJob::RenderJob(std::uint32_t number, RenderCallbacks* callbacks)
    : mId(number | 0x80000000u), mCallbacks(callbacks)
{
}

RenderJob::RenderJob(const RenderJob& source, StateDeltaMap& deltas, RenderCallbacks* callbacks)
    : mId(source.mId), mUserData(source.mUserData), mGraphStates(deltas.getGraphStates()),
      mCallbacks(callbacks)
{
    for (const auto& layer : source.mLayers) {
        auto continued = allocatedOrThrow(make_unique_aligned<GraphJob>(*this, *layer, deltas));
        // Layers whose outputs were all filled are left out, so a continuation may hold fewer
        // layers than its source, or none.
        if (continued->hasUnfilledOutputs())
            mLayers.push_back(std::move(continued));
    }
}

bool RenderJob::add(const std::shared_ptr<GraphState>& state, GraphInstance& instance)
{
    // count is how many layers already hold this state; e.g. pushes of A, B, A land in layers 0, 0
    // and 1, the third appending layer 1 because k equals the size.
    std::uint32_t& count = mLayerCounts[state->getId()];
    const std::uint32_t k = count++;
    const bool appended = k == mLayers.size();
    if (appended)
        mLayers.push_back(allocatedOrThrow(make_unique_aligned<GraphJob>(*this)));
    if (mLayers[k]->add(state, instance))
        return true;
    // A layer made for this push that took nothing is removed and the count restored, so no empty
    // layer is left at the end.
    if (appended) {
        mLayers.pop_back();
        --count;
    }
    return false;
}

bool RenderJob::cancel(bool following)
{
    // The rest of the chain first, from its tail back, without recursion.
    if (following) {
        vector<RenderJob*> rest;
        for (RenderJob* job : JobChain(getNext()))
            rest.push_back(job);
        for (auto job = rest.rbegin(); job != rest.rend(); ++job)
            (*job)->cancel(false);
    }
    // The exchange makes a repeat cancel return false without cancelling the layers twice; the
    // jobs after it are cancelled either way.
    if (mCancelled.exchange(true))
        return false;
    for (auto layer = mLayers.rbegin(); layer != mLayers.rend(); ++layer)
        (*layer)->cancel();
    return true;
}

void RenderJob::queueAfter(RenderJob* previous)
{
    // The state is set before the next pointer publishes the job, so the worker, reading that
    // pointer with acquire, never finds it new.
    setState(State_Queued);
    if (previous)
        previous->mNext.exchange(this, std::memory_order_acq_rel);
}

void RenderJob::collectDeltas(StateDeltaMap& deltas) const
{
    forEachPiece([&deltas](const GraphEngineJob& piece) {
        deltas.mergeUndo(piece.getInstanceId(), piece.getDelta());
    });
}

void RenderJob::collectRenderedOutputs(RenderedOutputs& rendered) const
{
    forEachPiece([&rendered](const GraphEngineJob& piece) {
        vector<std::uint32_t>& indices = rendered[piece.getInstanceId()];
        vector<std::uint32_t> added;
        for (const RenderEntry& entry : piece.getEntries())
            added.push_back(entry.mOutputIndex);
        // The stored list always comes from set_union and so stays sorted, as set_union needs;
        // e.g. {1,4} with entries 4, 2 gives {1,2,4}.
        std::sort(added.begin(), added.end());
        vector<std::uint32_t> merged;
        std::set_union(indices.begin(), indices.end(), added.begin(), added.end(),
                       std::back_inserter(merged));
        indices = std::move(merged);
    });
}

bool RenderJob::hasGraphJobs() const
{
    return std::any_of(mLayers.begin(), mLayers.end(),
                       [](const auto& layer) { return !layer->getPieces().empty(); });
}

bool RenderJob::holdsInstance(std::uint32_t instanceId) const
{
    return std::any_of(mLayers.begin(), mLayers.end(),
                       [instanceId](const auto& layer) { return layer->holdsInstance(instanceId); });
}

void RenderJob::removeInstance(std::uint32_t instanceId)
{
    // Emptied layers stay: the layer counts of other states index past them.
    for (const auto& layer : mLayers)
        layer->removeInstance(instanceId);
}

void RenderJob::restoreDirtyMarks() const
{
    forEachEntry([](const RenderEntry& entry) { entry.mOutputInstance->markDirty(); });
}

void RenderJob::abandonUnfilled()
{
    if (getState() != State_Failed || isCancelled())
        return; // a cancel dropped its producers already
    for (const auto& layer : mLayers)
        layer->cancel();
}

bool RenderJob::isFinished() const
{
    const bool cancelled = isCancelled();
    // The last layer that pushed something decides: Done, Pending, NothingPushed gives false; with
    // no pushed layer the job counts as finished.
    for (auto layer = mLayers.rbegin(); layer != mLayers.rend(); ++layer) {
        const GraphJob::Status status = (*layer)->status(cancelled);
        if (status != GraphJob::Status_NothingPushed)
            return status == GraphJob::Status_Done;
    }
    return true;
}

bool RenderJob::isPrepared() const
{
    if (isCancelled() || mLayers.empty())
        return false;
    const auto pending = std::find_if(mLayers.begin(), mLayers.end(), [](const auto& layer) {
        return layer->status(false) == GraphJob::Status_Pending;
    });
    return pending != mLayers.end() && ((*pending)->getFlags() & GraphJob::Prepared);
}

bool RenderJob::collectRange(JobRange& range)
{
    for (RenderJob* job : JobChain(range.mFirst)) {
        range.mLast = job;
        // One unprepared job makes the whole range be prepared again from mFirst; when all are
        // prepared, false tells the worker nothing new must be pushed.
        if (!job->isPrepared())
            return prepareRange(range);
    }
    return false;
}

bool RenderJob::prepareRange(JobRange& range)
{
    range.mLast = range.mFirst;
    for (RenderJob* job : JobChain(range.mFirst)) {
        auto layer = job->mLayers.begin();
        while (layer != job->mLayers.end() && (*layer)->status(false) != GraphJob::Status_Pending)
            ++layer;
        for (; layer != job->mLayers.end(); ++layer) {
            switch ((*layer)->prepareLink()) {
            // break leaves only the switch; a refusal ends the whole walk, e.g. J1 Linked and J2
            // NeedsLink then Refused leave mLast at J2 with both marks set.
            case GraphJob::Prepared_NeedsLink: range.mLinkNeeded = true; [[fallthrough]];
            case GraphJob::Prepared_Linked: range.mLast = job; break;
            case GraphJob::Refused_UntilRelink: range.mRelinkNeeded = true; return true;
            }
        }
    }
    return true;
}

void RenderJob::pushRange(const JobRange& range, EnginePush& push)
{
    for (RenderJob* job : JobChain(range.mFirst, range.mLast)) {
        // Rendering is set before the cancelled mark is read, and the engine is stored with
        // release before any layer reaches the engine threads that read it back.
        job->setState(State_Rendering);
        job->mEngine.store(&push.getEngine(), std::memory_order_release);
        for (const auto& layer : job->mLayers) {
            const bool cancelled = job->isCancelled();
            // A failed push skips the job's remaining layers unless the job is cancelled.
            if (!layer->pushToEngine(push, cancelled) && !cancelled)
                break;
        }
    }
}

} // namespace Details
} // namespace Quendra
