/*
 * Implements the three private-profile calls on top of the profile reader and writer in the Win32
 * namespace, converting each Windows file name to a Linux path first. Reads take the stored value
 * or the trimmed default. Writes pass null key and value through, so that the writer can remove a
 * section or a key.
 */
#include <win32/Paths.h>
#include <win32/Profile.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName)
{
    // With no room even for the terminator, nothing is written and 0 is returned.
    if (!buffer || size == 0)
        return 0;
    // From here on, every return leaves a terminated string in the buffer.
    buffer[0] = L'\0';
    if (!section || !key || !fileName) {
        // Listing sections or keys (a null name) is not offered by the stand-in.
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring value;
    if (auto found = Win32::ReadProfileValue(Win32::LinuxPathFromWindows(fileName), section, key)) {
        value = std::move(*found);
    } else if (defaultValue) {
        value = defaultValue;
        value.erase(value.find_last_not_of(L' ') + 1); // Windows drops the default's trailing blanks
    }
    // Longer values are cut to size-1 characters, e.g. size 4 and value hello gives hel and a
    // return of 3.
    const std::size_t copied = std::min<std::size_t>(value.size(), size - 1);
    std::wmemcpy(buffer, value.data(), copied);
    buffer[copied] = L'\0';
    return static_cast<DWORD>(copied);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName)
{
    // Null arguments and a missing or empty value give the default, reinterpreted as unsigned.
    if (!section || !key || !fileName)
        return static_cast<UINT>(defaultValue);
    const auto value = Win32::ReadProfileValue(Win32::LinuxPathFromWindows(fileName), section, key);
    if (!value || value->empty())
        return static_cast<UINT>(defaultValue);
    return Win32::ParseProfileUInt(*value);
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName)
{
    if (!section || !fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!Win32::WriteProfileValue(Win32::LinuxPathFromWindows(fileName), section, key, value)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}
