#pragma once
// The windows behind the handles: one record per window, found through its handle, and the procedures of
// the window classes offered. Main thread only.
#include <win32/WindowModel.h>

#include <memory>
#include <string>
#include <vector>

namespace Win32::Details {
enum class WindowClass { Dialog, Button, Static, ComboBox };

struct Window
{
    HWND handle = nullptr;
    HWND parent = nullptr;
    WindowClass windowClass = WindowClass::Static;
    std::wstring className;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    std::wstring text; // a combo box's edit field
    RECT place{};      // in the parent, pixels
    LONG_PTR userData = 0;
    std::vector<HWND> children;
    bool destroying = false;

    // Dialogs.
    DLGPROC dialogProc = nullptr;
    int baseUnitX = 0, baseUnitY = 0; // pixels per 4 horizontal, 8 vertical dialog units

    // Combo boxes.
    std::vector<std::wstring> items;
    int selection = -1;
};

// The window of a live handle, or null with ERROR_INVALID_WINDOW_HANDLE. The shared pointer keeps the
// record while a call works on it, even when the window is destroyed meanwhile.
std::shared_ptr<Window> Find(HWND handle);
// Registers a new window under a new handle and adds it to its parent's children.
HWND Add(std::shared_ptr<Window> window);
void Changed(const Window& window, WindowChange change);
// Sets a window's text, telling the observers when it changed.
void SetText(Window& window, std::wstring text);

// The class procedures.
LRESULT ButtonProc(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxProc(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
// The default handling: the text messages.
LRESULT DefaultProc(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
// Copies text into a caller's buffer of maxCount characters (the terminator included); answers the
// characters copied.
int CopyText(const std::wstring& text, wchar_t* buffer, long long maxCount);
} // namespace Win32::Details
