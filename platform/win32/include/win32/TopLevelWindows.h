#pragma once
// Top-level windows the host opens (its editors and dialogs), known by their titles. Main thread only.
#include <win32/WinTypes.h>

#include <string>

namespace Win32 {
// A new top-level window with that title; destroyed with DestroyWindow.
HWND CreateTopLevelWindow(const std::wstring& title);
} // namespace Win32
