/*
 * Queues result textures under a mutex until flush hands them back. The atomic pending flag tracks
 * whether entries wait, so flush can return without locking when it is false. After close, pushes
 * are dropped and the flag stays clear.
 */
#include <vorlane/framework/texturereleasequeue.h>

namespace Quendra {
namespace Details {

void TextureReleaseQueue::push(const VorlaneTexture& texture, std::uint64_t contextSerial)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mClosed || contextSerial == NoContext)
        return;
    mEntries.push_back({texture, contextSerial});
    mPending.store(true, std::memory_order_release);
}

void TextureReleaseQueue::flush(std::uint64_t contextSerial, VorlaneContext* context, ReleaseFunction release)
{
    if (!isPending())
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    for (Entry& entry : mEntries) {
        // Records with any other serial are dropped rather than released, and with no context or
        // no release function every record is dropped.
        if (entry.mContextSerial == contextSerial && context && release)
            release(context, &entry.mTexture);
    }
    mEntries.clear();
    mPending.store(false, std::memory_order_release);
}

void TextureReleaseQueue::close()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mClosed = true;
    mEntries.clear();
    mPending.store(false, std::memory_order_release);
}

} // namespace Details
} // namespace Quendra
