#pragma once
// What a module leaves behind when it is freed: the host's registries forget the entries whose code or
// object lies in the module (see ModuleUnload.cpp). Each function answers how many it forgot.
#include <windows.h>

#include <cstddef>
#include <functional>

class ActionItem;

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
// Action tables made by the module, silently; answers the module's callbacks taken from other tables.
std::size_t ForgetActionCallbacksOf(HMODULE module);
// Destroys the menu items whose action the predicate names.
std::size_t ForgetMenuItemsOf(const std::function<bool(ActionItem*)>& shows);
// Menu items that show the actions of the module's tables (or actions of its own classes).
std::size_t ForgetMenuItemsOf(HMODULE module);
// Drop handlers of the module enabled on windows, its clip formats and its file drop types.
std::size_t ForgetDragAndDropOf(HMODULE module);
} // namespace HostSdk::Details
