// Input value texts: every number the framework reads from text (descriptions, values,
// presets) reads as stream extraction in the classic locale reads it, vectors piece by
// piece, and every number it writes is what a default stream writes.
#include "fuzzcheck.h"

#include <vorlane/framework/core/numbers.h>

#include <cmath>
#include <locale>
#include <sstream>

using namespace Quendra;

namespace {

template <typename T> struct Extracted
{
    T value;
    bool ok;
};

template <typename T> Extracted<T> extract(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T value{};
    stream >> value;
    return {value, !stream.fail()};
}

template <typename T> bool same(T a, T b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename T> void checkScalar(const std::string& text)
{
    const Extracted<T> expected = extract<T>(text);
    T read = T(7);
    const bool ok = Details::readNumber(text.data(), text.data() + text.size(), read);
    FUZZ_CHECK(ok == expected.ok, "\"%s\": read %d, extraction %d", text.c_str(), ok, expected.ok);
    // Failing, extraction stores 0 or, for a number too large, the limit on its side;
    // readNumber stores the limit alike and otherwise leaves the value.
    const T stored = ok || expected.value != T(0) ? expected.value : T(7);
    FUZZ_CHECK(same(read, stored), "\"%s\"", text.c_str());
    FUZZ_CHECK(same(parseNumber<T>(text.c_str()), expected.value), "\"%s\"", text.c_str());
}

// Pieces up to each ",", each read on its own; the parse fails only when the text runs
// out before the last piece, and a piece without a number keeps its component.
template <typename T, std::size_t N> void checkVector(const std::string& text)
{
    Math::Vector<T, N> expected;
    for (std::size_t i = 0; i < N; ++i)
        expected[i] = T(7);
    bool expectedOk = true;
    std::size_t position = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (position == text.size()) {
            expectedOk = false;
            break;
        }
        const std::size_t comma = text.find(',', position);
        const Extracted<T> piece = extract<T>(text.substr(position, comma - position));
        if (piece.ok || piece.value != T(0))
            expected[i] = piece.value;
        position = comma == std::string::npos ? text.size() : comma + 1;
    }
    Math::Vector<T, N> read;
    for (std::size_t i = 0; i < N; ++i)
        read[i] = T(7);
    const bool ok = Details::readVector(text.data(), text.data() + text.size(), read);
    FUZZ_CHECK(ok == expectedOk, "\"%s\"", text.c_str());
    if (ok)
        FUZZ_CHECK(std::memcmp(&read, &expected, sizeof read) == 0, "\"%s\"", text.c_str());
}

template <typename T> void checkFormat(T value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    FUZZ_CHECK(formatNumber(value).c_str() == stream.str(), "%s", stream.str().c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = FuzzSupport::Text(data, size).str();
    checkScalar<int>(text);
    checkScalar<unsigned>(text);
    checkScalar<float>(text);
    FUZZ_CHECK(parseUInt(text.c_str()) == extract<unsigned>(text).value, "\"%s\"", text.c_str());
    checkVector<int, 2>(text);
    checkVector<int, 4>(text);
    checkVector<float, 3>(text);
    checkVector<float, 4>(text);

    // The input's first bytes as values to write.
    if (size >= 4) {
        std::int32_t integer;
        float real;
        std::memcpy(&integer, data, 4);
        std::memcpy(&real, data, 4);
        checkFormat(integer);
        checkFormat(real);
    }
    return 0;
}
