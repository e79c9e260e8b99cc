// Little-endian writing into a growing byte string.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace Vrl {

class ByteWriter
{
public:
    void u8(std::uint8_t v) { mBytes.push_back(static_cast<char>(v)); }
    void u16(std::uint16_t v)
    {
        u8(std::uint8_t(v));
        u8(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        // Least significant byte first: 0x11223344 is written as 44 33 22 11, the order
        // ByteReader::u32 expects.
        for (int shift = 0; shift < 32; shift += 8)
            u8(std::uint8_t(v >> shift));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f32(float v)
    {
        // Copies the bit pattern, so NaN payloads and negative zero round-trip exactly.
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void bytes(const void* data, std::size_t count) { mBytes.append(static_cast<const char*>(data), count); }
    void string(const std::string& s)
    {
        // Writes the 32-bit length prefix followed by the raw bytes, the form ByteReader::string
        // reads back.
        u32(static_cast<std::uint32_t>(s.size()));
        mBytes += s;
    }

    const std::string& data() const { return mBytes; }
    // Moves the buffer out, leaving the moved-from string; call it once, after the last write.
    std::string take() { return std::move(mBytes); }

private:
    std::string mBytes;
};

} // namespace Vrl
