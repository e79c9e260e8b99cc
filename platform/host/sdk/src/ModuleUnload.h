#pragma once
// What a module leaves behind when it is freed: the host's registries forget the entries whose code or
// object lies in the module (see ModuleUnload.cpp). Each function answers how many it forgot.
#include <windows.h>

#include <cstddef>

namespace HostSdk::Details {
// Whether the address lies in the module's code or data.
bool InModule(const void* address, HMODULE module);
// Whether a polymorphic object's class (its virtual table) comes from the module.
bool CodeInModule(const void* object, HMODULE module);

std::size_t ForgetClassesOf(HMODULE module);
std::size_t ForgetCoreInterfacesOf(HMODULE module);
std::size_t ForgetNotificationsOf(HMODULE module);
std::size_t ForgetDialogMonitorsOf(HMODULE module);
std::size_t ForgetMainThreadTasksOf(HMODULE module);
} // namespace HostSdk::Details
