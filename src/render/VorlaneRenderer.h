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

    // The engine of this process: 0 CPU, 1 GPU.
    int GetEngineType() const { return mSettings.mInitialEngineType; }

    // Adds the graph instance to the pending set (once), then flushes.
    void QueueRender(const std::shared_ptr<Quendra::GraphInstance>& graphInstance);
    // Starts a run of the pending graph instances when the last run is no longer pending.
    void FlushPendingRenders();
    // Removes the graph instance (may be null) from the pending set, cancels every job of the renderer and
    // waits for it; then starts the graphs other maps queued meanwhile, which would otherwise wait for the
    // next edit.
    void RemovePendingRenders(const Quendra::GraphInstance* graphInstance);
    // Removes the graph instances from the pending set without touching the renderer (a map that lets them
    // go).
    void ForgetPendingRenders(const Quendra::GraphInstances& graphInstances);

    // Whether the graph instance is waiting to be pushed.
    bool IsRenderPending(const Quendra::GraphInstance& graphInstance) const;
    std::uint32_t GetLastRunId() const { return mLastRunId; }

private:
    VorlaneRenderer();
    void DropExpired();

    VorlaneSettings mSettings;
    std::shared_ptr<Quendra::Renderer> mRendererInstance;
    // Graph-instance id to the instance; ids are never reused.
    std::unordered_map<std::uint32_t, std::weak_ptr<Quendra::GraphInstance>> mPendingRenders;
    std::uint32_t mLastRunId = 0;

    static std::unique_ptr<VorlaneRenderer> mInstance;
};
} // namespace Vorlane
