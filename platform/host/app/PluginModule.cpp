/*
 * Loads a plug-in DLL, checks its exports and SDK version, initialises it and adds the classes it
 * describes to the host's class directory; destruction undoes these steps in reverse. Load fills a
 * PluginModule step by step and returns null with a message at the first failure, so the
 * half-built module's destructor frees the library. The mShutDown flag ties LibInitialize to
 * LibShutdown: it stays true until initialisation succeeds, so Shutdown calls LibShutdown only for
 * an initialised module and at most once. Hex formats the versions and ids printed here and by the
 * plug-in commands.
 */
#include "PluginModule.h"

#include <hostcore/ClassDirectory.h>
#include <hostcore/Menus.h>
#include <win32/Paths.h>
#include <windows.h>

#include <cstdio>

namespace HostApp {
namespace {
// GetProcAddress returns null for a missing export, so the result is then a null function pointer,
// which the callers check.
template <class Proc> Proc Export(HMODULE module, const char* name)
{
    // Through the generic function pointer type, the one cast between function types that is clean.
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}
} // namespace

std::string Hex(ULONG value)
{
    char text[16];
    // Ten characters and the terminator fit in 16 bytes: 0x1234 prints as "0x00001234".
    std::snprintf(text, sizeof text, "0x%08x", value);
    return text;
}

std::unique_ptr<PluginModule> PluginModule::Load(const std::wstring& windowsPath, std::string& error)
{
    const std::string name = Win32::Utf8FromWide(windowsPath);
    std::unique_ptr<PluginModule> plugin(new PluginModule);
    plugin->mPath = windowsPath;
    plugin->mModule = LoadLibraryW(windowsPath.c_str());
    if (!plugin->mModule) {
        error = name + ": cannot be loaded (error " + std::to_string(GetLastError()) + ": " +
                Win32::LastLoaderMessage() + ")";
        return nullptr;
    }
    // The early returns below destroy plugin, and its destructor then skips LibShutdown for a
    // module that was never initialised but still frees the library.
    plugin->mShutDown = true; // nothing to shut down until LibInitialize succeeded

    plugin->mLibDescription = Export<LibDescriptionProc>(plugin->mModule, "LibDescription");
    auto libNumberClasses = Export<LibNumberClassesProc>(plugin->mModule, "LibNumberClasses");
    auto libClassDesc = Export<LibClassDescProc>(plugin->mModule, "LibClassDesc");
    auto libVersion = Export<LibVersionProc>(plugin->mModule, "LibVersion");
    auto libInitialize = Export<LibInitializeProc>(plugin->mModule, "LibInitialize");
    plugin->mLibShutdown = Export<LibShutdownProc>(plugin->mModule, "LibShutdown");
    // LibInitialize and LibShutdown may be absent; these four exports are required.
    if (!plugin->mLibDescription || !libNumberClasses || !libClassDesc || !libVersion) {
        error = name + ": not a plug-in (an export is missing)";
        return nullptr;
    }
    plugin->mVersion = libVersion();
    if (plugin->mVersion != HOST_SDK_VERSION_2018 && plugin->mVersion != HOST_SDK_VERSION_2019) {
        error =
            name + ": built for SDK version " + Hex(plugin->mVersion) + ", which this host does not serve";
        return nullptr;
    }
    if (libInitialize && !libInitialize()) {
        error = name + ": LibInitialize failed";
        return nullptr;
    }
    // Only from here on will Shutdown call LibShutdown; a module without LibInitialize also counts
    // as initialised.
    plugin->mShutDown = false;
    // A null descriptor, or one whose id is already in the directory, is reported on stderr and
    // not kept, so mClasses holds only the classes this module added.
    const int count = libNumberClasses();
    for (int i = 0; i < count; ++i) {
        ClassDesc* desc = libClassDesc(i);
        if (!desc)
            std::fprintf(stderr, "host: %s: class %d has no descriptor\n", name.c_str(), i);
        else if (!HostCore::AddClass(desc))
            std::fprintf(stderr, "host: %s: class %d has the id of a class listed already; it is left out\n",
                         name.c_str(), i);
        else
            plugin->mClasses.push_back(desc);
    }
    // Action tables are registered only once every kept class is in the directory.
    for (ClassDesc* desc : plugin->mClasses)
        HostCore::RegisterActionTables(desc);
    return plugin;
}

PluginModule::~PluginModule()
{
    // LibShutdown runs while the classes are still registered; the library is freed only after the
    // classes are removed, because the descriptors came from it.
    Shutdown();
    for (ClassDesc* desc : mClasses) {
        if (const std::size_t items = HostCore::UnregisterActionTables(desc))
            std::fprintf(stderr,
                         "host: %s left %zu menu item(s) showing its actions; the host removes them\n",
                         Win32::Utf8FromWide(mPath).c_str(), items);
        HostCore::RemoveClass(desc);
    }
    mClasses.clear();
    if (mModule)
        FreeLibrary(mModule);
}

void PluginModule::Shutdown()
{
    if (mShutDown)
        return;
    mShutDown = true;
    if (mLibShutdown)
        mLibShutdown();
}

std::wstring PluginModule::Description() const
{
    const MCHAR* text = mLibDescription();
    // Load refused any module without LibDescription, so the call is always possible; a null text
    // becomes an empty string.
    return text ? text : L"";
}
} // namespace HostApp
