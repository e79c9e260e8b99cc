// What an engine context shares with its handles and results: the memory hooks,
// the callbacks, the textures handed out, and the ids of engine data kept by the host.
//
// Owner: the context (vorlaneContextInitImpl/Release), every handle made in it and
// every texture handed out from it, through shared pointers, so a context released
// before its handles, or before its textures came back, stays valid for them. Threads: every member may be
// used from any thread; callbacks are set before handles compute (after that they are only read).
#pragma once

#include <vorlane_engine.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace Vrl {

class EngineHandle;

class ContextCore : public std::enable_shared_from_this<ContextCore>
{
public:
    ContextCore() = default;
    ContextCore(const ContextCore&) = delete;
    ContextCore& operator=(const ContextCore&) = delete;
    ~ContextCore() = default;

    // Registers a callback; false for an unknown type, or for memory hooks once
    // memory was handed out (a block must go back to the hook that made it).
    bool setCallback(unsigned int type, VorlaneCallback callback);

    // Memory through callbacks 5 and 6 when registered. Null when none is left.
    void* allocate(std::size_t size, std::size_t alignment = 64);
    void release(void* block);

    // Result textures handed to the caller stay valid until given back, to any
    // context of this library (a texture may outlive the context that made it).
    void handOut(void* buffer);
    static bool takeBack(void* buffer); // false when the buffer is not out (or already back)

    VorlaneOutputComputedCallback onOutputComputed() const { return mOutputComputed.load(); }
    VorlaneJobProcessedCallback onJobProcessed() const { return mJobProcessed.load(); }
    VorlaneInputLockCallback onInputLock() const { return mInputLock.load(); }
    VorlaneInputUnlockCallback onInputUnlock() const { return mInputUnlock.load(); }
    VorlaneCacheDataCallback onCacheData() const { return mCacheData.load(); }

    // The handles made in the context, for vorlaneContextMemoryFree.
    void addHandle(EngineHandle* handle);
    void removeHandle(EngineHandle* handle);
    void freeCaches();

    // Ids of engine data stored through callback 11: unique in the context.
    std::uint32_t nextDataId() { return ++mDataIds; }
    // Stored data whose handle went away; the next computing handle drops it.
    void orphanData(const std::vector<std::uint32_t>& ids);
    std::vector<std::uint32_t> takeOrphanedData();

private:
    std::atomic<VorlaneOutputComputedCallback> mOutputComputed{nullptr};
    std::atomic<VorlaneJobProcessedCallback> mJobProcessed{nullptr};
    std::atomic<VorlaneInputLockCallback> mInputLock{nullptr};
    std::atomic<VorlaneInputUnlockCallback> mInputUnlock{nullptr};
    std::atomic<VorlaneCacheDataCallback> mCacheData{nullptr};

    std::mutex mMemoryMutex; // guards the hooks against first use
    VorlaneMallocCallback mMalloc = nullptr;
    VorlaneFreeCallback mFree = nullptr;
    bool mMemoryUsed = false;

    std::mutex mHandleMutex;
    std::unordered_set<EngineHandle*> mHandles;

    std::atomic<std::uint32_t> mDataIds{0};
    std::mutex mOrphanMutex;
    std::vector<std::uint32_t> mOrphans;
};

} // namespace Vrl
