/*
 * Keeps one settings record for the process. It is read from Vorlane2.ini in the plug-in
 * configuration folder on first use and written back by Destroy. CurrentSettings hands out copies,
 * and SaveSettings writes six keys under one section. A default side that a map would refuse falls
 * back to 512 and is reported; the other values are taken as read.
 */
#include "settings/VorlaneSettingsManager.h"

#include "module/VorlaneReport.h"
#include "module/VorlaneShutdown.h"
#include "module/VorlaneText.h"
#include "settings/OutputSize.h"

#include <hostsdk/Assert.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/PrivateProfile.h>
#include <windows.h>

#include <charconv>
#include <cwchar>
#include <string>
#include <thread>

namespace Vorlane {
namespace {
constexpr const wchar_t* kSection = L"Vorlane Renderer Settings";

std::wstring IniPath()
{
    return std::wstring(GetCOREInterface()->GetDir(APP_PLUGCFG_DIR)) + L"\\Vorlane2.ini";
}

// The 2019 SDK has private-profile functions of its own; builds for the 2018 SDK use the Windows ones.
#if VERSION_HOST_SDK >= HOST_SDK_VERSION_2019
using MaxSDK::Util::GetPrivateProfileIntW;
using MaxSDK::Util::GetPrivateProfileStringW;
using MaxSDK::Util::WritePrivateProfileStringW;
#endif

DWORD ReadString(const wchar_t* key, const wchar_t* defaultValue, wchar_t* buffer, DWORD size,
                 const std::wstring& path)
{
    return GetPrivateProfileStringW(kSection, key, defaultValue, buffer, size, path.c_str());
}

UINT ReadInt(const wchar_t* key, INT defaultValue, const std::wstring& path)
{
    return GetPrivateProfileIntW(kSection, key, defaultValue, path.c_str());
}

// A default output side: one a map would refuse is not used, and the report says why.
std::int32_t ReadDefaultSide(const wchar_t* key, const std::wstring& path)
{
    constexpr std::int32_t kDefaultSide = 512;
    const auto side = static_cast<std::int32_t>(ReadInt(key, kDefaultSide, path));
    // 512 is both the default for a missing key and the fallback for a refused side. For example,
    // GlobalX=1000 is reported and becomes 512.
    if (IsOutputSide(side))
        return side;
    const std::string message = EncodeUtf8(key) + "=" + std::to_string(side) + " in \"" + EncodeUtf8(path) +
                                "\" is not a power of two from 1 to " + std::to_string(kMaxOutputSide) +
                                ": new maps take " + std::to_string(kDefaultSide);
    VorlaneReport(message.c_str());
    return kDefaultSide;
}

void Write(const wchar_t* key, const std::wstring& value, const std::wstring& path)
{
    WritePrivateProfileStringW(kSection, key, value.c_str(), path.c_str());
}

// Decimal text, independent of the process locale.
template <class Integer> std::wstring Decimal(Integer value)
{
    // 24 characters hold any 64-bit integer in decimal, at most 20 digits and a sign, so to_chars
    // always fits here. It does not depend on the locale.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::wstring(digits, end);
}
} // namespace

std::unique_ptr<VorlaneSettingsManager> VorlaneSettingsManager::mInstance;

VorlaneSettingsManager* VorlaneSettingsManager::GetInstance()
{
    // After shutdown the manager is not made again. The assertion reports the late call, and
    // callers get null.
    if (IsShutDown()) {
        DbgAssert(!IsShutDown());
        return nullptr;
    }
    if (!mInstance)
        mInstance.reset(new VorlaneSettingsManager);
    // The manager and its record are made in two steps; the record is read from the ini file only
    // here.
    if (!mInstance->mSettings)
        mInstance->mSettings = LoadSettings();
    return mInstance.get();
}

VorlaneSettings VorlaneSettingsManager::CurrentSettings()
{
    if (auto* manager = GetInstance())
        return manager->GetSettings();
    // After shutdown the result is a default record: GPU, 1024 MB, 32 cores, 512 by 512.
    return VorlaneSettings();
}

void VorlaneSettingsManager::Destroy()
{
    if (!mInstance)
        return;
    // Saves while the record still exists, before the reset. A second Destroy finds no manager and
    // does nothing.
    mInstance->SaveSettings();
    mInstance.reset();
}

void VorlaneSettingsManager::AssignSettings(const VorlaneSettings& settings)
{
    *mSettings = settings;
}

std::unique_ptr<VorlaneSettings> VorlaneSettingsManager::LoadSettings()
{
    const std::wstring path = IniPath();
    // Any other text selects the GPU engine, including the default "GPU" used when the key is
    // missing.
    wchar_t engine[4] = {}; // three characters: "CPUX" reads as "CPU"
    ReadString(L"Engine", L"GPU", engine, 4, path);
    auto settings =
        std::make_unique<VorlaneSettings>(std::wcscmp(engine, L"CPU") == 0 ? kEngineCPU : kEngineGPU);
    // A missing Memory key gives 512 MB here, not the 1024 of a constructed record.
    settings->mMemoryBudget = ReadInt(L"Memory", 512, path);
    // A missing CoreCount takes the thread count the system reports, which is 0 when it cannot be
    // determined.
    settings->mCoreCount = ReadInt(L"CoreCount", static_cast<INT>(std::thread::hardware_concurrency()), path);
    settings->mGlobalX = ReadDefaultSide(L"GlobalX", path);
    settings->mGlobalY = ReadDefaultSide(L"GlobalY", path);
    settings->mLockResolution = ReadInt(L"LockResolution", 1, path) != 0;
    return settings;
}

void VorlaneSettingsManager::SaveSettings() const
{
    if (!mSettings)
        return;
    const VorlaneSettings& s = *mSettings;
    const std::wstring path = IniPath();
    // An engine value that names no engine is written as empty text, which reads back as GPU.
    Write(L"Engine", s.mEngineType == kEngineCPU ? L"CPU" : s.mEngineType == kEngineGPU ? L"GPU" : L"", path);
    Write(L"Memory", Decimal(s.mMemoryBudget), path);
    Write(L"CoreCount", Decimal(s.mCoreCount), path);
    Write(L"GlobalX", Decimal(s.mGlobalX), path);
    Write(L"GlobalY", Decimal(s.mGlobalY), path);
    Write(L"LockResolution", s.mLockResolution ? L"1" : L"0", path);
}
} // namespace Vorlane
