/*
 * Sends every aligned allocation and free through whichever GlobalCallbacks instance is current,
 * so one hook sees all framework memory.
 */
#include <vorlane/framework/memory.h>

#include <vorlane/framework/globalcallbacks.h>

#include <cassert>

namespace Quendra {

void* aligned_malloc(std::size_t bytes, std::size_t alignment)
{
    return GlobalCallbacks::getInstance()->allocateMemory(bytes, alignment);
}

void aligned_free(void* pointer)
{
    GlobalCallbacks::getInstance()->freeMemory(pointer);
}

// Smallest power of two, starting from the pointer size, that reaches alignment: with 8-byte
// pointers, 24 gives 32 and 0 gives 8.
std::size_t normalizeAlignment(std::size_t alignment)
{
    std::size_t result = sizeof(void*);
    while (result < alignment && result <= std::numeric_limits<std::size_t>::max() / 2)
        result *= 2;
    return result;
}

void placement_delete(void* storage)
{
    assert(false);
    aligned_free(storage);
}

} // namespace Quendra
