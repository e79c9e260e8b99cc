/*
 * Owns one computed texture until detachTexture hands it to the caller; a result destroyed while
 * still owning it queues the texture, with its library serial, on the engine's release queue.
 */
#include <vorlane/framework/renderresult.h>

#include <vorlane/framework/engine/texturereleasequeue.h>

namespace Quendra {

RenderResult::RenderResult(const VorlaneTexture& texture, std::uint64_t librarySerial,
                           std::shared_ptr<Details::TextureReleaseQueue> releaseQueue)
    : mTexture(texture), mLibrarySerial(librarySerial), mReleaseQueue(std::move(releaseQueue))
{
}

RenderResult::~RenderResult()
{
    if (!mOwnsTexture || !mReleaseQueue)
        return;
    try {
        // A throwing push must not escape the destructor.
        mReleaseQueue->push(mTexture, mLibrarySerial);
    } catch (...) {
        // No room to queue it: the texture goes with its context instead.
    }
}

VorlaneTexture RenderResult::detachTexture()
{
    mOwnsTexture = false;
    return mTexture;
}

std::uint32_t RenderResult::getEngineUid() const
{
    return mReleaseQueue ? mReleaseQueue->getEngineUid() : 0;
}

} // namespace Quendra
