#pragma once
// The host's managers that the core interface hands out (Interface::GetMenuManager, GetActionManager).
class IActionManager;
class IMenuManager;

namespace HostSdk::Details {
IActionManager* ActionManager();
IMenuManager* MenuManager();
} // namespace HostSdk::Details
