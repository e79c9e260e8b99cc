// Bounded little-endian reading of untrusted bytes.
//
// Every read checks the bytes left first; after the first failure the reader is
// spent and every later read fails too, so a parser can read a whole record and
// test ok() once. Never reads outside [bytes, bytes + count).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace Vrl {

class ByteReader
{
public:
    ByteReader(const void* bytes, std::size_t count)
        : mBytes(static_cast<const std::uint8_t*>(bytes)), mLeft(count)
    {
    }

    bool ok() const { return mOk; }
    std::size_t left() const { return mOk ? mLeft : 0; }
    const std::uint8_t* position() const { return mBytes; }

    std::uint8_t u8()
    {
        std::uint8_t v = 0;
        if (take(1))
            v = mBytes[-1];
        return v;
    }
    std::uint16_t u16()
    {
        std::uint16_t v = 0;
        if (take(2))
            v = std::uint16_t(mBytes[-2] | mBytes[-1] << 8);
        return v;
    }
    std::uint32_t u32()
    {
        std::uint32_t v = 0;
        if (take(4)) {
            const std::uint8_t* p = mBytes - 4;
            v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                std::uint32_t(p[3]) << 24;
        }
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32()
    {
        std::uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    // A span of count bytes; null (and the reader spent) when fewer are left.
    const std::uint8_t* bytes(std::size_t count) { return take(count) ? mBytes - count : nullptr; }
    // A string stored as a 32-bit length and its bytes, at most maxLength long.
    std::string string(std::size_t maxLength)
    {
        std::uint32_t length = u32();
        if (length > maxLength)
            return fail(), std::string();
        const std::uint8_t* p = bytes(length);
        return p ? std::string(reinterpret_cast<const char*>(p), length) : std::string();
    }
    // A count of records of at least minRecordSize bytes each: fails when the bytes
    // left cannot hold that many, so no caller reserves memory for a lying count.
    std::uint32_t count(std::size_t minRecordSize, std::uint32_t limit)
    {
        std::uint32_t n = u32();
        if (n > limit || (minRecordSize > 0 && n > left() / minRecordSize))
            return fail(), 0;
        return n;
    }
    void fail() { mOk = false; }

private:
    bool take(std::size_t count)
    {
        if (!mOk || count > mLeft)
            return mOk = false;
        mBytes += count;
        mLeft -= count;
        return true;
    }

    const std::uint8_t* mBytes;
    std::size_t mLeft;
    bool mOk = true;
};

} // namespace Vrl
