#pragma once
// One plug-in module, loaded as the host loads a plug-in DLL: LoadLibraryW runs its static initialisers
// and its DllMain, then the host asks its exports. Owned by the host application; main thread only.
#include <hostsdk/ClassDesc.h>
#include <hostsdk/PluginApi.h>
#include <win32/WinTypes.h>

#include <memory>
#include <string>
#include <vector>

namespace HostApp {
// "0x" and eight hexadecimal digits, as the host prints ids and versions.
std::string Hex(ULONG value);

class PluginModule
{
public:
    // The module at that Windows-style path, initialised, with its classes, which the host's class directory
    // lists while the module is loaded; null, with the reason, when it cannot be loaded, lacks an export,
    // targets an SDK this host does not serve or fails to initialise.
    static std::unique_ptr<PluginModule> Load(const std::wstring& windowsPath, std::string& error);

    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;
    // Shuts the module down when that has not happened yet, then unloads it.
    ~PluginModule();

    // LibShutdown, once.
    void Shutdown();

    const std::wstring& Path() const { return mPath; }
    ULONG Version() const { return mVersion; }
    std::wstring Description() const;
    const std::vector<ClassDesc*>& Classes() const { return mClasses; }

private:
    PluginModule() = default;

    std::wstring mPath;
    HMODULE mModule = nullptr;
    ULONG mVersion = 0;
    LibDescriptionProc mLibDescription = nullptr;
    LibShutdownProc mLibShutdown = nullptr;
    std::vector<ClassDesc*> mClasses;
    bool mShutDown = false;
};
} // namespace HostApp
