/*
 * Converts byte strings to and from wide strings one unit at a time, without decoding any
 * encoding. Widen sign-extends each byte to 16 bits. Narrow keeps the low byte of each unit, after
 * first splitting any code point above 0xFFFF into a surrogate pair.
 */
#include <hostsdk/HostText.h>

#include <cstdint>

namespace HostText {
std::wstring Widen(std::string_view bytes)
{
    std::wstring text;
    text.reserve(bytes.size());
    // Byte 0xE9 goes to int8 -23, stays -23 as int16, and becomes 0xFFE9; bytes below 0x80 are
    // unchanged.
    for (char byte : bytes)
        text += static_cast<wchar_t>(
            static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<std::int8_t>(byte))));
    return text;
}

std::string Narrow(std::wstring_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (wchar_t c : text) {
        auto unit = static_cast<std::uint32_t>(c);
        // For U+1F600, unit becomes 0xF600, the high surrogate 0xD83D gives byte 0x3D, and the low
        // surrogate 0xDE00 gives byte 0x00.
        if (unit > 0xFFFF && unit <= 0x10FFFF) {
            unit -= 0x10000;
            bytes += static_cast<char>((0xD800 + (unit >> 10)) & 0xFF);
            bytes += static_cast<char>((0xDC00 + (unit & 0x3FF)) & 0xFF);
        } else {
            bytes += static_cast<char>(unit & 0xFF);
        }
    }
    return bytes;
}
} // namespace HostText
