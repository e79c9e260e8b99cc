#pragma once
// The engine wrapper: everything on the engine's and the linker's side of one
// renderer. It binds the engine's functions, owns the engine context and handle,
// the linker context and handle, the hardware block and the queue of result
// textures on their way back to the engine, links graph states into engine data
// and turns the engine's callbacks into render results.
//
// Threads: link, releaseHandle, flushReleaseQueue, flush and the pushes run on the
// render worker; stop, setResourceLimits and restoreStates may come from the main
// thread and take the handle mutex, under which the worker also replaces and
// releases the handle and the context. Callbacks run on engine threads, only while
// the worker is inside the engine's start call. Lock order: the renderer's mutex,
// then mHandleMutex, then the release queue's mutex.
// Failures: link answers false when the linker or the engine refuses a graph; the
// refused graphs get no engine index and stay unlinked, the others render. Other
// engine and linker statuses are not reported; mutex errors throw std::system_error. The
// callbacks throw nothing: an output they cannot read or deliver fails its job, and
// engine data they cannot forward is counted (getLostData) for the worker.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/engine/engineapi.h>
#include <vorlane/framework/engine/hardwareresources.h>
#include <vorlane/framework/memory.h>
#include <vorlane/framework/renderresult.h>
#include <vorlane/framework/state/graphstate.h>

#include <vorlane_engine.h>
#include <vorlane_linker.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Quendra {

struct RenderCallbacks;

namespace Details {

class LinkUidStack;
class TextureReleaseQueue;

// The linker's record for a derived output (96 bytes).
using OutputCreateRecord = VorlaneLinkerOutputCreate;
static_assert(sizeof(OutputCreateRecord) == 96, "the linker reads 96 bytes");

// An engine context, released with the library that made it.
class EngineContext
{
public:
    EngineContext(VorlaneContext* handle, decltype(&vorlaneContextRelease) release)
        : mHandle(handle), mRelease(release)
    {
    }
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;
    ~EngineContext();

    VorlaneContext* getHandle() const { return mHandle; }

private:
    VorlaneContext* mHandle;
    decltype(&vorlaneContextRelease) mRelease;
};

class Engine
{
public:
    // A null module keeps the engine linked by import; a module that cannot be bound
    // leaves it in use too.
    Engine(const ResourceLimits& limits, EngineModule module);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // Releases the handle, the context (after handing back the queued textures) and
    // the linker.
    ~Engine();

    // (Process-wide engine counter after incrementing) with bit 31 set; the high half
    // of engine-data keys and the mark of the results this object made.
    std::uint32_t getUid() const { return mUid; }
    const EngineApi& getApi() const { return mApi; }
    const VorlaneVersion& getVersion() const { return mApi.mVersion; }

    // Render worker only.
    VorlaneHandle* getHandle() const { return mHandle; }
    bool hasHandle() const { return mHandle != nullptr; }

    // Binds another engine library and makes a new linker for it; whether binding
    // succeeded (the previous table stays otherwise). A handle still held is released
    // first: it belongs to the previous library.
    bool switchEngineModule(EngineModule module);
    // Rebuilds the hardware block and hands it to the live handle; false when the
    // engine reports the switch failed.
    bool setResourceLimits(const ResourceLimits& limits);
    // Makes the engine's start call return soon; any thread.
    void stop();
    // Drops the work the engine still has pending.
    void flush();
    void restoreStates();
    // Back to no handle and no context; queued textures go back first.
    void releaseHandle();
    // Queues a result texture of the bound library for release; any thread.
    void queueTextureRelease(const VorlaneTexture& texture);
    // Hands the queued textures of the bound library back to the live context.
    void flushReleaseQueue();

    // Links every state's graph into a new handle, which replaces the current one
    // (handing over its cache), and assigns the states' engine indices. The context
    // is made on first use, with callbacks' prepareEngineContext. False when the
    // linker refused a state's graph or the link, or the engine refused the linked
    // data (then every state): a refused state is not marked linked.
    bool link(RenderCallbacks* callbacks, const GraphStateList& states);
    void releaseLinker();
    // The linker renumbered a uid of the graph being pushed (kind 0: output).
    void onLinkerUidChanged(unsigned kind, std::uint32_t oldUid, std::uint32_t newUid);

    // Engine threads: the computed output read into a result, or null when the
    // engine gives none.
    unique_aligned_ptr<RenderResult> readOutput(VorlaneHandle* handle, unsigned outputIndex);
    // Engine threads: the engine's data callback, forwarded to the global hooks.
    void forwardEngineData(unsigned flags, unsigned id, void* buffer, std::size_t size);
    // Engine threads: engine data that could not be forwarded (a hook threw).
    void recordLostData() { mLostData.fetch_add(1, std::memory_order_relaxed); }
    // How much engine data was lost so far; the worker compares it across a start call.
    std::uint64_t getLostData() const { return mLostData.load(std::memory_order_relaxed); }

private:
    void createLinker();
    void createContext(RenderCallbacks* callbacks);
    // Whether the linker accepted the state's graph.
    bool linkState(GraphState& state);
    void assignEngineIndices(const GraphStateList& states, const vector<bool>& accepted);

    const std::uint32_t mUid;
    EngineApi mApi;
    std::uint64_t mLibrarySerial = 1; // advanced whenever another library is bound
    unique_aligned_ptr<EngineContext> mContext;
    // The linked data of the current handle and of the one before it; the engine
    // reads a handle's bytes until that handle is released.
    string mBuffers[2];
    int mHandleBuffer = -1; // the buffer the current handle was made from
    std::uint64_t mCacheMapping = 0;
    VorlaneHandle* mHandle = nullptr;
    std::mutex mHandleMutex; // guards mHandle and mContext against the main thread, and mHardware
    VorlaneLinkerContext* mLinkerContext = nullptr;
    VorlaneLinkerHandle* mLinkerHandle = nullptr;
    HardwareResources mHardware;
    LinkUidStack* mCurrentLinkTable = nullptr;
    std::shared_ptr<TextureReleaseQueue> mReleaseQueue;
    std::atomic<std::uint64_t> mLostData{0};
};

} // namespace Details
} // namespace Quendra
