#pragma once
// The holder of one output's result for one render: shared by the output
// instance's queue of pending results and the render entry that asked for it.
//
// Threads: the engine fills it on an engine thread; everything else runs on the
// caller thread (the host's main thread), which is also the only thread that
// touches the appearance and producer counts. The result pointer and the filled
// mark are exchanged atomically, so a result crosses from the engine to the caller
// without a lock. Destroying the token destroys a result nobody took.

#include <vorlane/framework/memory.h>
#include <vorlane/framework/renderresult.h>

#include <atomic>
#include <cstdint>

namespace Quendra {
namespace Details {

class RenderToken
{
public:
    RenderToken() = default;
    RenderToken(const RenderToken&) = delete;
    RenderToken& operator=(const RenderToken&) = delete;
    ~RenderToken();

    // Engine thread. A result still held is replaced and released.
    void fill(unique_aligned_ptr<RenderResult> result);
    bool isFilled() const { return mFilled.load(std::memory_order_acquire); }

    // Caller thread. The held result, when a job may still produce it; else null.
    unique_aligned_ptr<RenderResult> take();
    // Whether the output's queue may drop this appearance of the token: its result
    // was collected, it stands again later in the queue, or nothing will fill it.
    // A true answer uses up one appearance.
    bool isSpent();
    // The token stands once more in its queue and one more job may fill it.
    void requeue();
    // One job that could fill it was cancelled.
    void dropProducer();
    // Filled while a job could still use it, that is before its job was cancelled:
    // its result is or was takeable.
    bool isDelivered() const { return isFilled() && mProducers > 0; }
    // Releases a held result made by that engine object; true when one was.
    bool dropIfFromEngine(std::uint32_t engineUid);

private:
    std::atomic<RenderResult*> mResult{nullptr};
    std::atomic<bool> mFilled{false};
    std::uint64_t mAppearances = 1;
    std::uint64_t mProducers = 1;
};

} // namespace Details
} // namespace Quendra
