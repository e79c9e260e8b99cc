/*
 * Maps each graph instance id to its render state and instance pointer. The registry attaches
 * itself to each instance it inserts and detaches from every one on clear or destruction.
 */
#include <vorlane/framework/graphstates.h>

#include <vorlane/framework/graphinstance.h>

namespace Quendra {
namespace Details {

GraphStates::~GraphStates()
{
    clear();
}

bool GraphStates::insert(GraphInstance& instance, std::shared_ptr<GraphState> state)
{
    // emplace leaves an existing id untouched, so a repeated insert keeps the first state.
    const auto [entry, inserted] = mEntries.emplace(instance.getId(), Entry{std::move(state), &instance});
    if (!inserted)
        return false;
    try {
        instance.attachRenderer(this);
    } catch (...) {
        mEntries.erase(entry); // an unattached entry would outlive its instance
        throw;
    }
    return true;
}

void GraphStates::erase(std::uint32_t instanceId)
{
    mEntries.erase(instanceId);
}

void GraphStates::clear()
{
    // Detaching before clearing keeps instances from later calling back into a registry that no
    // longer holds them.
    for (auto& [id, entry] : mEntries)
        entry.mInstance->detachRenderer(this);
    mEntries.clear();
}

GraphInstance* GraphStates::findInstance(std::uint32_t instanceId) const
{
    const auto found = mEntries.find(instanceId);
    return found != mEntries.end() ? found->second.mInstance : nullptr;
}

std::shared_ptr<GraphState> GraphStates::findState(std::uint32_t instanceId) const
{
    const auto found = mEntries.find(instanceId);
    return found != mEntries.end() ? found->second.mState : nullptr;
}

} // namespace Details
} // namespace Quendra
