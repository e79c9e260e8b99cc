#pragma once
// The per-renderer callback object: told about every computed output, offered the
// running of the worker loop, and allowed to fill the engine-context record.
//
// Contract: owned by whoever sets it on a renderer and must outlive that renderer's
// jobs. onOutputRendered runs on an engine thread while the main thread may be using
// the same graph instance: an implementation must not touch host objects there.
// launchWorker runs on the thread that asked for the run, prepareEngineContext and
// onRenderFailed on the render worker.

#include <cstdint>

namespace Quendra {

class GraphInstance;
class OutputInstance;

struct RenderCallbacks
{
    using WorkerEntry = void (*)(void* parameter);

    RenderCallbacks() = default;
    RenderCallbacks(const RenderCallbacks&) = delete;
    RenderCallbacks& operator=(const RenderCallbacks&) = delete;
    virtual ~RenderCallbacks() = default;

    // Override this form, or the four-argument one to see the run's user data.
    virtual void onOutputRendered(std::uint32_t runUid, GraphInstance* graph, OutputInstance* output);
    // The framework always calls this form; the default drops the user data.
    virtual void onOutputRendered(std::uint32_t runUid, std::uintptr_t runUserData, GraphInstance* graph,
                                  OutputInstance* output);
    // The linker or the engine refused the graph's engine data: none of its outputs
    // renders in this run, which fails (Renderer::hasFailed). Once per graph instance
    // and job; the instance is alive for the duration of the call.
    virtual void onRenderFailed(std::uint32_t runUid, std::uintptr_t runUserData, GraphInstance* graph);
    // True: the host runs entry(parameter) on a thread of its own. False: the
    // renderer starts its own thread.
    virtual bool launchWorker(WorkerEntry entry, void* parameter);
    // record: 16 zeroed bytes handed unchanged to the engine's context creation.
    virtual void prepareEngineContext(std::uint32_t platformId, void* record);
};

} // namespace Quendra
