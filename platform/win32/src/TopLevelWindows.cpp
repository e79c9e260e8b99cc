// Windows with a title: what the host's top-level windows need to be told apart.
#include <win32/TopLevelWindows.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <map>

namespace {
std::map<HWND, std::wstring>& Titles()
{
    static std::map<HWND, std::wstring> titles;
    return titles;
}

// Handles count up and are never reused, so that a stale handle names no window.
HWND NewHandle()
{
    static ULONG_PTR next = 0x20000;
    next += 4;
    return reinterpret_cast<HWND>(next);
}

const std::wstring* TitleOf(HWND window)
{
    auto found = Titles().find(window);
    if (found == Titles().end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return &found->second;
}
} // namespace

namespace Win32 {
HWND CreateTopLevelWindow(const std::wstring& title)
{
    const HWND window = NewHandle();
    Titles().emplace(window, title);
    return window;
}
} // namespace Win32

BOOL IsWindow(HWND window)
{
    return Titles().count(window) ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND window)
{
    if (!TitleOf(window))
        return FALSE;
    Titles().erase(window);
    return TRUE;
}

int GetWindowTextLengthW(HWND window)
{
    const std::wstring* title = TitleOf(window);
    return title ? static_cast<int>(title->size()) : 0;
}

int GetWindowTextW(HWND window, LPWSTR text, int maxCount)
{
    const std::wstring* title = TitleOf(window);
    if (!title || !text || maxCount <= 0)
        return 0;
    const std::size_t copied = std::min<std::size_t>(title->size(), static_cast<std::size_t>(maxCount) - 1);
    std::wmemcpy(text, title->data(), copied);
    text[copied] = L'\0';
    return static_cast<int>(copied);
}
