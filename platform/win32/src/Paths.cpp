/*
 * Converts text between the host's wide strings, UTF-8 and single-byte ANSI strings, and swaps
 * path separators between backslash and slash. Wide input is read as 16-bit units with surrogate
 * pairs joined into one character. UTF-8 input that fails to decode passes through byte by byte,
 * each byte becoming one wide character of the same value. LibraryPathFromWindows adds one more
 * step: when the converted path names no existing file and ends in .dll in any case, it rewrites
 * the leaf into a lib…so name.
 */
#include <win32/Paths.h>

#include <algorithm>
#include <cstdint>
#include <sys/stat.h>

namespace Win32 {
namespace {
void AppendUtf8(std::string& out, char32_t c)
{
    // Values above the Unicode range are written as U+FFFD, so the branches below never see more
    // than 21 bits; lone surrogate values still take the three-byte branch.
    if (c > 0x10FFFF)
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Example: U+00E9 gives 0xC0|(0xE9>>6 = 3) = 0xC3, then 0x80|(0xE9&0x3F = 0x29) = 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Four bytes cover U+10000 to U+10FFFF, with the lead byte carrying the top 3 of the 21
        // bits.
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length of the valid UTF-8 sequence at the start of text, 0 when there is none; its value in c.
std::size_t DecodeUtf8(std::string_view text, char32_t& c)
{
    // The caller must pass non-empty text; WideFromUtf8 only calls this inside its non-empty loop.
    const auto b0 = static_cast<unsigned char>(text[0]);
    std::size_t n = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        // The lead byte's pattern fixes the sequence length and the smallest value that length may
        // encode; min is used below to reject overlong forms.
        n = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of text is rejected rather than read past.
    if (text.size() < n)
        return 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms are invalid, e.g. 0xC0 0x80 decodes to 0, which is below min 0x80; values
    // past U+10FFFF are invalid too.
    return (c < min || c > 0x10FFFF) ? 0 : n;
}

bool FileExists(const std::string& path)
{
    struct stat st;
    // Any successful stat counts, so a directory of that name also counts as existing.
    return ::stat(path.c_str(), &st) == 0;
}
} // namespace

std::string Utf8FromWide(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<char32_t>(static_cast<std::uint32_t>(text[i]));
        // Host text keeps Windows' 16-bit units: a surrogate pair is one character.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            const auto low = static_cast<char32_t>(static_cast<std::uint32_t>(text[i + 1]));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; a high
                // surrogate with no low one after it is encoded as it stands.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::wstring WideFromUtf8(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t c = 0;
        std::size_t n = DecodeUtf8(text, c);
        // Only a byte of 0x80 or more can fail, since ASCII always decodes; it is kept as its own
        // value (so a Latin-1 byte survives) and decoding resumes at the next byte.
        if (n == 0) {
            c = static_cast<unsigned char>(text[0]);
            n = 1;
        }
        out += static_cast<wchar_t>(c);
        text.remove_prefix(n);
    }
    return out;
}

bool EqualIgnoringAsciiCase(std::wstring_view a, std::wstring_view b)
{
    // Only A to Z fold to lower case; every other character must match exactly.
    auto fold = [](wchar_t c) { return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](wchar_t x, wchar_t y) { return fold(x) == fold(y); });
}

std::string LinuxPathFromWindows(std::wstring_view windowsPath)
{
    std::string path = Utf8FromWide(windowsPath);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string LinuxPathFromAnsi(std::string_view ansiPath)
{
    std::string path;
    path.reserve(ansiPath.size());
    // Each ANSI byte is taken as the Latin-1 code point of the same value, so 0xE9 becomes U+00E9,
    // written as two UTF-8 bytes.
    for (char c : ansiPath)
        AppendUtf8(path, static_cast<unsigned char>(c));
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::wstring WindowsPathFromLinux(std::string_view linuxPath)
{
    std::wstring path = WideFromUtf8(linuxPath);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

std::string LibraryPathFromWindows(std::wstring_view windowsPath)
{
    std::string path = LinuxPathFromWindows(windowsPath);
    // An existing file, or a name too short to hold a .dll suffix, is returned unchanged.
    if (FileExists(path) || path.size() < 4)
        return path;
    std::string suffix = path.substr(path.size() - 4);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    if (suffix != ".dll")
        return path;
    const std::size_t leaf = path.rfind('/') + 1; // npos + 1 == 0: no folder
    // Example: C:\dir\Foo.DLL becomes C:/dir/Foo.DLL, leaf starts after the last slash, and the
    // result is C:/dir/libFoo.so.
    return path.substr(0, leaf) + "lib" + path.substr(leaf, path.size() - 4 - leaf) + ".so";
}
} // namespace Win32
