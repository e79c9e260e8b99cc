#pragma once
// One run of the renderer: everything pushed between two runs, cut into layers,
// with the run id and the caller's user data; and the job chain the worker follows.
//
// Threads: made, filled, cancelled, continued and destroyed on the caller thread
// (the host's main thread); the worker reaches a job only through the chain (the
// current job and next pointers) and owns the range collection, the pushes and the
// states 2 and 3; engine threads reach its layers through the engine's callbacks.
// State, cancelled mark, next pointer and engine are atomic.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/memory.h>
#include <vorlane/framework/render/graphjob.h>
#include <vorlane/framework/state/graphstate.h>
#include <vorlane/framework/state/statedeltamap.h>

#include <atomic>
#include <cstdint>

namespace Quendra {

class GraphInstance;
struct RenderCallbacks;

namespace Details {

class Engine;
class EnginePush;
class RenderJob;

// What one processing pass takes from the chain.
struct JobRange
{
    RenderJob* mFirst = nullptr;
    RenderJob* mLast = nullptr;
    bool mLinkNeeded = false;
    bool mRelinkNeeded = false; // a layer waits for a link with new formats
};

// The jobs of the chain from first on, along the next pointers; with last, up to
// and including it. For range-for: for (RenderJob* job : JobChain(first)).
class JobChain
{
public:
    explicit JobChain(RenderJob* first, const RenderJob* last = nullptr) : mFirst(first), mLast(last) {}

    class Iterator
    {
    public:
        Iterator(RenderJob* job, const RenderJob* last) : mJob(job), mLast(last) {}
        RenderJob* operator*() const { return mJob; }
        inline Iterator& operator++();
        bool operator!=(const Iterator& other) const { return mJob != other.mJob; }

    private:
        RenderJob* mJob;
        const RenderJob* mLast;
    };
    Iterator begin() const { return {mFirst, mLast}; }
    Iterator end() const { return {nullptr, mLast}; }

private:
    RenderJob* mFirst;
    const RenderJob* mLast;
};

class RenderJob
{
public:
    enum State : std::uint32_t {
        State_New = 0,       // being filled by pushes
        State_Queued = 1,    // in the chain, not pushed yet
        State_Rendering = 2, // pushed to the engine
        State_Finished = 3,
        State_Failed = 4, // finished, but an output or engine data computed for it was lost
    };

    // id: number | 0x80000000.
    RenderJob(std::uint32_t number, RenderCallbacks* callbacks);
    // The continuation of a cancelled job: same id and user data, the new run's
    // graph states, and the layers that still have outputs to compute.
    RenderJob(const RenderJob& source, StateDeltaMap& deltas, RenderCallbacks* callbacks);
    RenderJob(const RenderJob&) = delete;
    RenderJob& operator=(const RenderJob&) = delete;

    std::uint32_t getId() const { return mId; }
    std::uint64_t getUserData() const { return mUserData; }
    void setUserData(std::uint64_t userData) { mUserData = userData; }
    // Sequentially consistent: a caller that cancels a job and then still finds it
    // queued knows that the worker, which marks it rendering before it reads the
    // cancelled mark, will push none of its outputs.
    State getState() const { return State(mState.load()); }
    void setState(State state) { mState.exchange(state); }
    bool isCancelled() const { return mCancelled.load(); }
    // Finished or failed: the worker is done with it.
    bool hasEnded() const
    {
        const State state = getState();
        return state == State_Finished || state == State_Failed;
    }
    RenderJob* getNext() const { return mNext.load(std::memory_order_acquire); }
    RenderCallbacks* getCallbacks() const { return mCallbacks; }
    // The engine the job was last pushed to; read by engine threads.
    Engine* getEngine() const { return mEngine.load(std::memory_order_acquire); }
    bool hasLayers() const { return !mLayers.empty(); }
    // Whether any layer holds work (pieces of destroyed instances leave empty layers).
    bool hasGraphJobs() const;
    const vector<unique_aligned_ptr<GraphJob>>& getLayers() const { return mLayers; }
    // visit(piece) for each piece of each layer, in order; likewise visit(entry).
    template <typename Visit> void forEachPiece(Visit&& visit) const
    {
        for (const auto& layer : mLayers) {
            for (const auto& piece : layer->getPieces())
                visit(*piece);
        }
    }
    template <typename Visit> void forEachEntry(Visit&& visit) const
    {
        for (const auto& layer : mLayers)
            layer->forEachEntry(visit);
    }
    GraphStateList& getGraphStates() { return mGraphStates; }

    // Caller thread.
    // The instance's enabled dirty outputs into the layer after its previous push;
    // false when there was none.
    bool add(const std::shared_ptr<GraphState>& state, GraphInstance& instance);
    // Cancels this job and, with following, every job after it in the chain; true
    // when this job was not cancelled before.
    bool cancel(bool following);
    // Enters the chain after previous (or alone).
    void queueAfter(RenderJob* previous);
    void collectDeltas(StateDeltaMap& deltas) const;
    void collectRenderedOutputs(RenderedOutputs& rendered) const;
    bool holdsInstance(std::uint32_t instanceId) const;
    // Drops the instance's pieces; only for a job the worker cannot see (state new).
    void removeInstance(std::uint32_t instanceId);
    // Gives the outputs of a job that will not run their dirty marks back.
    void restoreDirtyMarks() const;
    // Caller thread, as a failed job that was not cancelled goes: the outputs it did
    // not deliver never come, so their tokens lose this producer and stop counting
    // as pending.
    void abandonUnfilled();

    // Engine threads and the render worker: an output or engine data computed for the
    // job was lost, so it fails when it finishes.
    void markFailed() { mFailed.store(true, std::memory_order_release); }

    // Render worker.
    bool isFinished() const;
    // Nothing to prepare in it: not cancelled, and its first pending layer exists and is prepared.
    bool isPrepared() const;
    // State finished, or failed after markFailed.
    void finish() { setState(mFailed.load(std::memory_order_acquire) ? State_Failed : State_Finished); }
    // From range.mFirst along the chain: sets the last job to push and the link
    // marks; false when everything is prepared and nothing new must be pushed.
    static bool collectRange(JobRange& range);
    static void pushRange(const JobRange& range, EnginePush& push);

private:
    // Prepares the pending layers from range.mFirst on, up to a layer refused until a
    // new link; sets the last job to push and the link marks. True.
    static bool prepareRange(JobRange& range);

    std::uint32_t mId;
    std::uint64_t mUserData = 0;
    std::atomic<std::uint32_t> mState{State_New};
    std::atomic<bool> mCancelled{false};
    std::atomic<bool> mFailed{false};
    std::atomic<RenderJob*> mNext{nullptr};
    vector<unique_aligned_ptr<GraphJob>> mLayers;
    map<std::uint32_t, std::uint32_t> mLayerCounts; // graph-state id to layers holding it
    GraphStateList mGraphStates;
    RenderCallbacks* mCallbacks;
    std::atomic<Engine*> mEngine{nullptr};
};

JobChain::Iterator& JobChain::Iterator::operator++()
{
    mJob = mJob == mLast ? nullptr : mJob->getNext();
    return *this;
}

} // namespace Details
} // namespace Quendra
