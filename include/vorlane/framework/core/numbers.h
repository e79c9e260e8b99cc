#pragma once
// Number texts shared by descriptions, values and presets. Parsing and printing are
// independent of the process locale.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/mathvector.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

class TiXmlElement;

namespace Quendra {

// An unsigned decimal as standard extraction reads it; 0 for a null text or one
// that holds no number.
std::uint32_t parseUInt(const char* text);

// parseUInt of the attribute's text, also stored in out.
std::uint32_t readUIntAttribute(std::uint32_t& out, const TiXmlElement& element, const char* name);

namespace Details {
// An int as TinyXML's integer attribute query reads one (sscanf's "%d"): white space,
// a sign and decimal digits, read as a long that saturates and then cut to 32 bits.
// False, value untouched, for a null text or one where no digit follows.
bool readQueriedInt(const char* text, int& value);

template <typename T> struct IsVector : std::false_type
{
};
template <typename T, std::size_t N> struct IsVector<Math::Vector<T, N>> : std::true_type
{
};
} // namespace Details

// A value of T (int, float or a vector of either) from text; what cannot be read
// stays zero, as does everything for a null text.
template <typename T> T parseNumber(const char* text)
{
    T value{};
    if (!text)
        return value;
    const char* end = text + std::strlen(text);
    if constexpr (Details::IsVector<T>::value)
        Details::readVector(text, end, value);
    else
        Details::readNumber(text, end, value);
    return value;
}

// The value as text: integers in decimal, floats like printf's "%g" (six significant
// digits), vectors as their components joined by ",".
string formatNumber(int value);
string formatNumber(float value);
template <typename T, std::size_t N> string formatNumber(const Math::Vector<T, N>& value)
{
    string text;
    for (std::size_t i = 0; i < N; ++i) {
        if (i)
            text += ',';
        text += formatNumber(value[i]);
    }
    return text;
}

} // namespace Quendra
