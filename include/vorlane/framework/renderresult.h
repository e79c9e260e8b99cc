#pragma once
// One computed output texture handed from the engine to the host.
//
// Contract: whoever holds it owns it (the plug-in after OutputInstance::takeResult).
// Destroying it hands the texture back to the engine library that made it, through
// its engine object's release queue, which the render worker empties before each
// pass; it may be destroyed on any thread. A result that outlives its renderer
// drops its texture instead (the engine object is gone). Non-copyable.

#include <vorlane/framework/memory.h>

#include <vorlane_engine.h>

#include <cstdint>
#include <memory>

namespace Quendra {

namespace Details {
class TextureReleaseQueue;
}

// Whether the texture's pixels lie in main memory, where the host can read them.
inline bool isPlatformMatch(const VorlaneTexture& texture)
{
    return texture.platform == 0;
}

class RenderResult
{
public:
    RenderResult(const VorlaneTexture& texture, std::uint64_t librarySerial,
                 std::shared_ptr<Details::TextureReleaseQueue> releaseQueue);
    RenderResult(const RenderResult&) = delete;
    RenderResult& operator=(const RenderResult&) = delete;
    ~RenderResult();

    const VorlaneTexture& getTexture() const { return mTexture; }
    // The record; the caller now hands the texture back itself.
    VorlaneTexture detachTexture();
    // The uid of the engine object that made the texture.
    std::uint32_t getEngineUid() const;

private:
    VorlaneTexture mTexture;
    bool mOwnsTexture = true;
    std::uint64_t mLibrarySerial;
    std::shared_ptr<Details::TextureReleaseQueue> mReleaseQueue;
};

} // namespace Quendra
