/*
 * Exposes the Win32 INI-file read and write calls under the SDK's namespace, forwarding every
 * argument unchanged and returning the system's result.
 */
#include <hostsdk/PrivateProfile.h>
#include <windows.h>

// The same files and semantics as the Windows functions.
namespace MaxSDK::Util {
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName)
{
    // The leading :: selects the global Windows function rather than this same-named wrapper,
    // which would otherwise call itself.
    return ::GetPrivateProfileStringW(section, key, defaultValue, buffer, size, fileName);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName)
{
    return ::GetPrivateProfileIntW(section, key, defaultValue, fileName);
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName)
{
    return ::WritePrivateProfileStringW(section, key, value, fileName);
}
} // namespace MaxSDK::Util
