/*
 * Makes input images from engine records. createFromTexture copies the caller's pixels into a
 * token that owns 16-byte aligned storage, and wrapTexture keeps the record alone. ScopedAccess
 * holds the token's mutex for its lifetime and marks the image updated.
 */
#include <vorlane/framework/inputimage.h>

#include <vorlane/framework/pixelformat.h>
#include <vorlane/framework/values/inputimagetoken.h>

#include <cstring>

namespace Quendra {

namespace Details {

InputImageToken::InputImageToken(const VorlaneInputImage& record) : mRecord{record, this} {}

InputImageToken* InputImageToken::fromRecord(const VorlaneInputImage* record)
{
    // The record is the first member of a standard-layout Record.
    return reinterpret_cast<const Record*>(record)->mOwner;
}

InputImageTokenBlend::InputImageTokenBlend(const VorlaneInputImage& record, const void* pixels,
                                           std::size_t size)
    : InputImageToken(record), mStorage(size + 15), mSize(size)
{
    const auto address = reinterpret_cast<std::uintptr_t>(mStorage.data());
    // The skip is (16 - address % 16) % 16: an address ending in 9 moves forward 7 bytes, and an
    // aligned one moves 0.
    auto* aligned = mStorage.data() + ((16 - address % 16) % 16);
    // With null pixels the storage stays zero-filled, since the vector value-initializes its
    // bytes.
    if (pixels)
        std::memcpy(aligned, pixels, size);
    getRecord().buffer = aligned;
}

} // namespace Details

InputImage::InputImage(unique_aligned_ptr<Details::InputImageToken> token) : mToken(std::move(token)) {}

InputImage::~InputImage() = default;

InputImage::SPtr InputImage::createFromTexture(const VorlaneTexture& texture, std::size_t bufferSize)
{
    VorlaneInputImage record{};
    // The texture record's first 16 bytes are copied as they are; the fields below are then set by
    // name.
    std::memcpy(&record, &texture, 16);
    record.width = texture.width;
    record.height = texture.height;
    record.format2 = texture.format;
    // Only the top level is stored: a record that kept the caller's mipmap count would
    // send an engine reading the advertised levels past the storage.
    record.mipmaps = record.mipmaps2 = 1;

    // When the computed size is zero, the caller's buffer size is used instead.
    std::uint64_t size = getPixelDataSize(texture.width, texture.height, texture.format);
    if (size == 0)
        size = bufferSize;
    // Never keep a pointer to the caller's pixels, and never read past them.
    if (size == 0 || size >= MaxLevelSize || (texture.buffer && bufferSize < size))
        return nullptr;

    auto token =
        make_unique_aligned<Details::InputImageTokenBlend>(record, texture.buffer, std::size_t(size));
    // A failed allocation gives null rather than throwing.
    if (!token)
        return nullptr;
    return make_shared_aligned<make_constructible<InputImage>>(std::move(token));
}

InputImage::SPtr InputImage::wrapTexture(const VorlaneInputImage& record)
{
    auto token = make_unique_aligned<Details::InputImageToken>(record);
    if (!token)
        return nullptr;
    return make_shared_aligned<make_constructible<InputImage>>(std::move(token));
}

InputImage::ScopedAccess::ScopedAccess(SPtr image) : mImage(std::move(image))
{
    mImage->mToken->lock();
    mImage->mUpdated = true;
}

InputImage::ScopedAccess::~ScopedAccess()
{
    mImage->mToken->unlock();
}

VorlaneInputImage& InputImage::ScopedAccess::getTexture() const
{
    return mImage->mToken->getRecord();
}

std::size_t InputImage::ScopedAccess::getBufferSize() const
{
    const Details::InputImageTokenBlend* blend = mImage->mToken->asBlend();
    return blend ? blend->getBufferSize() : 0;
}

} // namespace Quendra
