/*
 * Wraps the framework renderer in a lazily built singleton that batches graph re-renders.
 * QueueRender adds to a pending set keyed by graph-instance id, and FlushPendingRenders pushes the
 * whole set as one asynchronous run only when the previous run is no longer in flight and no
 * DeferredFlush lives. The run's graphs move into mLastRunGraphs, and OutputDelivered counts its
 * outputs against the number requested. Cancelling paths requeue the live graphs of an interrupted
 * run, so other maps' work is not lost.
 */
#include "render/VorlaneRenderer.h"

#include "module/VorlaneShutdown.h"
#include "render/RenderCallbacks.h"
#include "settings/VorlaneSettingsManager.h"

#include <vorlane/framework/memory.h>
#include <vorlane/framework/outputinstance.h>
#include <vorlane/framework/resourcelimits.h>

#include <hostsdk/Assert.h>

namespace Vorlane {
HMODULE VorlaneRenderer::smVorlaneEngineDLLHandle = nullptr;
std::unique_ptr<VorlaneRenderer> VorlaneRenderer::mInstance;

namespace {
// Asynchronous; cancelling and re-queueing work of the chain, leaving the job the engine renders alone.
constexpr std::uint32_t kQueuedRunFlags =
    Quendra::Renderer::Run_Asynchronous | Quendra::Renderer::Run_CancelRendered |
    Quendra::Renderer::Run_RequeueAfter | Quendra::Renderer::Run_KeepRendering;

// The outputs a push of the graph instance asks for: the enabled dirty ones.
std::size_t OutputsToRender(const Quendra::GraphInstance& graphInstance)
{
    // Each output adds its bool as 0 or 1. For example, three outputs with two enabled and one of
    // those dirty give 1.
    std::size_t count = 0;
    for (const auto& output : graphInstance.getOutputs())
        count += output->isEnabled() && output->isDirty();
    return count;
}
} // namespace

VorlaneRenderer::VorlaneRenderer() : mSettings(VorlaneSettingsManager::CurrentSettings())
{
    DbgAssert(smVorlaneEngineDLLHandle);
    Quendra::ResourceLimits limits;
    // Shifting by 20 turns megabytes into bytes, for example 512 becomes 536870912.
    limits.mMemoryBudget = mSettings.mMemoryBudget << 20; // megabytes
    limits.mCpuCores = mSettings.mCoreCount;
    mRendererInstance = Quendra::make_shared_aligned<Quendra::Renderer>(limits, smVorlaneEngineDLLHandle);
}

VorlaneRenderer::~VorlaneRenderer()
{
    mPendingRenders.clear();
    mLastRunGraphs.clear();
    // The sets are cleared before the renderer is reset, so no weak entry is left once the worker
    // stops.
    mRendererInstance.reset(); // stops the worker
}

VorlaneRenderer* VorlaneRenderer::GetInstance()
{
    // Returning null here stops a wrapper from being rebuilt after LibShutdown destroyed it.
    if (IsShutDown()) {
        DbgAssert(!IsShutDown());
        return nullptr;
    }
    if (!mInstance)
        mInstance.reset(new VorlaneRenderer);
    DbgAssert(mInstance.get());
    return mInstance.get();
}

VorlaneRenderer* VorlaneRenderer::FindInstance()
{
    return mInstance.get();
}

Quendra::Renderer* VorlaneRenderer::GetRendererInstance()
{
    if (!GetInstance())
        return nullptr;
    DbgAssert(mInstance->mRendererInstance.get());
    return mInstance->mRendererInstance.get();
}

void VorlaneRenderer::Destroy()
{
    mInstance.reset();
}

VorlaneRenderer::DeferredFlush::DeferredFlush() : mRenderer(FindInstance())
{
    if (mRenderer)
        ++mRenderer->mFlushesDeferred;
}

VorlaneRenderer::DeferredFlush::~DeferredFlush()
{
    // The wrapper goes only at LibShutdown, after every map's work; a wrapper gone is not touched.
    if (mRenderer && mRenderer == FindInstance() && --mRenderer->mFlushesDeferred == 0)
        mRenderer->FlushPendingRenders();
}

void VorlaneRenderer::QueueRender(const std::shared_ptr<Quendra::GraphInstance>& graphInstance)
{
    if (graphInstance)
        mPendingRenders.emplace(graphInstance->getId(), graphInstance);
    FlushPendingRenders();
}

void VorlaneRenderer::FlushPendingRenders()
{
    Quendra::Renderer& renderer = *mRendererInstance;
    // The callbacks are set again on every flush, which restores Instance() after a synchronous
    // render installed other callbacks.
    renderer.setRenderCallbacks(&RenderCallbacks::Instance());
    // Expired entries are dropped first, so the emptiness test below and the pushes see live
    // graphs only.
    for (auto entry = mPendingRenders.begin(); entry != mPendingRenders.end();) {
        if (entry->second.expired())
            entry = mPendingRenders.erase(entry);
        else
            ++entry;
    }
    // A run starts only when no DeferredFlush lives, something is pending, and the last run is
    // over.
    if (mFlushesDeferred > 0 || mPendingRenders.empty() || LastRunInFlight())
        return;
    // While mLastRunId is 0 during the pushes, OutputDelivered counts nothing, because it ignores
    // run uid 0.
    mLastRunId = 0;
    mLastRunOutputs = 0;
    mLastRunDelivered = 0;
    for (const auto& [id, pending] : mPendingRenders) {
        const std::shared_ptr<Quendra::GraphInstance> graphInstance = pending.lock();
        // The expected output count is taken before the push, from the outputs that are enabled
        // and dirty at that moment.
        mLastRunOutputs += OutputsToRender(*graphInstance);
        renderer.push(*graphInstance);
    }
    // The set is cleared after the move because a moved-from map's contents are unspecified.
    mLastRunGraphs = std::move(mPendingRenders);
    mPendingRenders.clear();
    // The returned id is what OutputDelivered and LastRunInFlight compare against.
    mLastRunId = renderer.run(kQueuedRunFlags, 0);
}

void VorlaneRenderer::RemovePendingRenders(const Quendra::GraphInstance* graphInstance)
{
    if (graphInstance) {
        mPendingRenders.erase(graphInstance->getId());
        mLastRunGraphs.erase(graphInstance->getId());
    }
    // This is sampled before cancelAll because a cancelled run would no longer read as pending.
    const bool cancelsRun = LastRunInFlight();
    mRendererInstance->cancelAll();
    mRendererInstance->flush();
    if (cancelsRun)
        RequeueLastRun();
    FlushPendingRenders();
}

void VorlaneRenderer::ForgetPendingRenders(const Quendra::GraphInstances& graphInstances)
{
    for (const auto& graphInstance : graphInstances) {
        if (graphInstance) {
            mPendingRenders.erase(graphInstance->getId());
            mLastRunGraphs.erase(graphInstance->getId());
        }
    }
}

void VorlaneRenderer::ReleaseGraphInstances(Quendra::GraphInstances& graphInstances)
{
    // The run's graph ids are checked only when a run is in flight; otherwise there is nothing to
    // requeue.
    bool cancelsRun = false;
    if (LastRunInFlight()) {
        for (const auto& graphInstance : graphInstances)
            cancelsRun = cancelsRun || (graphInstance && mLastRunGraphs.count(graphInstance->getId()));
    }
    // Entries are forgotten before the instances are cleared, so no set keeps an id whose instance
    // is being released.
    ForgetPendingRenders(graphInstances);
    graphInstances.clear();
    if (cancelsRun)
        RequeueLastRun();
    FlushPendingRenders();
}

void VorlaneRenderer::OutputDelivered(std::uint32_t runUid)
{
    // Outputs of older runs and of runs with uid 0 are not counted.
    if (runUid != 0 && runUid == mLastRunId)
        ++mLastRunDelivered;
}

bool VorlaneRenderer::IsRenderPending(const Quendra::GraphInstance& graphInstance) const
{
    const auto found = mPendingRenders.find(graphInstance.getId());
    return found != mPendingRenders.end() && !found->second.expired();
}

bool VorlaneRenderer::LastRunInFlight() const
{
    // Both conditions must hold. For example, a run asked for 4 outputs with 4 delivered counts as
    // over even if the renderer still reports it pending.
    return mRendererInstance->isPending(mLastRunId) && mLastRunDelivered < mLastRunOutputs;
}

void VorlaneRenderer::RequeueLastRun()
{
    for (const auto& [id, graph] : mLastRunGraphs) {
        const std::shared_ptr<Quendra::GraphInstance> graphInstance = graph.lock();
        if (!graphInstance)
            continue;
        // Every enabled output is marked dirty, not just those the run missed, so the next push
        // renders them all.
        for (const auto& output : graphInstance->getOutputs()) {
            if (output->isEnabled())
                output->markDirty();
        }
        // emplace leaves an existing pending entry for the same id unchanged.
        mPendingRenders.emplace(id, graphInstance);
    }
    mLastRunGraphs.clear();
}
} // namespace Vorlane
