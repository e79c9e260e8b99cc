// The module's entry: DllMain and the six exports the host calls. Main thread only.
#include "cache/CacheWriter.h"
#include "dragdrop/VorlanePackageDrop.h"
#include "menu/VorlaneMenu.h"
#include "module/VorlaneDlgMonitor.h"
#include "module/VorlaneMenuManagerClassDesc.h"
#include "module/VorlaneModule.h"
#include "module/VorlaneOutputClassDesc.h"
#include "module/VorlaneShutdown.h"
#include "module/VorlaneStrings.h"
#include "module/VorlaneTexMapClassDesc.h"
#include "render/VorlaneIconManager.h"
#include "render/VorlaneRenderer.h"
#include "settings/VorlaneSettingsManager.h"

#include <hostsdk/Assert.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/PluginApi.h>
#include <windows.h>

#include <string>

namespace {
// Last error of a failed engine load, for whoever debugs it; nothing is shown.
DWORD gEngineLoadError = ERROR_SUCCESS;

// Loads a library inside the module's own activation context (its manifest, resource 2).
HMODULE LoadLibraryInModuleContext(const std::wstring& path)
{
    ACTCTXW context{};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.hModule = gModuleInstance;
    context.lpResourceName = MAKEINTRESOURCEW(2);
    HANDLE activationContext = CreateActCtxW(&context);
    ULONG_PTR cookie = 0;
    const bool active =
        activationContext != INVALID_HANDLE_VALUE && ActivateActCtx(activationContext, &cookie);
    HMODULE library = LoadLibraryW(path.c_str());
    gEngineLoadError = library ? ERROR_SUCCESS : GetLastError();
    if (active)
        DeactivateActCtx(0, cookie);
    if (activationContext != INVALID_HANDLE_VALUE)
        ReleaseActCtx(activationContext);
    return library;
}

void UnregisterDialogMonitor()
{
    if (auto* dlgMonitor = static_cast<IDialogMonitor*>(GetCOREInterface(IDIALOGMONITOR_INTERFACE_ID)))
        dlgMonitor->UnRegisterNotification(&gVorlaneDlgMonitor);
}

// What the module registered with the host goes with it, before its code does: the menu (when the host
// freed it without stopping it first), the dialog monitor, and the package drops. Not at process exit,
// where the host is going too.
void UnregisterFromHost()
{
    VorlaneMenu::StopIfStarted();
    UnregisterDialogMonitor();
    Vorlane::UnregisterPackageDrops();
}
} // namespace

extern "C" {
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        gModuleInstance = instance;
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH && !reserved) {
        UnregisterFromHost();
    }
    return TRUE;
}

const MCHAR* LibDescription()
{
    return GetString(IDS_LIBDESCRIPTION);
}

int LibNumberClasses()
{
    return 3;
}

ClassDesc* LibClassDesc(int i)
{
    switch (i) {
    case 0: return GetVorlaneTexMapClassDesc();
    case 1: return GetVorlaneOutputClassDesc();
    case 2: return GetVorlaneMenuManagerClassDesc();
    default: return nullptr;
    }
}

ULONG LibVersion()
{
    return VERSION_HOST_SDK;
}

// Loads the engine library the settings name, from the Plugins folder beside the host executable.
int LibInitialize()
{
    wchar_t executable[256];
    const DWORD length = GetModuleFileNameW(nullptr, executable, 256);
    if (length == 0 || length >= 256)
        return FALSE; // a path cut short would name another folder, and maybe another library
    std::wstring folder(executable, length);
    folder.erase(folder.rfind(L'\\') + 1); // up to and including the last backslash

    auto* settings = Vorlane::VorlaneSettingsManager::GetInstance();
    if (!settings)
        return FALSE;
    std::wstring enginePath;
    switch (settings->GetSettings().mInitialEngineType) {
    case Vorlane::kEngineCPU: enginePath = L"Plugins\\vorlane_sse2_blend.dll"; break;
    case Vorlane::kEngineGPU: enginePath = L"Plugins\\vorlane_d3d11pc_blend.dll"; break;
    }
    DbgAssert(enginePath.size());

    HMODULE engine = LoadLibraryInModuleContext(folder + enginePath);
    if (!engine)
        return FALSE;
    Vorlane::VorlaneRenderer::smVorlaneEngineDLLHandle = engine; // stays loaded until the process ends
    return TRUE;
}

int LibShutdown()
{
    Vorlane::MarkShutDown();
    Vorlane::VorlaneRenderer::Destroy(); // stops rendering
    Vorlane::CacheWriter::Destroy();     // waits for the cache files still being written
    Vorlane::VorlaneIconManager::Destroy();
    Vorlane::VorlaneSettingsManager::Destroy(); // writes the ini file
    UnregisterDialogMonitor();
    return TRUE;
}
}
