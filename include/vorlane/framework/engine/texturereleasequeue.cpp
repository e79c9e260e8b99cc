/*
 * Holds released result textures under one mutex until the render worker flushes them to a
 * context. mPending mirrors whether entries wait, and close makes every later push a no-op.
 */
#include <vorlane/framework/engine/texturereleasequeue.h>

namespace Quendra {
namespace Details {

void TextureReleaseQueue::push(const VorlaneTexture& texture, std::uint64_t librarySerial)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (mClosed || librarySerial == NoLibrary)
        return;
    mEntries.push_back({texture, librarySerial});
    mPending.store(true, std::memory_order_release);
}

void TextureReleaseQueue::flush(std::uint64_t librarySerial, VorlaneContext* context, ReleaseFunction release)
{
    // The unlocked test may miss a record pushed just now. Its pending flag stays set, so the next
    // flush picks it up.
    if (!context || !isPending())
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    for (Entry& entry : mEntries) {
        if (entry.mLibrarySerial == librarySerial)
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
