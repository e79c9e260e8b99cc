#pragma once
// The framework's render front-end: push graph instances, run what was pushed
// (queued or synchronously), cancel, flush, pause, and ask whether a run is pending.
// Computed outputs reach the render callbacks on engine threads and wait in their
// output instances (OutputInstance::takeResult).
//
// Contract: the owner creates and destroys it on one thread, the caller thread,
// which makes every call (the plug-in's main thread). A graph instance pushed into
// it may be destroyed at any time on that thread: the renderer lets go of it first.
// Render callbacks must outlive the jobs made while they are set. Failures:
// results as documented per call; mutex and thread errors throw std::system_error.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/enginemodule.h>
#include <vorlane/framework/memory.h>
#include <vorlane/framework/resourcelimits.h>

#include <vorlane_engine.h>

#include <cstdint>
#include <memory>

namespace Quendra {

class GraphInstance;
struct RenderCallbacks;

namespace Details {
class RendererImpl;
}

class Renderer
{
public:
    // Bits of run's flags.
    enum RunFlags : std::uint32_t {
        // Return at once; without it the run returns when the worker is idle.
        Run_Asynchronous = 0x1,
        // Cancel the work in the chain and re-queue its unfinished outputs, except
        // those the new job renders itself.
        Run_CancelRendered = 0x2,
        // Cancel the work in the chain and re-queue its unfinished outputs after the
        // new job.
        Run_RequeueAfter = 0x4,
        // When cancelling, leave the job the engine renders alone.
        Run_KeepRendering = 0x8,
    };

    // A null module selects the engine linked by import.
    Renderer(const ResourceLimits& limits, EngineModule module = nullptr);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Null allowed; jobs made later carry it.
    void setRenderCallbacks(RenderCallbacks* callbacks);
    // Adds the instance's enabled dirty outputs to the newest job; false when none.
    bool push(GraphInstance& instance);
    void push(const vector<std::shared_ptr<GraphInstance>>& instances);
    // Queues what was pushed; the run id, or 0 when there was nothing to run.
    std::uint32_t run(std::uint32_t flags = 0, std::uint64_t userData = 0);
    // Cancels the run with that id; false when it is not in the chain or was cancelled.
    bool cancel(std::uint32_t runId);
    bool cancelAll();
    // Unpauses and waits until everything queued is done.
    void flush();
    // Stops the engine and holds the worker until unpause or a synchronous run.
    void pause();
    void unpause();
    // Whether the run is queued or rendering and not cancelled.
    bool isPending(std::uint32_t runId) const;
    // Whether the run finished having lost an output or engine data the engine
    // computed for it (not read, or not delivered because a callback or hook threw),
    // or holding a graph whose engine data the linker or the engine refused (the
    // callbacks' onRenderFailed told it); known until the next run purges it.
    bool hasFailed(std::uint32_t runId) const;
    VorlaneVersion getEngineVersion() const;
    void restoreEngineStates();
    // Applies new limits; the next run runs even with nothing pushed when the engine
    // refused them. Returns whether a refusal was pending before.
    bool setResourceLimits(const ResourceLimits& limits);
    // Drains the work, drops every graph state and binds another engine library;
    // whether binding succeeded.
    bool switchEngineModule(EngineModule module);

private:
    unique_aligned_ptr<Details::RendererImpl> mImpl;
};

} // namespace Quendra
