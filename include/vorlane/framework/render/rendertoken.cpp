#include <vorlane/framework/render/rendertoken.h>

namespace Quendra {
namespace Details {

RenderToken::~RenderToken()
{
    AlignedDelete()(mResult.exchange(nullptr, std::memory_order_acquire));
}

void RenderToken::fill(unique_aligned_ptr<RenderResult> result)
{
    RenderResult* previous = mResult.exchange(result.release(), std::memory_order_acq_rel);
    // Published after the result: a reader that sees the mark also sees the result.
    mFilled.store(true, std::memory_order_release);
    AlignedDelete()(previous);
}

unique_aligned_ptr<RenderResult> RenderToken::take()
{
    if (mProducers == 0 || !mResult.load(std::memory_order_acquire))
        return nullptr;
    return unique_aligned_ptr<RenderResult>(mResult.exchange(nullptr, std::memory_order_acq_rel));
}

bool RenderToken::isSpent()
{
    // The mark before the result: a result filled between the two reads is seen,
    // never taken for a collected one.
    const bool collected = isFilled() && !mResult.load(std::memory_order_acquire);
    const bool spent = collected || mAppearances > 1 || mProducers == 0;
    if (spent && mAppearances > 0)
        --mAppearances;
    return spent;
}

void RenderToken::requeue()
{
    ++mAppearances;
    ++mProducers;
}

void RenderToken::dropProducer()
{
    if (mProducers > 0)
        --mProducers;
}

bool RenderToken::dropIfFromEngine(std::uint32_t engineUid)
{
    RenderResult* held = mResult.load(std::memory_order_acquire);
    while (held && held->getEngineUid() == engineUid) {
        if (mResult.compare_exchange_weak(held, nullptr, std::memory_order_acq_rel,
                                          std::memory_order_acquire)) {
            AlignedDelete()(held);
            return true;
        }
    }
    return false;
}

} // namespace Details
} // namespace Quendra
