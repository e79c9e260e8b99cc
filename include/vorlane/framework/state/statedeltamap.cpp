/*
 * Holds one pending delta per instance id and combines deltas as they arrive. put composes onto
 * any held delta and drops one that cancels to empty, mergeUndo folds in the undoing of a delta,
 * and take fills the caller's delta with the held one and removes it.
 */
#include <vorlane/framework/state/statedeltamap.h>

#include <vorlane/framework/state/graphstates.h>

namespace Quendra {
namespace Details {

GraphInstance* StateDeltaMap::findInstance(std::uint32_t instanceId) const
{
    return mRegistry->findInstance(instanceId);
}

void StateDeltaMap::mergeUndo(std::uint32_t instanceId, const StateDelta& delta)
{
    // operator[] makes an empty delta when none is held, so undoing into it records the reverse of
    // each change.
    mDeltas[instanceId].merge(delta, StateDelta::Merge_UndoOther);
}

void StateDeltaMap::put(std::uint32_t instanceId, const StateDelta& delta)
{
    const auto found = mDeltas.find(instanceId);
    if (found == mDeltas.end()) {
        mDeltas.emplace(instanceId, delta);
        return;
    }
    found->second.merge(delta, StateDelta::Merge_Compose);
    if (found->second.empty())
        mDeltas.erase(found);
}

void StateDeltaMap::take(std::uint32_t instanceId, StateDelta& delta)
{
    const auto found = mDeltas.find(instanceId);
    if (found == mDeltas.end())
        return;
    // Fill keeps the caller's changes and adds only the held ones for indices the caller does not
    // touch.
    delta.merge(found->second, StateDelta::Merge_Fill);
    mDeltas.erase(found);
}

} // namespace Details
} // namespace Quendra
