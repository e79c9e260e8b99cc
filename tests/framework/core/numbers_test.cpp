/*
 * Tests the framework's number text handling: reading unsigned integers, matching TinyXML's
 * integer query, and reading scalars and vectors exactly as classic-locale stream extraction
 * would. It also checks that numbers are written in general notation, that reading and writing
 * ignore the process's global locale, and how vectors compare and stream. Many cases are checked
 * against TinyXML or std::istringstream themselves, so the expected result is whatever that
 * reference produced.
 */
#include <vorlane/framework/core/numbers.h>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

using namespace Quendra;
using Math::Vector2;
using Math::Vector3;
using Math::Vector4;

namespace {

// A locale that writes and reads one and a half as "1,5", as many desktop
// environments do; the framework's numbers must not follow it.
struct CommaDecimal : std::numpunct<char>
{
    // Under this facet 1234567 would be grouped as "1.234.567" and 1.5 written as "1,5", which the
    // locale test then rules out.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// std::locale::global returns the locale it replaces, and the destructor restores it, so a failing
// check cannot leave the comma locale in place for later tests.
class GlobalLocale
{
public:
    explicit GlobalLocale(const std::locale& locale) : mPrevious(std::locale::global(locale)) {}
    ~GlobalLocale() { std::locale::global(mPrevious); }

private:
    std::locale mPrevious;
};

} // namespace

TEST(ParseUInt, ReadsTheLeadingDecimalNumber)
{
    struct Case
    {
        const char* text;
        std::uint32_t expected;
    };
    // Leading blanks and a plus sign are skipped, and reading stops at the first non-digit: "1.9"
    // gives 1 and "0x10" gives 0. Overflow and every negative give the maximum: both "4294967296"
    // and "-1" give 4294967295. Null and empty text give 0.
    const Case cases[] = {
        {nullptr, 0},
        {"", 0},
        {"12", 12},
        {"12 ", 12},
        {" 12", 12},
        {"12abc", 12},
        {"\t12\t", 12},
        {"abc", 0},
        {"+7", 7},
        {"4294967295", 4294967295u},
        {"4294967296", 4294967295u},
        {"-99999999999", 4294967295u},
        {"-1", 4294967295u},
        {"1.9", 1},
        {"0x10", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseUInt(c.text), c.expected) << (c.text ? c.text : "(null)");
}

TEST(ReadQueriedInt, ReadsWhatTinyXmlsIntegerQueryReads)
{
    // The texts span overflow on both sides of int, a space between sign and digits, and hex and
    // exponent forms; readQueriedInt must match TinyXML on both success and value.
    const char* const texts[] = {"4",
                                 " +7x",
                                 "-3",
                                 "\t12\t",
                                 "2147483648",
                                 "4294967297",
                                 "-2147483649",
                                 "99999999999999999999",
                                 "-99999999999999999999",
                                 "",
                                 "abc",
                                 "- 3",
                                 "0x10",
                                 "1e3"};
    for (const char* text : texts) {
        TiXmlElement element("e");
        element.SetAttribute("v", text);
        // Both targets start at 42 so that the test also checks what a failed read leaves behind,
        // not just what a successful one stores.
        int queried = 42;
        const bool found = element.QueryIntAttribute("v", &queried) == TIXML_SUCCESS;
        int read = 42;
        EXPECT_EQ(Details::readQueriedInt(text, read), found) << text;
        EXPECT_EQ(read, queried) << text;
    }
    int untouched = 42;
    // A null text fails and leaves the target untouched.
    EXPECT_FALSE(Details::readQueriedInt(nullptr, untouched));
    EXPECT_EQ(untouched, 42);
}

TEST(ParseNumber, ScalarsStopAtTheFirstCharacterThatCannotContinue)
{
    // The int read stops at the '.', so "2.7" gives 2.
    EXPECT_EQ(parseNumber<int>("2.7"), 2);
    EXPECT_EQ(parseNumber<int>("-12"), -12);
    EXPECT_EQ(parseNumber<int>("-2147483648"), std::numeric_limits<int>::min());
    // A number too large stores the limit on its side, as extraction does.
    EXPECT_EQ(parseNumber<int>("2147483648"), std::numeric_limits<int>::max());
    EXPECT_EQ(parseNumber<int>("-2147483649"), std::numeric_limits<int>::min());
    // 1e39 is beyond the float maximum of about 3.4e38, so the limit on that side is stored.
    EXPECT_EQ(parseNumber<float>("1e39"), std::numeric_limits<float>::max());
    EXPECT_EQ(parseNumber<float>("-1e39"), -std::numeric_limits<float>::max());
    EXPECT_EQ(parseNumber<int>(nullptr), 0);
    EXPECT_FLOAT_EQ(parseNumber<float>(" 0.25xyz"), 0.25f);
    EXPECT_FLOAT_EQ(parseNumber<float>("-.5"), -0.5f);
    EXPECT_FLOAT_EQ(parseNumber<float>("1e3"), 1000.0f);
    // Extraction knows no infinities or NaNs.
    EXPECT_EQ(parseNumber<float>("inf"), 0.0f);
    EXPECT_EQ(parseNumber<float>("nan"), 0.0f);
}

TEST(ParseNumber, FloatsReadWhatStreamExtractionReads)
{
    // Extraction converts every character that may continue a float as a whole, so
    // an exponent letter without digits fails the read instead of ending the number.
    const std::string cases[] = {"1e",
                                 "1e+",
                                 "1E-",
                                 "2.5e",
                                 ".",
                                 "-.",
                                 "1.e",
                                 "1.",
                                 ".5e1",
                                 "1e39",
                                 "1e-60",
                                 " 7",
                                 "+8x",
                                 "1.5e3x",
                                 "0x1p3",
                                 std::string(50, '5') + "e",
                                 std::string(50, '5') + "e1",
                                 std::string(50, '5')};
    for (const std::string& text : cases) {
        std::istringstream stream(text);
        // Classic locale, so the reference extraction is not swayed by whatever global locale is
        // set.
        stream.imbue(std::locale::classic());
        // -1 marks the start value, so the comparison below also covers what extraction stores
        // when it fails.
        float extracted = -1.0f;
        stream >> extracted;
        float read = 0.0f;
        // readNumber must succeed exactly when extraction does not fail.
        EXPECT_EQ(Details::readNumber(text.data(), text.data() + text.size(), read), !stream.fail()) << text;
        EXPECT_EQ(parseNumber<float>(text.c_str()), extracted) << text;
    }
}

TEST(ParseNumber, VectorsReadCommaSeparatedPiecesAndKeepZeroForWhatIsMissing)
{
    EXPECT_EQ(parseNumber<Vector3<float>>("0.5,0.25"), (Vector3<float>{{0.5f, 0.25f, 0.0f}}));
    // Pieces are split only at commas, so "1 2 3" is one piece read as 1. Components with no piece
    // stay 0, pieces beyond the size are ignored, and an empty or non-numeric piece gives 0.
    EXPECT_EQ(parseNumber<Vector3<float>>("1 2 3"), (Vector3<float>{{1.0f, 0.0f, 0.0f}}));
    EXPECT_EQ(parseNumber<Vector3<float>>("1,2,3,4"), (Vector3<float>{{1.0f, 2.0f, 3.0f}}));
    EXPECT_EQ(parseNumber<Vector2<int>>("1,2,3"), (Vector2<int>{{1, 2}}));
    EXPECT_EQ(parseNumber<Vector4<int>>(",x,3, 4"), (Vector4<int>{{0, 0, 3, 4}}));
}

TEST(FormatNumber, WritesGeneralNotationWithSixSignificantDigits)
{
    struct Case
    {
        float value;
        const char* expected;
    };
    // Six significant digits, with an exponent for very small or large magnitudes: 0.00001 becomes
    // "1e-05" and 1234567 becomes "1.23457e+06".
    const Case cases[] = {{0.5f, "0.5"},
                          {1.0f, "1"},
                          {1.0f / 3.0f, "0.333333"},
                          {0.00001f, "1e-05"},
                          {1234567.0f, "1.23457e+06"},
                          {-2.5f, "-2.5"},
                          {0.1234567f, "0.123457"}};
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value), c.expected) << c.expected;
    EXPECT_EQ(formatNumber(-42), "-42");
    // Vector components are joined by commas with no spaces.
    EXPECT_EQ(formatNumber(Vector3<float>{{1.0f, 0.0f, 0.5f}}), "1,0,0.5");
}

