/*
 * Converts between UTF-8 bytes and 16-bit host text by hand, one character at a time. DecodeUtf8
 * reads a lead byte and its continuation bytes, rejects anything outside valid UTF-8 and puts one
 * U+FFFD in place of each bad byte. EncodeUtf8 joins surrogate pairs and writes one to four bytes
 * per character. DecodeUtf8OrLatin1 passes the bytes through the framework's utf8Text before
 * decoding them.
 */
#include "module/VorlaneText.h"

#include <vorlane/framework/text.h>

#include <cstdint>

std::wstring DecodeUtf8(std::string_view bytes)
{
    std::wstring text;
    // Reserves one unit per byte, which is an upper bound, since no character takes more units
    // than bytes.
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // The length comes from the lead byte's high bits. For E2 82 AC, 0xE2 >> 4 is 0xE, so the
        // sequence has three bytes, and the loop below builds 0x2, then 0x82, then 0x20AC.
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        std::uint32_t code = length == 1   ? lead
                             : length == 2 ? lead & 0x1F
                             : length == 3 ? lead & 0x0F
                                           : lead & 0x07;
        bool valid = length > 0 && i + length <= bytes.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static const std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        // A bad sequence costs one byte and one U+FFFD, and decoding resumes at the next byte, so
        // a valid character after a broken lead still decodes.
        if (!valid) {
            text += L'\xFFFD';
            ++i;
            continue;
        }
        // Split into a surrogate pair: U+1F600 minus 0x10000 is 0xF600, which gives 0xD83D and
        // 0xDE00.
        if (code > 0xFFFF) {
            code -= 0x10000;
            text += static_cast<wchar_t>(0xD800 + (code >> 10));
            text += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
        } else {
            text += static_cast<wchar_t>(code);
        }
        i += length;
    }
    return text;
}

std::string EncodeUtf8(std::wstring_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto code = static_cast<std::uint32_t>(text[i]) & 0x1FFFFF;
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size()) {
            const auto low = static_cast<std::uint32_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // A lone surrogate, with no partner next to it, becomes U+FFFD (the bytes EF BF BD).
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        if (code < 0x80) {
            bytes += static_cast<char>(code);
        } else if (code < 0x800) {
            bytes += static_cast<char>(0xC0 | (code >> 6));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            bytes += static_cast<char>(0xE0 | (code >> 12));
            bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (code >> 18));
            bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return bytes;
}

std::wstring DecodeUtf8OrLatin1(std::string_view bytes)
{
    return DecodeUtf8(Quendra::utf8Text<std::string>(bytes));
}
