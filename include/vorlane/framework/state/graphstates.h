#pragma once
// A renderer's registry of render states, one per graph instance it has rendered.
//
// Contract: owned by its renderer. Touched only on the thread that pushes and runs
// (the host's main thread); no locks. Attached to every instance it holds a state
// for, so that a destroyed instance removes its state, after telling the registry's
// listener (the renderer, which must let go of the instance first); clearing or
// destroying the registry detaches it from every instance it still knows.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/state/graphstate.h>

#include <cstdint>
#include <memory>

namespace Quendra {

class GraphInstance;

namespace Details {

class GraphStates
{
public:
    // Told, on the caller thread, that a registered instance is being destroyed,
    // before its state leaves the registry; the instance is still whole.
    struct Listener
    {
        virtual void onInstanceDestroyed(std::uint32_t instanceId) = 0;

    protected:
        ~Listener() = default;
    };

    explicit GraphStates(Listener* listener = nullptr) : mListener(listener) {}
    GraphStates(const GraphStates&) = delete;
    GraphStates& operator=(const GraphStates&) = delete;
    ~GraphStates();

    // Registers the state made for an instance not registered yet and attaches this
    // registry to it; false, nothing changed, for a registered instance.
    bool insert(GraphInstance& instance, std::shared_ptr<GraphState> state);
    // The instance's state, made and registered on first use.
    const std::shared_ptr<GraphState>& findOrCreate(GraphInstance& instance);
    // Called by a graph instance being destroyed: tells the listener, then removes
    // the entry when present; jobs holding the state keep it.
    void erase(std::uint32_t instanceId);
    // Detaches every instance and drops every state.
    void clear();
    GraphInstance* findInstance(std::uint32_t instanceId) const;
    bool empty() const { return mEntries.empty(); }
    // Every state once, by ascending state id.
    void collectStates(GraphStateList& list) const;
    // Every registered instance's outputs release the pending results that engine
    // object made.
    void dropEngineResults(std::uint32_t engineUid) const;

private:
    struct Entry
    {
        std::shared_ptr<GraphState> mState;
        GraphInstance* mInstance;
    };
    Listener* mListener;
    map<std::uint32_t, Entry> mEntries;
};

} // namespace Details
} // namespace Quendra
