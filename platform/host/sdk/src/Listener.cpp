#include <hostcore/Listener.h>
#include <hostsdk/Listener.h>
#include <win32/Paths.h>

#include <cstdarg>
#include <cwchar>
#include <mutex>
#include <utility>
#include <vector>

namespace {
// Windows' wide printf reads %s and %c as wide and %hs, %hc as narrow; glibc's reads them the other way
// round (%ls, %lc wide). Rewrites the conversions of a Windows format for glibc.
std::wstring GlibcFormat(const wchar_t* format)
{
    std::wstring out;
    for (const wchar_t* c = format; *c; ++c) {
        out += *c;
        if (*c != L'%')
            continue;
        if (c[1] == L'%') {
            out += *++c;
            continue;
        }
        // Flags, width, precision, then the length modifier and the conversion.
        while (c[1] && std::wcschr(L"-+ #0123456789.*", c[1]))
            out += *++c;
        if (c[1] == L'h' && (c[2] == L's' || c[2] == L'c')) {
            ++c; // narrow text: glibc's plain %s and %c
        } else if (c[1] == L's' || c[1] == L'c') {
            out += L'l';
        } else if (c[1] == L'l' && (c[2] == L's' || c[2] == L'c')) {
            out += *++c; // already wide in both
        }
    }
    return out;
}

// Formats into a wide string; false for a format that cannot be used.
bool Format(const wchar_t* format, va_list args, std::wstring& text)
{
    if (!format)
        return false;
    const std::wstring glibc = GlibcFormat(format);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        const int n = std::vswprintf(buffer.data(), buffer.size(), glibc.c_str(), copy);
        va_end(copy);
        if (n >= 0) {
            text.assign(buffer.data(), static_cast<std::size_t>(n));
            return true;
        }
        // -1 means "too small" or "bad format"; a text past 1 Mi characters is taken as the latter.
        if (buffer.size() >= (1u << 20))
            return false;
        buffer.resize(buffer.size() * 4);
    }
}

class ListenerStream : public CharStream
{
public:
    void puts(const MCHAR* text) override
    {
        if (!text)
            return;
        std::lock_guard<std::mutex> lock(mLock);
        mText += text;
        if (mEcho)
            *mEcho << Win32::Utf8FromWide(text) << std::flush;
    }

    std::wstring Text(bool take)
    {
        std::lock_guard<std::mutex> lock(mLock);
        return take ? std::exchange(mText, {}) : mText;
    }

    void Echo(std::ostream* out)
    {
        std::lock_guard<std::mutex> lock(mLock);
        mEcho = out;
    }

private:
    std::mutex mLock;
    std::wstring mText;
    std::ostream* mEcho = nullptr;
};

ListenerStream& Stream()
{
    static ListenerStream stream;
    return stream;
}

Listener gListener{&Stream()};

int VPrint(CharStream& stream, const MCHAR* format, va_list args)
{
    std::wstring text;
    if (!Format(format, args, text))
        return -1;
    stream.puts(text.c_str());
    return static_cast<int>(text.size());
}
} // namespace

Listener* the_listener = &gListener;

int CharStream::printf(const MCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = VPrint(*this, format, args);
    va_end(args);
    return n;
}

void mputs(const MCHAR* text)
{
    Stream().puts(text);
}

int mprintf(const MCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = VPrint(Stream(), format, args);
    va_end(args);
    return n;
}

namespace HostCore {
std::wstring ListenerText()
{
    return Stream().Text(false);
}

std::wstring TakeListenerText()
{
    return Stream().Text(true);
}

void EchoListenerTo(std::ostream* out)
{
    Stream().Echo(out);
}
} // namespace HostCore
