#pragma once
// The plug-in's render callbacks: every computed output, and every render the engine refused, is handed to
// the host's main thread, where the owning map takes it and the renderer wrapper starts the next queued run.
//
// onOutputRendered runs on an engine thread while the main thread works. It reads only what the graph
// instance carries for it (the map's handle, the instance's id, the output's uid; the framework keeps the
// instance alive for the duration of the call) and posts a task; it touches no host object. The task
// resolves those on the main thread, so a map deleted, or a package unloaded or reloaded, before it runs
// is simply not found.
#include <vorlane/framework/rendercallbacks.h>

#include <hostsdk/MaxTypes.h>

#include <cstdint>

namespace Vorlane {
class RenderCallbacks : public Quendra::RenderCallbacks
{
public:
    // The one instance of the process.
    static RenderCallbacks& Instance();
    // The callbacks of a synchronous render, whose caller takes the results itself: only a refused render
    // is posted, as Instance() posts it.
    static RenderCallbacks& FailuresOnly();

    using Quendra::RenderCallbacks::onOutputRendered;
    void onOutputRendered(std::uint32_t runUid, Quendra::GraphInstance* graphInstance,
                          Quendra::OutputInstance* outputInstance) override;

    // Render worker: posts the failure to the main thread, as an output is posted.
    void onRenderFailed(std::uint32_t runUid, std::uintptr_t runUserData,
                        Quendra::GraphInstance* graphInstance) override;

    // The main-thread side of a refused render: the map with that handle, when it still holds the graph
    // instance with that id, reports it and keeps its outputs owed; then the wrapper starts the next queued
    // run. Nothing once LibShutdown ran.
    static void DeliverFailure(AnimHandle mapHandle, std::uint32_t graphInstanceId);

    // The main-thread side of one computed output of a run: the map with that handle, when it still holds
    // the graph instance with that id and is not loading a package, takes the output's result; then the
    // wrapper starts the next queued run. Nothing once LibShutdown ran.
    static void DeliverOutput(std::uint32_t runUid, AnimHandle mapHandle, std::uint32_t graphInstanceId,
                              std::uint32_t outputUid);
};
} // namespace Vorlane
