#pragma once
// The renderer wrapper: the one framework renderer of the process, built on first use with the engine
// library LibInitialize loaded and the resource limits of the settings, and the graph instances maps want
// re-rendered. Edits only add to the pending set; a run starts when the previous one is no longer pending,
// so any number of edits of any number of maps made while one run is queued or rendering give one further
// run with each graph pushed once.
//
// Main thread only; the framework renderer does its own locking. The pending set holds weak references
// (by graph-instance id): it never keeps a graph instance alive nor pushes one that is gone. The wrapper
// lives from its first use until LibShutdown; afterwards it is not built again.
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/packagedesc.h>
#include <vorlane/framework/renderer.h>

#include "settings/VorlaneSettings.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <windows.h>

namespace Vorlane {
class VorlaneRenderer
{
public:
    // The engine library LibInitialize loaded; null until then. Never freed.
    static HMODULE smVorlaneEngineDLLHandle;

    VorlaneRenderer(const VorlaneRenderer&) = delete;
    VorlaneRenderer& operator=(const VorlaneRenderer&) = delete;
    ~VorlaneRenderer();

    // The wrapper, built on the first call; null, after a host assertion report, once LibShutdown ran.
    static VorlaneRenderer* GetInstance();
    // The wrapper when it exists, without building it.
    static VorlaneRenderer* FindInstance();
    // The framework renderer (building the wrapper when needed); null, after a report, when there is none.
    static Quendra::Renderer* GetRendererInstance();
    // Deletes the wrapper when it exists, which stops the framework renderer's worker (LibShutdown).
    static void Destroy();

    // While one lives, flushes of the wrapper that existed when it was made wait; the last to go flushes. A
    // map that stops the renderer to render another graph or package synchronously so starts what the stop
    // queued again (other maps' graphs) after its own render, which would otherwise wait for them.
    class DeferredFlush
    {
    public:
        DeferredFlush();
        ~DeferredFlush();
        DeferredFlush(const DeferredFlush&) = delete;
        DeferredFlush& operator=(const DeferredFlush&) = delete;

    private:
        VorlaneRenderer* mRenderer;
    };

    // The engine of this process: kEngineCPU or kEngineGPU.
    int GetEngineType() const { return mSettings.mInitialEngineType; }

    // Adds the graph instance to the pending set (once), then flushes.
    void QueueRender(const std::shared_ptr<Quendra::GraphInstance>& graphInstance);
    // Starts a run of the pending graph instances once the last run is over: no longer pending, or every
    // output it was asked for delivered (the worker marks a run finished only after its last output reached
    // the main thread's queue, and no task would come afterwards to start the next one).
    void FlushPendingRenders();
    // Removes the graph instance (may be null) from the pending set, cancels every job of the renderer and
    // waits for it. Graphs of other maps that the cancelled run was rendering are queued again (all their
    // outputs), and what is pending is started (once no DeferredFlush lives).
    void RemovePendingRenders(const Quendra::GraphInstance* graphInstance);
    // Removes the graph instances from the pending set and from the last run, without touching the
    // renderer.
    void ForgetPendingRenders(const Quendra::GraphInstances& graphInstances);
    // Releases a map's graph instances: forgets them, destroys them (which cancels a run that holds them),
    // queues again the graphs of other maps that such a cancelled run was rendering, and flushes.
    void ReleaseGraphInstances(Quendra::GraphInstances& graphInstances);
    // The main-thread hand-off received one output of that run.
    void OutputDelivered(std::uint32_t runUid);

    // Whether the graph instance is waiting to be pushed.
    bool IsRenderPending(const Quendra::GraphInstance& graphInstance) const;
    std::uint32_t GetLastRunId() const { return mLastRunId; }
    // Whether the last run is queued or rendering with outputs still to deliver to the main thread.
    bool IsLastRunInFlight() const { return LastRunInFlight(); }

private:
    using GraphSet = std::unordered_map<std::uint32_t, std::weak_ptr<Quendra::GraphInstance>>;

    VorlaneRenderer();
    // The last run is queued or rendering and has outputs still to deliver.
    bool LastRunInFlight() const;
    // Every live graph of the (cancelled) last run back into the pending set with all its enabled outputs
    // to render.
    void RequeueLastRun();

    VorlaneSettings mSettings;
    std::shared_ptr<Quendra::Renderer> mRendererInstance;
    // Graph-instance ids (never reused) to the instances.
    GraphSet mPendingRenders;
    std::uint32_t mLastRunId = 0;
    GraphSet mLastRunGraphs;
    std::size_t mLastRunOutputs = 0; // outputs the last run was asked for
    std::size_t mLastRunDelivered = 0;
    int mFlushesDeferred = 0;

    static std::unique_ptr<VorlaneRenderer> mInstance;
};
} // namespace Vorlane
