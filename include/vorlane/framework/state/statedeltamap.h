#pragma once
// The deltas a cancelling run carries per graph instance while it turns cancelled
// work into continuations: first the undoing of everything cancelled, then the
// changes of continuation pieces that carried no output, waiting for the
// instance's next continuation piece.
//
// Contract: lives on the caller thread's stack for one cancelling run.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/state/graphstate.h>
#include <vorlane/framework/state/statedelta.h>

#include <cstdint>

namespace Quendra {

class GraphInstance;

namespace Details {

class GraphStates;

// Per graph instance id, the sorted output indices a run renders.
using RenderedOutputs = map<std::uint32_t, vector<std::uint32_t>>;

class StateDeltaMap
{
public:
    StateDeltaMap(const GraphStateList& graphStates, const RenderedOutputs* renderedOutputs,
                  const GraphStates& registry, bool continuationsFollow)
        : mGraphStates(&graphStates), mRenderedOutputs(renderedOutputs), mRegistry(&registry),
          mContinuationsFollow(continuationsFollow)
    {
    }
    StateDeltaMap(const StateDeltaMap&) = delete;
    StateDeltaMap& operator=(const StateDeltaMap&) = delete;

    // The new job's graph-state list, which continuations copy.
    const GraphStateList& getGraphStates() const { return *mGraphStates; }
    // Null when continuations keep every unfinished output.
    const RenderedOutputs* getRenderedOutputs() const { return mRenderedOutputs; }
    // Null for an instance destroyed meanwhile.
    GraphInstance* findInstance(std::uint32_t instanceId) const;
    // Continuations are computed after the new job (run flag 4).
    bool continuationsFollow() const { return mContinuationsFollow; }

    // Puts the undoing of delta in front of what the map holds for the instance.
    void mergeUndo(std::uint32_t instanceId, const StateDelta& delta);
    // Carries delta forward to the instance's next continuation piece.
    void put(std::uint32_t instanceId, const StateDelta& delta);
    // Completes delta with what the map carried for the instance, and forgets that.
    void take(std::uint32_t instanceId, StateDelta& delta);

private:
    const GraphStateList* mGraphStates;
    const RenderedOutputs* mRenderedOutputs;
    const GraphStates* mRegistry;
    map<std::uint32_t, StateDelta> mDeltas;
    bool mContinuationsFollow;
};

} // namespace Details
} // namespace Quendra
