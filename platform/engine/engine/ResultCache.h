// Computed textures kept by a handle, so that an output computed again with the
// same values is copied instead of recomputed, also across links (the cache moves
// to the next handle).
//
// Keys identify the pixels (generator, parameter values, size, format). Memory
// stays within a capacity (a share of the memory budget); the least recently used
// entries go first. When the host stores engine data (callback 11), an evicted
// entry is handed to the host and fetched back, checked by its checksum, on a
// later miss. Threads: any; one mutex guards the entries. Callbacks are made only
// through the DataHook given by the caller, who runs inside the engine's start call.
#pragma once

#include "ContextCore.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Vrl {

class ResultCache
{
public:
    // Stores (flags 1), fetches (2) and drops (4) engine data by id; null outside
    // the engine's start call or when the host keeps no engine data.
    using DataHook =
        std::function<void(unsigned int flags, std::uint32_t id, void* buffer, std::size_t size)>;

    explicit ResultCache(std::shared_ptr<ContextCore> memory) : mMemory(std::move(memory)) {}
    ResultCache(const ResultCache&) = delete;
    ResultCache& operator=(const ResultCache&) = delete;
    ~ResultCache();

    void setCapacity(std::size_t bytes, const DataHook& hook);
    // Copies the cached bytes into target (size bytes); false on a miss.
    bool find(std::uint64_t key, void* target, std::size_t size, const DataHook& hook);
    void insert(std::uint64_t key, const void* bytes, std::size_t size, const DataHook& hook);
    // Takes every entry of other (same context), within this cache's capacity.
    void adopt(ResultCache& other);
    // Ids of the entries the host holds for this cache; they are forgotten here.
    std::vector<std::uint32_t> releaseStoredIds();

private:
    struct Entry
    {
        std::uint64_t key;
        void* bytes; // null when the host holds it
        std::size_t size;
        std::uint32_t storedId; // 0 when the host does not hold it
        std::uint64_t checksum;
    };
    using Entries = std::list<Entry>; // most recently used first

    void trim(const DataHook& hook); // mutex held
    void evict(Entry& entry, const DataHook& hook);
    // Drops the entry and its index; the next entry.
    Entries::iterator erase(Entries::iterator entry);

    std::shared_ptr<ContextCore> mMemory;
    std::mutex mMutex;
    std::size_t mCapacity = 0, mUsed = 0;
    Entries mEntries;
    std::unordered_map<std::uint64_t, Entries::iterator> mIndex;
};

} // namespace Vrl
