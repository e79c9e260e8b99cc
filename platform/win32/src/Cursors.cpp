#include <windows.h>

#include <atomic>

// The system cursors are fixed handles made from their resource ids; the current cursor is the process's.
namespace {
std::atomic<HCURSOR> gCursor{nullptr};

bool SystemCursor(LPCWSTR name)
{
    return name == IDC_ARROW || name == IDC_WAIT;
}
} // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR cursorName)
{
    if (instance || !SystemCursor(cursorName)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(const_cast<LPWSTR>(cursorName));
}

HCURSOR SetCursor(HCURSOR cursor)
{
    return gCursor.exchange(cursor);
}

HCURSOR GetCursor()
{
    return gCursor.load();
}
