/*
 * Checks byte strings for well-formed UTF-8 and maps encoding names to the framework's text
 * encodings. isUtf8 rejects malformed and truncated sequences, overlong forms, surrogates and code
 * points above U+10FFFF. textEncodingNamed compares a name against a fixed list of Latin-1
 * aliases, ignoring ASCII case, and treats every other name, an empty one included, as UTF-8.
 */
#include <vorlane/framework/text.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Quendra {

bool isUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Runs of ASCII, most of a description, eight bytes at a time.
        std::uint64_t word;
        if (i + sizeof word <= bytes.size()) {
            std::memcpy(&word, bytes.data() + i, sizeof word);
            if ((word & 0x8080808080808080u) == 0) {
                i += sizeof word;
                continue;
            }
        }
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The lead byte's top bits give the sequence length: 110xxxxx is 2, 1110xxxx is 3 and
        // 11110xxx is 4; a stray continuation byte or 0xF8 and above gives 0 and fails.
        const std::size_t length = (lead >> 5) == 0x6    ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > bytes.size())
            return false;
        // Keeps only the lead's payload bits: the mask is 0x1F for length 2, 0x0F for 3 and 0x07
        // for 4.
        std::uint32_t code = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Catches overlong forms: C0 80 decodes to 0, which is below the two-byte minimum of 0x80,
        // so it fails.
        static const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

TextEncoding textEncodingNamed(std::string_view name)
{
    static constexpr std::string_view latin1Names[] = {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1",
                                                       "latin-1",    "l1",        "iso-ir-100", "cp819"};
    for (const std::string_view known : latin1Names) {
        if (known.size() != name.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; same && i < name.size(); ++i) {
            const char c =
                name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
            same = c == known[i];
        }
        if (same)
            return TextEncoding_Latin1;
    }
    return TextEncoding_Utf8;
}

} // namespace Quendra
