#include <vorlane/framework/globalcallbacks.h>

#include <atomic>
#include <cstdlib>

namespace Quendra {

namespace {
// Both are constant-initialised, so the hooks work before any static initialiser
// has run. The default object has no state, so it stays usable through the
// destruction of other statics at exit.
GlobalCallbacks gDefaultCallbacks;
std::atomic<GlobalCallbacks*> gCurrentCallbacks{&gDefaultCallbacks};
} // namespace

std::uint32_t GlobalCallbacks::getEnabledHooks()
{
    return 0;
}

void GlobalCallbacks::storeEngineData(std::uint64_t, const void*, std::size_t) {}

void GlobalCallbacks::fetchEngineData(std::uint64_t, void*, std::size_t) {}

void GlobalCallbacks::dropEngineData(std::uint64_t) {}

void* GlobalCallbacks::allocateMemory(std::size_t bytes, std::size_t alignment)
{
    // A zero-byte request still gets a unique pointer, so that null means failure.
    void* pointer = nullptr;
    if (posix_memalign(&pointer, normalizeAlignment(alignment), bytes ? bytes : 1) != 0)
        return nullptr;
    return pointer;
}

void GlobalCallbacks::freeMemory(void* pointer)
{
    std::free(pointer);
}

void GlobalCallbacks::loadInputImage(InputInstanceImage*, const string&) {}

string GlobalCallbacks::getInputImageFilePath(const InputImage*)
{
    return string();
}

GlobalCallbacks* GlobalCallbacks::getInstance()
{
    return gCurrentCallbacks.load(std::memory_order_acquire);
}

void GlobalCallbacks::setInstance(GlobalCallbacks* callbacks)
{
    gCurrentCallbacks.store(callbacks ? callbacks : &gDefaultCallbacks, std::memory_order_release);
}

} // namespace Quendra
