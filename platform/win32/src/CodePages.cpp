/*
 * Validates the arguments, joins each surrogate pair into one code point and turns lone surrogates
 * into U+FFFD, encodes the result with Utf8FromWide, then either answers the byte count or copies
 * the bytes into the caller's buffer.
 */
#include <win32/Paths.h>
#include <windows.h>

#include <climits>
#include <cstring>
#include <string>

namespace {
bool HighSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool LowSurrogate(wchar_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}
} // namespace

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR multiByte, int size,
                        LPCSTR defaultChar, BOOL* usedDefaultChar)
{
    if (codePage != CP_UTF8 || flags != 0 || !wide || wideLength == 0 || wideLength < -1 || size < 0 ||
        (size > 0 && !multiByte) || defaultChar || usedDefaultChar) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With -1 the terminator is part of the input, so the output and its count include a zero
    // byte.
    const std::size_t length =
        wideLength == -1 ? std::wcslen(wide) + 1 : static_cast<std::size_t>(wideLength);
    // Wide text holds code points here; a surrogate pair, as 16-bit text carries one, is one character too.
    std::wstring text;
    text.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const wchar_t c = wide[i];
        if (HighSurrogate(c) && i + 1 < length && LowSurrogate(wide[i + 1])) {
            // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            text += static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00));
            ++i;
        } else {
            text += HighSurrogate(c) || LowSurrogate(c) ? L'\xFFFD' : c;
        }
    }
    const std::string utf8 = Win32::Utf8FromWide(text);
    if (utf8.size() > static_cast<std::size_t>(INT_MAX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A size of 0 only measures the output, so the buffer may be null.
    if (size == 0)
        return static_cast<int>(utf8.size());
    if (utf8.size() > static_cast<std::size_t>(size)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // No terminator is appended beyond one that came from the input.
    std::memcpy(multiByte, utf8.data(), utf8.size());
    return static_cast<int>(utf8.size());
}
