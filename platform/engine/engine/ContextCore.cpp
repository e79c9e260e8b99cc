#include "ContextCore.h"

#include "EngineHandle.h"

#include <cstdlib>

namespace Vrl {

ContextCore::~ContextCore() { releaseHandedOut(); }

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
        std::lock_guard<std::mutex> lock(mMemoryMutex);
        if (mMemoryUsed) return false;
        if (type == VORLANE_CALLBACK_MALLOC) mMalloc = reinterpret_cast<VorlaneMallocCallback>(callback);
        else mFree = reinterpret_cast<VorlaneFreeCallback>(callback);
        return true;
    }
    default:
        return false;
    }
}

void* ContextCore::allocate(std::size_t size, std::size_t alignment)
{
    VorlaneMallocCallback hook;
    {
        std::lock_guard<std::mutex> lock(mMemoryMutex);
        mMemoryUsed = true;
        hook = mMalloc && mFree ? mMalloc : nullptr;
    }
    if (size == 0) size = 1;
    if (hook) return hook(size, alignment);
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void ContextCore::release(void* block)
{
    if (!block) return;
    VorlaneFreeCallback hook;
    {
        std::lock_guard<std::mutex> lock(mMemoryMutex);
        hook = mMalloc && mFree ? mFree : nullptr;
    }
    if (hook) hook(block);
    else std::free(block);
}

void ContextCore::handOut(void* buffer)
{
    std::lock_guard<std::mutex> lock(mMemoryMutex);
    mHandedOut.insert(buffer);
}

bool ContextCore::takeBack(void* buffer)
{
    {
        std::lock_guard<std::mutex> lock(mMemoryMutex);
        if (mHandedOut.erase(buffer) == 0) return false;
    }
    release(buffer);
    return true;
}

void ContextCore::releaseHandedOut()
{
    std::unordered_set<void*> buffers;
    {
        std::lock_guard<std::mutex> lock(mMemoryMutex);
        buffers.swap(mHandedOut);
    }
    for (void* buffer : buffers) release(buffer);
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
    for (EngineHandle* handle : mHandles) handle->freeCache();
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
    orphans.swap(mOrphans);
    return orphans;
}

} // namespace Vrl
