#pragma once
// Result textures on their way back to the engine context that made them.
//
// Contract: one per engine object, shared with every render result that engine
// made, so a result may outlive the engine object without dangling. push runs on
// any thread (main thread, engine threads); flush on the render worker. A record
// goes back only to the context that made it: a context's textures die with it,
// so records of a released context are dropped, never handed to another one.
// Failures: none; mutex errors throw std::system_error.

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
    // Identifies no context: records pushed with it are dropped.
    static constexpr std::uint64_t NoContext = 0;

    explicit TextureReleaseQueue(std::uint32_t engineUid) : mEngineUid(engineUid) {}
    TextureReleaseQueue(const TextureReleaseQueue&) = delete;
    TextureReleaseQueue& operator=(const TextureReleaseQueue&) = delete;

    // The uid of the engine object whose textures go through this queue.
    std::uint32_t getEngineUid() const { return mEngineUid; }

    // Queues a copy of the record; contextSerial names the engine context that made it.
    void push(const VorlaneTexture& texture, std::uint64_t contextSerial);
    // Hands every record of the live context (serial, handle) to release, front to
    // back, and drops the records of contexts released before.
    void flush(std::uint64_t contextSerial, VorlaneContext* context, ReleaseFunction release);
    // The owning engine is gone: drops what is queued and everything pushed later.
    void close();
    // Cheap test that lets the worker skip the lock when nothing waits.
    bool isPending() const { return mPending.load(std::memory_order_acquire); }

private:
    struct Entry
    {
        VorlaneTexture mTexture;
        std::uint64_t mContextSerial;
    };

    const std::uint32_t mEngineUid;
    std::mutex mMutex; // guards mEntries and mClosed
    deque<Entry> mEntries;
    bool mClosed = false;
    std::atomic<bool> mPending{false};
};

} // namespace Details
} // namespace Quendra