TEST(Numbers, IgnoreTheProcessLocale)
{
    // The locale takes ownership of the facet made with new and deletes it when the last copy
    // goes.
    GlobalLocale comma(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(formatNumber(1.5f), "1.5");
    EXPECT_EQ(formatNumber(1234567), "1234567");
    EXPECT_FLOAT_EQ(parseNumber<float>("1.5"), 1.5f);
    EXPECT_EQ(parseNumber<Vector2<float>>("1.5,2.5"), (Vector2<float>{{1.5f, 2.5f}}));
}

TEST(MathVector, FloatComponentsThatAreNotNumbersCompareEqual)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN component does not make the vectors differ: here the second component alone decides
    // equality.
    EXPECT_EQ((Vector2<float>{{nan, 1.0f}}), (Vector2<float>{{0.0f, 1.0f}}));
    EXPECT_NE((Vector2<float>{{nan, 1.0f}}), (Vector2<float>{{0.0f, 2.0f}}));
    EXPECT_NE((Vector3<int>{{1, 2, 3}}), (Vector3<int>{{1, 2, 4}}));
}

TEST(MathVector, StreamsTakeExactlyTheirPieces)
{
    std::istringstream in("1,2,3,4");
    Vector3<int> value;
    in >> value;
    EXPECT_TRUE(in);
    EXPECT_EQ(value, (Vector3<int>{{1, 2, 3}}));
    EXPECT_EQ(in.rdbuf()->in_avail(), 1); // "4" is left

    std::istringstream shortText("1,2");
    // Fewer than three pieces set the stream's fail state.
    shortText >> value;
    EXPECT_TRUE(shortText.fail());

    std::ostringstream out;
    // Writing uses the same comma form, with signs kept.
    out << Vector4<int>{{1, -2, 3, 4}};
    EXPECT_EQ(out.str(), "1,-2,3,4");
}
