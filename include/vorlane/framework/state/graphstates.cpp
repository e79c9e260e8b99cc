/*
 * Keeps the registry's map from instance id to render state and instance, and ties each entry to
 * its instance through attachRenderer and detachRenderer. insert and findOrCreate add entries and
 * attach; erase, called back by a dying instance, tells the listener before removing; clear
 * detaches every instance before dropping the entries. collectStates and dropEngineResults walk
 * every entry for the renderer.
 */
#include <vorlane/framework/state/graphstates.h>

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/outputinstance.h>

#include <algorithm>

namespace Quendra {
namespace Details {

GraphStates::~GraphStates()
{
    clear();
}

bool GraphStates::insert(GraphInstance& instance, std::shared_ptr<GraphState> state)
{
    // emplace leaves an existing entry untouched and reports it, so a second insert for the same
    // id changes nothing.
    const auto [entry, inserted] = mEntries.emplace(instance.getId(), Entry{std::move(state), &instance});
    if (!inserted)
        return false;
    try {
        // Attaching comes after the emplace, so a throw has to remove the new entry before passing
        // the exception on.
        instance.attachRenderer(this);
    } catch (...) {
        mEntries.erase(entry); // an unattached entry would outlive its instance
        throw;
    }
    return true;
}

const std::shared_ptr<GraphState>& GraphStates::findOrCreate(GraphInstance& instance)
{
    const auto found = mEntries.find(instance.getId());
    if (found != mEntries.end())
        return found->second.mState;
    auto state = make_shared_aligned<GraphState>(instance);
    // The id was just not found, so insert adds the entry; the second lookup returns a reference
    // to the state held in the registry's entry rather than to the local.
    insert(instance, std::move(state));
    return mEntries.find(instance.getId())->second.mState;
}

void GraphStates::erase(std::uint32_t instanceId)
{
    const auto found = mEntries.find(instanceId);
    if (found == mEntries.end())
        return;
    // The listener runs before the entry is removed, while the state and instance are still
    // registered.
    if (mListener)
        mListener->onInstanceDestroyed(instanceId);
    mEntries.erase(instanceId);
}

void GraphStates::clear()
{
    // Each instance is detached while its mInstance pointer is still held; only then are the
    // entries dropped.
    for (auto& [id, entry] : mEntries)
        entry.mInstance->detachRenderer(this);
    mEntries.clear();
}

GraphInstance* GraphStates::findInstance(std::uint32_t instanceId) const
{
    const auto found = mEntries.find(instanceId);
    return found != mEntries.end() ? found->second.mInstance : nullptr;
}

void GraphStates::collectStates(GraphStateList& list) const
{
    list.clear();
    list.reserve(mEntries.size());
    for (const auto& [id, entry] : mEntries) {
        // Null states are skipped.
        if (entry.mState)
            list.push_back(entry.mState);
    }
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->getId() < b->getId(); });
    // std::unique compares the shared pointers, so two entries sharing one state leave it once;
    // sorting first puts such duplicates next to each other.
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

void GraphStates::dropEngineResults(std::uint32_t engineUid) const
{
    for (const auto& [id, entry] : mEntries) {
        // Every output of every registered instance is asked, whether or not it holds results of
        // that engine object.
        for (const auto& output : entry.mInstance->getOutputs())
            output->releaseResultsOfEngine(engineUid);
    }
}

} // namespace Details
} // namespace Quendra
