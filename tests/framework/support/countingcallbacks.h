#pragma once
// Global callbacks that count live framework allocations and can be told to fail,
// installed for the lifetime of the object.

#include <vorlane/framework/globalcallbacks.h>

#include <atomic>

namespace QuendraTest {

class CountingCallbacks : public Quendra::GlobalCallbacks
{
public:
    CountingCallbacks() { setInstance(this); }
    ~CountingCallbacks() override { setInstance(nullptr); }

    void* allocateMemory(std::size_t bytes, std::size_t alignment) override
    {
        if (mFailAllocations)
            return nullptr;
        void* pointer = GlobalCallbacks::allocateMemory(bytes, alignment);
        if (pointer)
            ++mLive;
        return pointer;
    }
    void freeMemory(void* pointer) override
    {
        if (pointer)
            --mLive;
        GlobalCallbacks::freeMemory(pointer);
    }

    long live() const { return mLive; }
    void failAllocations(bool fail) { mFailAllocations = fail; }

private:
    std::atomic<long> mLive{0};
    std::atomic<bool> mFailAllocations{false};
};

} // namespace QuendraTest
