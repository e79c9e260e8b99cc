#pragma once
// The value of an image input: pixels in one of the engine's formats, shared by the
// input value that holds it, the render states that captured it and the engine.
//
// Contract: created only through its factories, held by shared pointers. The token's
// mutex is the only lock: engine threads hold it (through the engine's input-image
// lock callbacks) while they read the pixels, and the host must hold it, through a
// ScopedAccess, while it changes them. Replacing an input's image needs no lock.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/memory.h>

#include <vorlane_engine.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Quendra {

namespace Details {
class InputImageToken;
}

class InputImage
{
public:
    using SPtr = std::shared_ptr<InputImage>;

    // Largest level a texture may have; the engine's record addresses no more.
    static constexpr std::uint64_t MaxLevelSize = std::uint64_t(1) << 31;

    // An image holding a copy of the texture's top level (the record's first 16
    // bytes are used). bufferSize is the byte size of the texture's buffer; for a
    // format without a size rule it is also the size of the level. With a null
    // buffer the image gets fresh zeroed storage. Empty when the size is 0 or
    // reaches MaxLevelSize, or when the buffer holds fewer bytes than the level.
    static SPtr createFromTexture(const VorlaneTexture& texture, std::size_t bufferSize);
    // An image around a copy of the record that points at the caller's pixels, which
    // must outlive it.
    static SPtr wrapTexture(const VorlaneInputImage& record);

    InputImage(const InputImage&) = delete;
    InputImage& operator=(const InputImage&) = delete;
    ~InputImage();

    // Whether the pixels may have changed since last asked; set at creation and by
    // every ScopedAccess.
    bool takeUpdated() { return mUpdated.exchange(false); }
    Details::InputImageToken* getToken() const { return mToken.get(); }

    // Holds the image and its token's lock: the way to change the pixels while the
    // engine may read them.
    class ScopedAccess
    {
    public:
        explicit ScopedAccess(SPtr image);
        ScopedAccess(const ScopedAccess&) = delete;
        ScopedAccess& operator=(const ScopedAccess&) = delete;
        ~ScopedAccess();

        VorlaneInputImage& getTexture() const;
        Details::InputImageToken* getToken() const { return mImage->mToken.get(); }
        // The owned storage's size; 0 for a wrapped record.
        std::size_t getBufferSize() const;

    private:
        SPtr mImage;
    };

protected:
    explicit InputImage(unique_aligned_ptr<Details::InputImageToken> token);

private:
    std::atomic<bool> mUpdated{true};
    unique_aligned_ptr<Details::InputImageToken> mToken;
};

} // namespace Quendra
