/*
 * Checks that a value written with the SDK's WritePrivateProfileStringW lands in the same ini file
 * that the Windows GetPrivateProfileIntW reads, and that the SDK's own reader returns the same
 * value.
 */
#include "test_support.h"

#include <gtest/gtest.h>
#include <hostsdk/PrivateProfile.h>
#include <win32/Paths.h>
#include <windows.h>

namespace {
TEST(SdkPrivateProfile, SharesTheWindowsFunctionsFiles)
{
    TempFolder folder;
    // folder.File gives a host path, and WindowsPathFromLinux turns it into the Windows form that
    // both API functions take, so both name one file.
    const std::wstring ini = Win32::WindowsPathFromLinux(folder.File("test.ini"));
    ASSERT_TRUE(MaxSDK::Util::WritePrivateProfileStringW(L"S", L"K", L"17", ini.c_str()));
    EXPECT_EQ(GetPrivateProfileIntW(L"S", L"K", 0, ini.c_str()), 17u);
    EXPECT_EQ(MaxSDK::Util::GetPrivateProfileIntW(L"S", L"K", 0, ini.c_str()), 17u);
}
} // namespace
