/*
 * Default do-nothing render callbacks: the overload with user data forwards to the shorter one,
 * and launchWorker returns false, so no worker is hosted.
 */
#include <vorlane/framework/rendercallbacks.h>

namespace Quendra {

void RenderCallbacks::onOutputRendered(std::uint32_t, GraphInstance*, OutputInstance*) {}

void RenderCallbacks::onOutputRendered(std::uint32_t runUid, std::uintptr_t, GraphInstance* graph,
                                       OutputInstance* output)
{
    onOutputRendered(runUid, graph, output);
}

void RenderCallbacks::onRenderFailed(std::uint32_t, std::uintptr_t, GraphInstance*) {}

bool RenderCallbacks::launchWorker(WorkerEntry, void*)
{
    return false;
}

void RenderCallbacks::prepareEngineContext(std::uint32_t, void*) {}

} // namespace Quendra
