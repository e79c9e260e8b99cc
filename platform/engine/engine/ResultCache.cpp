/*
 * Keeps computed bytes under a byte capacity in a list ordered most recently used first, with a
 * key-to-iterator map for lookup. Inserts and hits move an entry to the front, then trim evicts
 * from the back; with a host hook an evicted entry keeps its key and a stored id, and find fetches
 * it back and verifies its checksum before holding it again.
 */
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
    // An entry already held by the host is not stored twice; without a hook the bytes are simply
    // lost and trim then drops the entry.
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
    // From the least recently used end while over capacity; an entry neither here nor with the host is gone
    // for good. Nothing is visited once the cache fits, so a store or a hit costs the same however many
    // entries the cache holds.
    for (auto it = mEntries.end(); mUsed > mCapacity && it != mEntries.begin();) {
        --it;
        evict(*it, hook);
        // Example: capacity 100 and entries of 40, 50 and 30 bytes from front to back: the 30-byte
        // one goes, 90 is left and the loop stops; it stays listed only if the host took it.
        if (!it->bytes && it->storedId == 0)
            it = erase(it);
    }
}

ResultCache::Entries::iterator ResultCache::erase(Entries::iterator entry)
{
    mIndex.erase(entry->key);
    return mEntries.erase(entry);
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
        // Zeroed first so that a short write from the host leaves fixed content for the checksum
        // to reject.
        std::memset(target, 0, size);
        hook(VORLANE_CACHE_FETCH | VORLANE_CACHE_DROP, entry.storedId, target, size);
        // FETCH with DROP ends the host's copy, so the id is void whatever the checks below
        // decide.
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
    // splice keeps the iterator stored in mIndex valid; trim cannot evict this entry, since its
    // size is within the capacity.
    mEntries.splice(mEntries.begin(), mEntries, found->second);
    trim(hook);
    return true;
}

void ResultCache::insert(std::uint64_t key, const void* bytes, std::size_t size, const DataHook& hook)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // A duplicate key keeps the first copy.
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
        // The copy already here wins; the other's host copy is marked orphaned.
        if (mIndex.count(entry.key)) {
            mMemory->release(entry.bytes);
            if (entry.storedId)
                mMemory->orphanData({entry.storedId});
            continue;
        }
        // Appended behind this cache's own entries, so adopted ones are the first evicted.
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
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        if (it->storedId) {
            ids.push_back(it->storedId);
            it->storedId = 0;
        }
        it = it->bytes ? std::next(it) : erase(it); // neither here nor with the host any more
    }
    trim(nullptr);
    return ids;
}

} // namespace Vrl
