#pragma once
// The shell's calls the system makes: the names of dropped files and opening a document or address in its
// default program. The stand-in opens nothing: it records each ShellExecuteW (see <win32/Shell.h>).
#include <ole2.h>
#include <win32/WinTypes.h>

struct HDROP__;
using HDROP = HDROP__*;

// Show commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;

extern "C" {
// With index 0xFFFFFFFF: the number of files. With a null buffer: the length of file index's name in
// characters, without the terminator. Otherwise copies at most size - 1 characters of the name and a
// terminator and answers the characters copied. 0 for an index past the last file.
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size);

// Answers a value above 32 on success.
HINSTANCE ShellExecuteW(HWND window, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        int showCommand);
}
