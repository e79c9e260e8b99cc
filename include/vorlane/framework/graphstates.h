#pragma once
// A renderer's registry of render states, one per graph instance it has rendered.
//
// Contract: owned by its renderer. Touched only on the thread that pushes and runs
// (the host's main thread); no locks. Attached to every instance it holds a state
// for, so that a destroyed instance removes its state; clearing or destroying the
// registry detaches it from every instance it still knows.

#include <vorlane/framework/containers.h>

#include <cstdint>
#include <memory>

namespace Quendra {

class GraphInstance;

namespace Details {

class GraphState;

class GraphStates
{
public:
    GraphStates() = default;
    GraphStates(const GraphStates&) = delete;
    GraphStates& operator=(const GraphStates&) = delete;
    ~GraphStates();

    // Registers the state made for an instance not registered yet and attaches this
    // registry to it; false, nothing changed, for a registered instance.
    bool insert(GraphInstance& instance, std::shared_ptr<GraphState> state);
    // Removes the instance's entry when present; jobs holding the state keep it.
    void erase(std::uint32_t instanceId);
    // Detaches every instance and drops every state.
    void clear();
    GraphInstance* findInstance(std::uint32_t instanceId) const;
    std::shared_ptr<GraphState> findState(std::uint32_t instanceId) const;
    bool empty() const { return mEntries.empty(); }

private:
    struct Entry
    {
        std::shared_ptr<GraphState> mState;
        GraphInstance* mInstance;
    };
    map<std::uint32_t, Entry> mEntries;
};

} // namespace Details
} // namespace Quendra
