#include "ResultCache.h"

#include "Hash.h"

#include <cstring>

namespace Vrl {

ResultCache::~ResultCache()
{
    for (Entry& entry : mEntries)
        mMemory->release(entry.bytes);
}

void ResultCache::setCapacity(std::size_t bytes, const DataHook& hook)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCapacity = bytes;
    trim(hook);
}

void ResultCache::evict(Entry& entry, const DataHook& hook)
{
    if (!entry.bytes)
        return;
    if (hook && entry.storedId == 0) {
        entry.storedId = mMemory->nextDataId();
        hook(VORLANE_CACHE_STORE, entry.storedId, entry.bytes, entry.size);
    }
    mMemory->release(entry.bytes);
    entry.bytes = nullptr;
    mUsed -= entry.size;
}

void ResultCache::trim(const DataHook& hook)
{
    for (auto it = mEntries.rbegin(); mUsed > mCapacity && it != mEntries.rend(); ++it)
        evict(*it, hook);
    // Entries neither here nor with the host are gone for good.
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        if (!it->bytes && it->storedId == 0) {
            mIndex.erase(it->key);
            it = mEntries.erase(it);
        } else {
            ++it;
        }
    }
}

bool ResultCache::find(std::uint64_t key, void* target, std::size_t size, const DataHook& hook)
{
    std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mIndex.find(key);
    if (found == mIndex.end() || found->second->size != size)
        return false;
    Entry& entry = *found->second;
    if (!entry.bytes) {
        // Held by the host: fetch it back and check it is what was stored.
        if (!hook || size > mCapacity)
            return false;
        std::memset(target, 0, size);
        hook(VORLANE_CACHE_FETCH | VORLANE_CACHE_DROP, entry.storedId, target, size);
        entry.storedId = 0;
        if (hashBytes(target, size) != entry.checksum || !(entry.bytes = mMemory->allocate(size))) {
            const Entries::iterator gone = found->second;
            mIndex.erase(found);
            mEntries.erase(gone);
            return false;
        }
        std::memcpy(entry.bytes, target, size);
        mUsed += size;
    } else {
        std::memcpy(target, entry.bytes, size);
    }
    mEntries.splice(mEntries.begin(), mEntries, found->second);
    trim(hook);
    return true;
}

void ResultCache::insert(std::uint64_t key, const void* bytes, std::size_t size, const DataHook& hook)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (size > mCapacity || mIndex.count(key))
        return;
    void* copy = mMemory->allocate(size);
    if (!copy)
        return;
    std::memcpy(copy, bytes, size);
    mEntries.push_front({key, copy, size, 0, hashBytes(bytes, size)});
    mIndex[key] = mEntries.begin();
    mUsed += size;
    trim(hook);
}

void ResultCache::adopt(ResultCache& other)
{
    if (&other == this)
        return;
    std::scoped_lock lock(mMutex, other.mMutex);
    for (Entry& entry : other.mEntries) {
        if (mIndex.count(entry.key)) {
            mMemory->release(entry.bytes);
            if (entry.storedId)
                mMemory->orphanData({entry.storedId});
            continue;
        }
        mEntries.push_back(entry);
        mIndex[entry.key] = std::prev(mEntries.end());
        if (entry.bytes)
            mUsed += entry.size;
    }
    other.mEntries.clear();
    other.mIndex.clear();
    other.mUsed = 0;
    trim(nullptr);
}

std::vector<std::uint32_t> ResultCache::releaseStoredIds()
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::uint32_t> ids;
    for (Entry& entry : mEntries)
        if (entry.storedId) {
            ids.push_back(entry.storedId);
            entry.storedId = 0;
        }
    trim(nullptr);
    return ids;
}

} // namespace Vrl
