/*
 * Carries render results from engine threads to the main thread. The engine-thread callbacks copy
 * only the map handle and plain ids into a posted lambda. On the main thread, the lambda resolves
 * the map and the renderer wrapper again, passes the output or failure to the map, and flushes the
 * wrapper so the next queued run can start. The FailuresOnly variant ignores outputs and still
 * posts failures.
 */
#include "render/RenderCallbacks.h"

#include "module/VorlaneShutdown.h"
#include "render/MainThreadTask.h"
#include "render/VorlaneRenderer.h"
#include "texmap/VorlaneTexMap.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/outputinstance.h>

namespace Vorlane {
RenderCallbacks& RenderCallbacks::Instance()
{
    static RenderCallbacks callbacks;
    return callbacks;
}

RenderCallbacks& RenderCallbacks::FailuresOnly()
{
    // The empty override stops outputs from being posted. onRenderFailed is inherited unchanged.
    struct FailuresOnly : RenderCallbacks
    {
        void onOutputRendered(std::uint32_t, Quendra::GraphInstance*, Quendra::OutputInstance*) override {}
    };
    static FailuresOnly callbacks;
    return callbacks;
}

void RenderCallbacks::onOutputRendered(std::uint32_t runUid, Quendra::GraphInstance* graphInstance,
                                       Quendra::OutputInstance* outputInstance)
{
    if (!graphInstance || !outputInstance)
        return;
    // The graph instance's user value carries the owning map's handle.
    const auto mapHandle = static_cast<AnimHandle>(graphInstance->getUserValue());
    const std::uint32_t graphInstanceId = graphInstance->getId();
    const std::uint32_t outputUid = outputInstance->getDesc().mUid;
    // The lambda captures only the run uid, map handle and ids by value, so no framework pointer
    // outlives this call.
    PostToMainThread([=] { DeliverOutput(runUid, mapHandle, graphInstanceId, outputUid); });
}

void RenderCallbacks::onRenderFailed(std::uint32_t, std::uintptr_t, Quendra::GraphInstance* graphInstance)
{
    if (!graphInstance)
        return;
    const auto mapHandle = static_cast<AnimHandle>(graphInstance->getUserValue());
    const std::uint32_t graphInstanceId = graphInstance->getId();
    PostToMainThread([=] { DeliverFailure(mapHandle, graphInstanceId); });
}

void RenderCallbacks::DeliverFailure(AnimHandle mapHandle, std::uint32_t graphInstanceId)
{
    // After LibShutdown, tasks still in the host's queue do nothing.
    if (IsShutDown())
        return;
    // A map that is loading a package does not take the failure, but the flush below still runs.
    if (VorlaneTexMap* map = VorlaneTexMap::FromHandle(mapHandle); map && !map->IsLoading())
        map->OnRenderFailed(graphInstanceId);
    // No output of the run comes to start the next one.
    if (VorlaneRenderer* renderer = VorlaneRenderer::FindInstance())
        renderer->FlushPendingRenders();
}

void RenderCallbacks::DeliverOutput(std::uint32_t runUid, AnimHandle mapHandle, std::uint32_t graphInstanceId,
                                    std::uint32_t outputUid)
{
    if (IsShutDown())
        return;
    VorlaneRenderer* renderer = VorlaneRenderer::FindInstance();
    // The output is counted before the flush, so LastRunInFlight can see the run as finished once
    // its last output has arrived.
    if (renderer)
        renderer->OutputDelivered(runUid);
    VorlaneTexMap* map = VorlaneTexMap::FromHandle(mapHandle);
    if (map && !map->IsLoading()) {
        if (Quendra::OutputInstance* outputInstance = map->FindOutputInstance(graphInstanceId, outputUid))
            map->OnOutputRendered(outputInstance);
    }
    // Also when the map is gone: its run is over or cancelled, and graphs of other maps may be waiting.
    if (renderer)
        renderer->FlushPendingRenders();
}
} // namespace Vorlane
