#pragma once
// Result textures on their way back to the engine context that made them.
//
// Contract: one per engine object, shared with every render result that engine
// made, so a result may outlive the engine object without dangling. push runs on
// any thread (main thread, engine threads); flush on the render worker. A record
// goes back to the live context, which is the one that made it or, when that one
// was released meanwhile, a later context of the same engine library; never to a
// library that did not make it (records of a library switched away from are
// dropped). Records wait while no context exists. Failures: none; mutex errors
// throw std::system_error.

#include <vorlane/framework/containers.h>

#include <vorlane_engine.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Quendra {
namespace Details {

class TextureReleaseQueue
{
public:
    using ReleaseFunction = VorlaneStatus (*)(VorlaneContext*, VorlaneTexture*);
    // Identifies no engine library: records pushed with it are dropped.
    static constexpr std::uint64_t NoLibrary = 0;

    explicit TextureReleaseQueue(std::uint32_t engineUid) : mEngineUid(engineUid) {}
    TextureReleaseQueue(const TextureReleaseQueue&) = delete;
    TextureReleaseQueue& operator=(const TextureReleaseQueue&) = delete;

    // The uid of the engine object whose textures go through this queue.
    std::uint32_t getEngineUid() const { return mEngineUid; }

    // Queues a copy of the record; librarySerial names the engine library binding
    // that made it.
    void push(const VorlaneTexture& texture, std::uint64_t librarySerial);
    // Hands every record of the library to release(context), front to back, and
    // drops the records of other libraries. Without a context nothing happens.
    void flush(std::uint64_t librarySerial, VorlaneContext* context, ReleaseFunction release);
    // The owning engine is gone: drops what is queued and everything pushed later.
    void close();
    // Cheap test that lets the worker skip the lock when nothing waits.
    bool isPending() const { return mPending.load(std::memory_order_acquire); }

private:
    struct Entry
    {
        VorlaneTexture mTexture;
        std::uint64_t mLibrarySerial;
    };

    const std::uint32_t mEngineUid;
    std::mutex mMutex; // guards mEntries and mClosed
    deque<Entry> mEntries;
    bool mClosed = false;
    std::atomic<bool> mPending{false};
};

} // namespace Details
} // namespace Quendra
