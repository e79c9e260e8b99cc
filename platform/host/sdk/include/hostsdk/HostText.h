#pragma once
// Host strings. The host's wide characters are 16 bits on Windows while wchar_t is 32 bits here: MCHAR is
// wchar_t, and the two byte/wide conventions of the system keep the 16-bit results they have there. Every
// piece of code that widens or narrows host text goes through HostText.
#include <string>
#include <string_view>

using MCHAR = wchar_t;
#define _M(text) L##text

// The SDK's wide string (MSTR, TSTR and WStr are one type).
class WStr
{
public:
    WStr() = default;
    WStr(const MCHAR* text) : mText(text ? text : L"") {}
    WStr(std::wstring text) : mText(std::move(text)) {}

    const MCHAR* data() const { return mText.c_str(); }
    int Length() const { return static_cast<int>(mText.size()); }
    int length() const { return Length(); }
    bool isNull() const { return mText.empty(); }
    const std::wstring& ToStdWString() const { return mText; }

    WStr& operator+=(const WStr& other)
    {
        mText += other.mText;
        return *this;
    }
    friend WStr operator+(WStr a, const WStr& b) { return a += b; }
    friend bool operator==(const WStr& a, const WStr& b) { return a.mText == b.mText; }
    friend bool operator!=(const WStr& a, const WStr& b) { return a.mText != b.mText; }
    friend bool operator<(const WStr& a, const WStr& b) { return a.mText < b.mText; }

private:
    std::wstring mText;
};
using MSTR = WStr;
using TSTR = WStr;

namespace HostText {
// Bytes to host text: each byte one character, the byte taken as signed and extended to 16 bits, so 0x41
// gives U+0041 and 0xE9 gives U+FFE9.
std::wstring Widen(std::string_view bytes);
// Host text to bytes: the low byte of each 16-bit unit. A character beyond U+FFFF is two units (a surrogate
// pair) on Windows and so gives two bytes here too.
std::string Narrow(std::wstring_view text);
} // namespace HostText
