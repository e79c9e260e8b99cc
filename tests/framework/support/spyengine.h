#pragma once
// A test engine library bound by name: it records every call of the 26 engine
// functions and forwards it to a real engine library, and can refuse to hand out
// outputs. Variants built from the same source lack a function or report an old
// version.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace QuendraTest {

struct SpyCall
{
    std::string mName; // without the "vorlane" prefix
    std::uintptr_t mArgs[3];
};

struct SpyLog
{
    std::mutex mMutex;
    std::vector<SpyCall> mCalls;
    // While set, vorlaneHandleGetOutputs hands nothing out and answers 3 (nothing waits).
    std::atomic<bool> mRefuseOutputs{false};
    // While set, vorlaneHandleInit is given the linked data with its first byte changed, which the engine
    // refuses as malformed.
    std::atomic<bool> mDamageLinkedData{false};

    std::vector<SpyCall> take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::move(mCalls);
    }
};

// Exported by the spy library as "vorlaneSpyLog".
using SpyLogAccessor = SpyLog* (*)();

} // namespace QuendraTest
