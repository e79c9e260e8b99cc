#pragma once
// A layer of a render job: at most one piece of work per graph state. A piece lists
// the outputs of one graph instance to compute, each with its render token, and the
// change of input values and output formats since that instance's previous push.
//
// Threads: built, cancelled and continued on the caller thread (the host's main
// thread); prepared and pushed by the render worker; onOutputComputed and
// onJobProcessed run on engine threads, only inside the engine's start call, after
// the worker filled the output slots and the pending count. Flags and the pending
// count are atomic; slots are written by the worker only between start calls.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/memory.h>
#include <vorlane/framework/render/renderentry.h>
#include <vorlane/framework/renderresult.h>
#include <vorlane/framework/state/statedelta.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace Quendra {

class GraphInstance;

namespace Details {

class EnginePush;
class GraphState;
class RenderJob;
class StateDeltaMap;

// The piece of one graph instance in one layer.
class GraphEngineJob
{
public:
    // Takes the instance's enabled dirty outputs, each with a new token handed to
    // its output instance; when there is any, captures the delta and applies it to
    // the state, which so always reflects what the latest push will have sent.
    GraphEngineJob(std::shared_ptr<GraphState> state, GraphInstance& instance);
    // A copy of source without its entries.
    struct WithoutEntries
    {
    };
    GraphEngineJob(const GraphEngineJob& source, WithoutEntries);
    GraphEngineJob(const GraphEngineJob&) = delete;
    GraphEngineJob& operator=(const GraphEngineJob&) = delete;

    GraphState& getState() const { return *mState; }
    std::uint32_t getInstanceId() const { return mInstanceId; }
    StateDelta& getDelta() { return mDelta; }
    const StateDelta& getDelta() const { return mDelta; }
    vector<RenderEntry>& getEntries() { return mEntries; }
    const vector<RenderEntry>& getEntries() const { return mEntries; }

private:
    std::shared_ptr<GraphState> mState;
    std::uint32_t mInstanceId;
    StateDelta mDelta;
    vector<RenderEntry> mEntries;
};

class GraphJob
{
public:
    // Flag bits.
    static constexpr std::uint32_t InputsPushed = 0x01;
    static constexpr std::uint32_t InputsProcessed = 0x02; // the pending count reached 0
    static constexpr std::uint32_t OutputsPushed = 0x04;
    static constexpr std::uint32_t OutputsProcessed = 0x08; // the count went below 0
    static constexpr std::uint32_t Prepared = 0x10;

    // Results of status.
    enum Status {
        Status_Pending = 0,
        Status_Done = 1,
        Status_NothingPushed = 2, // prepared, and its last push had nothing to send
    };

    explicit GraphJob(RenderJob& job) : mJob(&job) {}
    // The continuation of source in job: per instance still alive, its entries whose
    // token is unfilled and whose output the new run does not render itself.
    GraphJob(RenderJob& job, const GraphJob& source, StateDeltaMap& deltas);
    GraphJob(const GraphJob&) = delete;
    GraphJob& operator=(const GraphJob&) = delete;

    RenderJob& getJob() const { return *mJob; }
    const vector<unique_aligned_ptr<GraphEngineJob>>& getPieces() const { return mPieces; }
    // visit(entry) for each entry of each piece, in order.
    template <typename Visit> void forEachEntry(Visit&& visit) const
    {
        for (const auto& piece : mPieces) {
            for (const RenderEntry& entry : piece->getEntries())
                visit(entry);
        }
    }
    std::uint32_t getFlags() const { return mFlags.load(std::memory_order_acquire); }

    // Caller thread.
    bool add(const std::shared_ptr<GraphState>& state, GraphInstance& instance);
    void cancel();
    bool hasUnfilledOutputs() const;
    bool holdsInstance(std::uint32_t instanceId) const;
    // Drops the instance's pieces; for layers no worker can see yet.
    void removeInstance(std::uint32_t instanceId);

    // The done-test that both the job's completion and the engine push use. A
    // cancelled layer waits only for its pushed inputs: its outputs are dropped.
    Status status(bool jobCancelled) const;

    // Render worker. prepareLink: 0 prepared, 1 prepared and a link is needed, 2
    // refused until a new link (a format that pushed work relies on would change).
    int prepareLink();
    bool pushToEngine(EnginePush& push, bool jobCancelled);

    // Engine threads.
    void onOutputComputed(std::uint32_t engineOutputIndex, unique_aligned_ptr<RenderResult> result);
    void onJobProcessed();

private:
    RenderJob* mJob;
    std::atomic<std::uint32_t> mFlags{0};
    vector<unique_aligned_ptr<GraphEngineJob>> mPieces;
    vector<RenderEntry*> mOutputSlots; // by engine output index
    std::atomic<std::int32_t> mPendingCount{0};
};

} // namespace Details
} // namespace Quendra
