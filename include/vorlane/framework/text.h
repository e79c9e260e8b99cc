#pragma once
// Text as the framework holds it: UTF-8. Packages may declare ISO-8859-1 (Latin-1),
// and files written before text became UTF-8 hold one byte per character; both are
// read by one rule here. Keeps no state; any thread.

#include <vorlane/framework/containers.h>

#include <cstdint>
#include <string_view>

namespace Quendra {

// The encoding a document declares for its text.
enum TextEncoding : std::int32_t {
    TextEncoding_Utf8 = 0,   // UTF-8, or nothing declared
    TextEncoding_Latin1 = 1, // ISO-8859-1
};

// Whether the bytes are well-formed UTF-8 (no overlong form, surrogate or value past U+10FFFF).
bool isUtf8(std::string_view bytes);

// The encoding that an XML declaration's encoding name stands for: ISO-8859-1 under
// its usual names, UTF-8 for any other.
TextEncoding textEncodingNamed(std::string_view name);

// Whether the bytes are already the UTF-8 of the text they hold in that encoding.
inline bool holdsUtf8(std::string_view bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding_Utf8)
        return isUtf8(bytes);
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) >= 0x80)
            return false;
    }
    return true;
}

// The text the bytes hold, as UTF-8: each byte is a Latin-1 character when the
// encoding says so, or when the bytes are not UTF-8.
template <typename String = string>
String utf8Text(std::string_view bytes, TextEncoding encoding = TextEncoding_Utf8)
{
    if (holdsUtf8(bytes, encoding))
        return String(bytes);
    String text;
    text.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            text += byte;
        } else {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

} // namespace Quendra
