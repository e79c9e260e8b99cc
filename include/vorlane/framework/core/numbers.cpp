#include <vorlane/framework/core/numbers.h>

#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace Quendra {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips white space and an optional sign; true when the sign was a minus.
bool skipToMagnitude(const char*& position, const char* end)
{
    while (position != end && isSpace(*position))
        ++position;
    bool negative = false;
    if (position != end && (*position == '+' || *position == '-')) {
        negative = *position == '-';
        ++position;
    }
    return negative;
}

// The end of the characters stream extraction takes for a float: digits with at
// most one decimal point, then, after at least one digit, an exponent letter with an
// optional sign and digits. Extraction converts that span as a whole, so "1e" and "."
// fail where a number stops before them.
const char* floatSpanEnd(const char* position, const char* end)
{
    bool digits = false;
    bool point = false;
    for (; position != end; ++position) {
        if (isDigit(*position))
            digits = true;
        else if (*position == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits && position != end && (*position == 'e' || *position == 'E')) {
        ++position;
        if (position != end && (*position == '+' || *position == '-'))
            ++position;
        while (position != end && isDigit(*position))
            ++position;
    }
    return position;
}

bool readMagnitude(const char* position, const char* end, std::uint32_t& magnitude)
{
    if (position == end || !isDigit(*position))
        return false;
    return std::from_chars(position, end, magnitude).ec == std::errc();
}

} // namespace

namespace Details {

bool readNumber(const char* begin, const char* end, unsigned& value)
{
    const bool negative = skipToMagnitude(begin, end);
    std::uint32_t magnitude = 0;
    if (!readMagnitude(begin, end, magnitude)) {
        // Digits too many for 32 bits: extraction stores the largest value, whatever
        // the sign.
        if (begin != end && isDigit(*begin))
            value = std::numeric_limits<unsigned>::max();
        return false;
    }
    value = negative ? 0u - magnitude : magnitude;
    return true;
}

bool readNumber(const char* begin, const char* end, int& value)
{
    const bool negative = skipToMagnitude(begin, end);
    std::uint32_t magnitude = 0;
    const bool read = readMagnitude(begin, end, magnitude);
    const std::uint32_t limit = std::uint32_t(std::numeric_limits<int>::max()) + (negative ? 1u : 0u);
    if (!read || magnitude > limit) {
        // Too large for int: extraction stores the limit on the number's side.
        if (begin != end && isDigit(*begin))
            value = negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        return false;
    }
    value = negative ? int(0u - magnitude) : int(magnitude);
    return true;
}

bool readNumber(const char* begin, const char* end, float& value)
{
    const bool negative = skipToMagnitude(begin, end);
    // The span holds neither "inf" nor "nan", which extraction does not know.
    const char* spanEnd = floatSpanEnd(begin, end);
    float magnitude = 0.0f;
    const auto result = std::from_chars(begin, spanEnd, magnitude, std::chars_format::general);
    if (begin == spanEnd || result.ptr != spanEnd)
        return false;
    if (result.ec == std::errc::result_out_of_range) {
        // Out of float's range, extraction itself decides: a number too large reads as
        // the largest float and fails, one too small reads as zero and succeeds.
        std::istringstream stream(std::string(begin, spanEnd));
        stream.imbue(std::locale::classic());
        stream >> magnitude;
        value = negative ? -magnitude : magnitude;
        return !stream.fail();
    }
    if (result.ec != std::errc())
        return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

bool readQueriedInt(const char* text, int& value)
{
    if (!text)
        return false;
    const char* end = text + std::strlen(text);
    const bool negative = skipToMagnitude(text, end);
    if (text == end || !isDigit(*text))
        return false;
    // Past long's range the magnitude stays one above its largest value.
    constexpr std::uint64_t beyond = std::uint64_t(std::numeric_limits<long>::max()) + 1;
    std::uint64_t magnitude = 0;
    for (; text != end && isDigit(*text); ++text)
        magnitude =
            magnitude > beyond / 10 ? beyond : std::min(magnitude * 10 + std::uint64_t(*text - '0'), beyond);
    const std::uint64_t saturated = std::min(magnitude, negative ? beyond : beyond - 1);
    value = int(std::uint32_t(negative ? 0 - saturated : saturated));
    return true;
}

} // namespace Details

std::uint32_t parseUInt(const char* text)
{
    unsigned value = 0;
    if (text)
        Details::readNumber(text, text + std::strlen(text), value);
    return value;
}

std::uint32_t readUIntAttribute(std::uint32_t& out, const TiXmlElement& element, const char* name)
{
    out = parseUInt(element.Attribute(name));
    return out;
}

string formatNumber(int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return string(buffer, result.ptr);
}

string formatNumber(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return string(buffer, result.ptr);
}

} // namespace Quendra
