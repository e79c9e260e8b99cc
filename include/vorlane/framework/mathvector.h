#pragma once
// Small component vectors of int or float: the values of vector inputs. Components
// are stored contiguously, 4 bytes each, with no other data, so a value's raw bytes
// are what the engine receives.
//
// Text form: the components joined by "," without blanks. Float equality follows the
// engine's comparisons: components are equal when neither is less than the other,
// so a NaN component never makes two vectors differ.

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

namespace Quendra {
namespace Math {

template <typename T, std::size_t N> struct Vector
{
    static constexpr std::size_t Size = N;
    using value_type = T;

    T mComponents[N] = {};

    T& operator[](std::size_t index) { return mComponents[index]; }
    const T& operator[](std::size_t index) const { return mComponents[index]; }

    friend bool operator==(const Vector& left, const Vector& right)
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (left[i] < right[i] || right[i] < left[i])
                return false;
        }
        return true;
    }
    friend bool operator!=(const Vector& left, const Vector& right) { return !(left == right); }
};

template <typename T> using Vector2 = Vector<T, 2>;
template <typename T> using Vector3 = Vector<T, 3>;
template <typename T> using Vector4 = Vector<T, 4>;

// Applies X to each of the eight value types of numerical inputs, for the explicit
// instantiations of the templates over them. Kept out of clang-format, which lays
// this list out differently on every run.
// clang-format off
#define QUENDRA_FOR_EACH_NUMERICAL_TYPE(X)                                                                   \
    X(int) X(float)                                                                                          \
    X(::Quendra::Math::Vector2<int>) X(::Quendra::Math::Vector2<float>)                                      \
    X(::Quendra::Math::Vector3<int>) X(::Quendra::Math::Vector3<float>)                                      \
    X(::Quendra::Math::Vector4<int>) X(::Quendra::Math::Vector4<float>)
// clang-format on

// Each component with the stream's own formatting.
template <typename T, std::size_t N, typename Traits>
std::basic_ostream<char, Traits>& operator<<(std::basic_ostream<char, Traits>& stream,
                                             const Vector<T, N>& value)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (i)
            stream << ',';
        stream << value[i];
    }
    return stream;
}

} // namespace Math

namespace Details {
// Reads the number at the front of [begin, end) as standard stream extraction does
// in the classic locale: leading white space is skipped, an optional sign is taken,
// and reading stops at the first character that cannot continue the number.
// Independent of the process locale. False, and value untouched, when no number
// could be read, also when the characters taken end no number ("1e", "1e+"); false,
// and value set to T's limit on the number's side (the largest for unsigned), when an
// integer or a float too large does not fit T, as extraction stores it; a float too
// small reads as zero. An unsigned value read with a minus sign wraps, as extraction
// does.
bool readNumber(const char* begin, const char* end, int& value);
bool readNumber(const char* begin, const char* end, unsigned& value);
bool readNumber(const char* begin, const char* end, float& value);

// Reads N comma-separated pieces, each with readNumber on its own; a piece that holds
// no number leaves its component as it was. False when the text runs out before the
// last piece ("1,2" for three components, or "1,2," since a trailing comma starts no
// piece). Text after the last piece's number, including further pieces, is ignored.
template <typename T, std::size_t N>
bool readVector(const char* begin, const char* end, Math::Vector<T, N>& value)
{
    const char* position = begin;
    for (std::size_t i = 0; i < N; ++i) {
        if (position == end)
            return false;
        const char* comma = position;
        while (comma != end && *comma != ',')
            ++comma;
        readNumber(position, comma, value[i]);
        position = comma == end ? end : comma + 1;
    }
    return true;
}
} // namespace Details

namespace Math {
// Takes exactly N pieces from the stream, each up to the next "," or the end; the
// rest of the stream is left unread. Sets failbit when the stream runs out first.
template <typename T, std::size_t N, typename Traits>
std::basic_istream<char, Traits>& operator>>(std::basic_istream<char, Traits>& stream, Vector<T, N>& value)
{
    for (std::size_t i = 0; i < N; ++i) {
        std::string piece;
        if (!std::getline(stream, piece, ','))
            return stream;
        Details::readNumber(piece.data(), piece.data() + piece.size(), value[i]);
    }
    return stream;
}
} // namespace Math

} // namespace Quendra
