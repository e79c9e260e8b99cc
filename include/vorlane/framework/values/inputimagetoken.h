#pragma once
// The token behind an input image: the engine's image record and the mutex that
// guards the pixels (see <vorlane/framework/inputimage.h>).

#include <vorlane/framework/containers.h>

#include <vorlane_engine.h>

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace Quendra {

namespace Details {
class InputImageTokenBlend;

// The engine's 56-byte image record, followed by the token's own address so that
// the lock callbacks, which get the record back, find the token.
class InputImageToken
{
public:
    explicit InputImageToken(const VorlaneInputImage& record);
    InputImageToken(const InputImageToken&) = delete;
    InputImageToken& operator=(const InputImageToken&) = delete;
    virtual ~InputImageToken() = default;
    virtual InputImageTokenBlend* asBlend() { return nullptr; }

    VorlaneInputImage& getRecord() { return mRecord.mImage; }
    const VorlaneInputImage& getRecord() const { return mRecord.mImage; }
    // The token whose record this is; record must come from getRecord.
    static InputImageToken* fromRecord(const VorlaneInputImage* record);

    void lock() { mMutex.lock(); }
    void unlock() { mMutex.unlock(); }

private:
    struct Record
    {
        VorlaneInputImage mImage;
        InputImageToken* mOwner;
    };
    static_assert(offsetof(Record, mOwner) == 56, "the owner must follow the engine's record");

    Record mRecord;
    std::mutex mMutex;
};

// A token that owns its pixels: the record points at the first 16-byte aligned
// address of the storage.
class InputImageTokenBlend : public InputImageToken
{
public:
    // Storage for size bytes, copied from pixels when it is not null.
    InputImageTokenBlend(const VorlaneInputImage& record, const void* pixels, std::size_t size);
    InputImageTokenBlend* asBlend() override { return this; }
    std::size_t getBufferSize() const { return mSize; }

private:
    vector<std::uint8_t> mStorage;
    std::size_t mSize;
};
} // namespace Details

} // namespace Quendra
