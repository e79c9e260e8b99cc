#pragma once
// How Windows paths and text map onto Linux. Windows-side paths are the Linux paths with backslashes
// ("\home\me\bin\host" for /home/me/bin/host); wide text becomes UTF-8 file names, and narrow (ANSI)
// text is taken as Latin-1, the code page the system's narrowed strings come from.
#include <string>
#include <string_view>

namespace Win32 {
// A character is one wchar_t or, as in the host's 16-bit text, a surrogate pair.
std::string Utf8FromWide(std::wstring_view text);
// Bytes that are not valid UTF-8 are taken one by one as Latin-1.
std::wstring WideFromUtf8(std::string_view text);

// Equal but for the case of ASCII letters (Windows names, script names): independent of the locale.
bool EqualIgnoringAsciiCase(std::wstring_view a, std::wstring_view b);

std::string LinuxPathFromWindows(std::wstring_view windowsPath);
std::string LinuxPathFromAnsi(std::string_view ansiPath);
std::wstring WindowsPathFromLinux(std::string_view linuxPath);

// The Linux file LoadLibraryW opens for a Windows library path: the path as it is when that file exists,
// else "dir\name.dll" becomes "dir/libname.so".
std::string LibraryPathFromWindows(std::wstring_view windowsPath);
} // namespace Win32
