/*
 * Implements the state one engine context shares with its handles and returned textures. Callback
 * slots are atomics that can be replaced at any time. The two memory hooks can only be set until
 * the first allocation, so every block is freed through the same hook or std::free that made it. A
 * process-wide registry maps each texture buffer handed to the caller to the context that
 * allocated it, and takeBack frees it through that context. The context also keeps the set of live
 * handles, so their caches can be emptied together, and a list of data ids whose handle is gone,
 * which the next handle to compute collects.
 */
#include "ContextCore.h"

#include "EngineHandle.h"

#include <cstdlib>
#include <unordered_map>

namespace Vrl {

namespace {

// Every texture out of this library, with the context that must free it.
struct HandedOut
{
    // Guards the map below; taken by handOut and takeBack from any context on any thread.
    std::mutex mutex;
    // Key is the buffer address. The shared pointer keeps the allocating context alive until the
    // buffer comes back.
    std::unordered_map<void*, std::shared_ptr<ContextCore>> textures;
};

HandedOut& handedOut()
{
    static HandedOut* registry = new HandedOut; // never destroyed: textures may come back during exit
    return *registry;
}

} // namespace

// The five plain callbacks are atomic stores, so they may be replaced while handles compute; each
// getter loads whatever is current.
bool ContextCore::setCallback(unsigned int type, VorlaneCallback callback)
{
    switch (type) {
    case VORLANE_CALLBACK_OUTPUT_COMPUTED:
        mOutputComputed = reinterpret_cast<VorlaneOutputComputedCallback>(callback);
        return true;
    case VORLANE_CALLBACK_JOB_PROCESSED:
        mJobProcessed = reinterpret_cast<VorlaneJobProcessedCallback>(callback);
        return true;
    case VORLANE_CALLBACK_INPUT_LOCK:
        mInputLock = reinterpret_cast<VorlaneInputLockCallback>(callback);
        return true;
    case VORLANE_CALLBACK_INPUT_UNLOCK:
        mInputUnlock = reinterpret_cast<VorlaneInputUnlockCallback>(callback);
        return true;
    case VORLANE_CALLBACK_CACHE_DATA:
        mCacheData = reinterpret_cast<VorlaneCacheDataCallback>(callback);
        return true;
    case VORLANE_CALLBACK_MALLOC:
    case VORLANE_CALLBACK_FREE: {
        // Checked and set under the same mutex allocate takes, so no allocation can slip between
        // the check and the store.
        std::lock_guard<std::mutex> lock(mMemoryMutex);
        if (mMemoryUsed)
            return false;
        if (type == VORLANE_CALLBACK_MALLOC)
            mMalloc = reinterpret_cast<VorlaneMallocCallback>(callback);
        else
            mFree = reinterpret_cast<VorlaneFreeCallback>(callback);
        return true;
    }
    default: return false;
    }
}

void* ContextCore::allocate(std::size_t size, std::size_t alignment)
{
    VorlaneMallocCallback hook;
    {
        std::lock_guard<std::mutex> lock(mMemoryMutex);
        mMemoryUsed = true;
        // The hook is used only when both malloc and free are registered; with just one,
        // std::aligned_alloc and std::free stay paired.
        hook = mMalloc && mFree ? mMalloc : nullptr;
    }
    if (size == 0)
        size = 1;
    if (hook)
        return hook(size, alignment);
    // std::aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at 64 becomes
    // 128, and a zero request (raised to 1) becomes 64.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void ContextCore::release(void* block)
{
    if (!block)
        return;
    VorlaneFreeCallback hook;
    {
        std::lock_guard<std::mutex> lock(mMemoryMutex);
        // Uses the same both-or-neither rule as allocate, and the hooks cannot change once memory
        // is used, so a block reaches the matching free.
        hook = mMalloc && mFree ? mFree : nullptr;
    }
    if (hook)
        hook(block);
    else
        std::free(block);
}

void ContextCore::handOut(void* buffer)
{
    HandedOut& registry = handedOut();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Handing out the same address twice just replaces its owner. shared_from_this needs the
    // context to be owned by a shared_ptr, as EngineApi creates it.
    registry.textures[buffer] = shared_from_this();
}

bool ContextCore::takeBack(void* buffer)
{
    std::shared_ptr<ContextCore> owner;
    {
        HandedOut& registry = handedOut();
        std::lock_guard<std::mutex> lock(registry.mutex);
        const auto found = registry.textures.find(buffer);
        if (found == registry.textures.end())
            return false;
        // The owner is moved out before erasing, so the context survives until the block is freed
        // even if this was its last reference.
        owner = std::move(found->second);
        registry.textures.erase(found);
    }
    // Freed outside the registry lock, so a free hook never runs while other contexts wait on it.
    owner->release(buffer);
    return true;
}

void ContextCore::addHandle(EngineHandle* handle)
{
    std::lock_guard<std::mutex> lock(mHandleMutex);
    mHandles.insert(handle);
}

void ContextCore::removeHandle(EngineHandle* handle)
{
    std::lock_guard<std::mutex> lock(mHandleMutex);
    mHandles.erase(handle);
}

void ContextCore::freeCaches()
{
    std::lock_guard<std::mutex> lock(mHandleMutex);
    // Each freeCache locks that handle's own mutex while this one is held. Handles added or
    // removed meanwhile wait until every cache is emptied.
    for (EngineHandle* handle : mHandles)
        handle->freeCache();
}

void ContextCore::orphanData(const std::vector<std::uint32_t>& ids)
{
    std::lock_guard<std::mutex> lock(mOrphanMutex);
    mOrphans.insert(mOrphans.end(), ids.begin(), ids.end());
}

std::vector<std::uint32_t> ContextCore::takeOrphanedData()
{
    std::vector<std::uint32_t> orphans;
    std::lock_guard<std::mutex> lock(mOrphanMutex);
    // Swapping leaves the context's list empty, so each orphaned id is handed to exactly one
    // caller.
    orphans.swap(mOrphans);
    return orphans;
}

} // namespace Vrl
