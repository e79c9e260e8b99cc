#pragma once
// The SDK's private-profile (ini) functions, with the Windows functions' semantics. Only the 2019 SDK
// offers them; code built against the 2018 SDK calls the Windows functions.
#include <hostsdk/PluginApi.h>
#include <win32/WinTypes.h>

#if VERSION_HOST_SDK >= HOST_SDK_VERSION_2019
namespace MaxSDK {
namespace Util {
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName);
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName);
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);
} // namespace Util
} // namespace MaxSDK
#endif
