/*
 * Keeps the core interfaces in one map keyed by interface id, guarded by a single mutex, and
 * answers lookups by id or by internal name. Registration keeps the first descriptor for an id,
 * and unregistration removes an entry only if it holds that same descriptor.
 * ForgetCoreInterfacesOf drops each entry whose object or code lies in an unloading module.
 */
#include "CoreInterfaceRegistry.h"
#include "ModuleUnload.h"

#include <hostcore/Host.h>
#include <hostsdk/CoreInterface.h>
#include <win32/Paths.h>

#include <cstdio>
#include <map>
#include <mutex>

namespace {
std::mutex& RegistryLock()
{
    static std::mutex lock;
    return lock;
}

// Ordered by id; registration order does not matter to anyone.
std::map<Interface_ID, FPInterfaceDesc*>& Registry()
{
    static std::map<Interface_ID, FPInterfaceDesc*> registry;
    return registry;
}
} // namespace

namespace HostCore::Details {
bool RegisterCoreInterface(FPInterfaceDesc* desc)
{
    std::lock_guard<std::mutex> lock(RegistryLock());
    // emplace leaves an existing entry untouched, so a second descriptor with the same id is
    // reported and rejected.
    if (!Registry().emplace(desc->ID, desc).second) {
        std::fprintf(stderr, "host: a core interface with the id (0x%08x, 0x%08x) is registered already\n",
                     desc->ID.PartA(), desc->ID.PartB());
        return false;
    }
    return true;
}

void UnregisterCoreInterface(FPInterfaceDesc* desc)
{
    std::lock_guard<std::mutex> lock(RegistryLock());
    auto found = Registry().find(desc->ID);
    // Comparing the pointer stops the unregistration of a rejected duplicate from removing the
    // descriptor that was registered first.
    if (found != Registry().end() && found->second == desc)
        Registry().erase(found);
}
} // namespace HostCore::Details

FPInterface* GetCOREInterface(Interface_ID id)
{
    std::lock_guard<std::mutex> lock(RegistryLock());
    auto found = Registry().find(id);
    return found == Registry().end() ? nullptr : found->second;
}

namespace HostCore {
std::vector<FPInterfaceDesc*> CoreInterfaces()
{
    std::lock_guard<std::mutex> lock(RegistryLock());
    std::vector<FPInterfaceDesc*> all;
    for (const auto& entry : Registry())
        all.push_back(entry.second);
    return all;
}

FPInterfaceDesc* FindCoreInterface(std::wstring_view name)
{
    std::lock_guard<std::mutex> lock(RegistryLock());
    for (const auto& entry : Registry())
        if (Win32::EqualIgnoringAsciiCase(entry.second->internal_name.ToStdWString(), name))
            return entry.second;
    return nullptr;
}
} // namespace HostCore

namespace HostSdk::Details {
std::size_t ForgetCoreInterfacesOf(HMODULE module)
{
    std::lock_guard<std::mutex> lock(RegistryLock());
    std::size_t forgotten = 0;
    for (auto it = Registry().begin(); it != Registry().end();)
        if (InModule(it->second, module) || CodeInModule(it->second, module)) {
            // erase returns the next entry, so the loop moves on without skipping any.
            it = Registry().erase(it);
            ++forgotten;
        } else {
            ++it;
        }
    return forgotten;
}
} // namespace HostSdk::Details
