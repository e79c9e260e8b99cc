// Everything that registers itself with the host unregisters when its module goes: at a module's last
// FreeLibrary the registries forget what it left. Classes, core interfaces and action tables are expected
// to be there (their descriptors are statics of the module, destroyed only after this); notifications,
// dialog monitors, main-thread tasks, menu items showing its actions, action callbacks, drop handlers, clip
// formats and drop types left behind are the module's mistakes, reported on the error stream.
#include "ModuleUnload.h"

#include <win32/Paths.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace HostSdk::Details {
bool InModule(const void* address, HMODULE module)
{
    return module && Win32::ModuleFromAddress(address) == module;
}

bool CodeInModule(const void* object, HMODULE module)
{
    if (!object)
        return false;
    const void* table = nullptr; // the first word of a polymorphic object points at its class's table
    std::memcpy(&table, object, sizeof table);
    return InModule(table, module);
}
} // namespace HostSdk::Details

namespace {
std::string ModuleName(HMODULE module)
{
    wchar_t path[1024] = {};
    GetModuleFileNameW(module, path, 1024);
    return Win32::LinuxPathFromWindows(path);
}

void Report(HMODULE module, std::size_t count, const char* what)
{
    if (count > 0)
        std::fprintf(stderr, "host: %s was freed with %zu %s still registered; the host forgets them\n",
                     ModuleName(module).c_str(), count, what);
}

void OnModuleUnload(HMODULE module)
{
    using namespace HostSdk::Details;
    ForgetClassesOf(module);
    ForgetCoreInterfacesOf(module);
    Report(module, ForgetNotificationsOf(module), "notification callback(s)");
    Report(module, ForgetDialogMonitorsOf(module), "dialog monitor(s)");
    Report(module, ForgetMainThreadTasksOf(module), "main-thread task(s)");
    Report(module, ForgetMenuItemsOf(module), "menu item(s) showing its actions");
    Report(module, ForgetActionCallbacksOf(module), "action callback(s)");
    Report(module, ForgetDragAndDropOf(module), "drop handler(s), clip format(s) or drop type(s)");
}

struct UnloadWatch
{
    UnloadWatch() { Win32::AddModuleUnloadObserver(OnModuleUnload); }
    ~UnloadWatch() { Win32::RemoveModuleUnloadObserver(OnModuleUnload); }
} gUnloadWatch;
} // namespace
