#pragma once
// A global locale whose numbers differ from the classic ones, for tests that numbers
// are read and written independently of it.

#include <locale>
#include <string>

namespace QuendraTest {

// Numbers with a comma for the decimal point and grouped thousands.
struct CommaNumbers : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

inline std::locale commaLocale()
{
    return std::locale(std::locale::classic(), new CommaNumbers);
}

// Makes commaLocale the global locale, which every new stream takes, for its lifetime.
class ScopedCommaLocale
{
public:
    ScopedCommaLocale() : mPrevious(std::locale::global(commaLocale())) {}
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;
    ~ScopedCommaLocale() { std::locale::global(mPrevious); }

private:
    std::locale mPrevious;
};

} // namespace QuendraTest
