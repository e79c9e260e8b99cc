#pragma once
// The host's side of menus and actions: registering the action tables of a plug-in's class descriptors,
// carrying out an action as a click on its menu item or key would, and what the menu bar went through. The
// menus themselves are read through the SDK's menu manager (GetCOREInterface()->GetMenuManager()). Main
// thread only.
#include <hostsdk/ActionTable.h>

#include <cstddef>

class ClassDesc;

namespace HostCore {
// Registers the action tables the descriptor offers (NumActionTables, GetActionTable) with the action
// manager, as the host does for each class of a module it loads; answers how many it registered.
std::size_t RegisterActionTables(ClassDesc* desc);
// Unregisters them again, with the menu items that show their actions; answers how many items went (items
// a plug-in should have removed itself).
std::size_t UnregisterActionTables(ClassDesc* desc);
// Unregisters one table, with the menu items that show its actions; answers how many items went.
std::size_t UnregisterActionTable(ActionTable* table);

// Carries out the action cmdId of the registered table tableId; false when there is no such action.
bool ExecuteAction(ActionTableId tableId, int cmdId, BOOL& result);

// How often the menu bar was updated (IMenuManager::UpdateMenuBar) since the host started.
std::size_t MenuBarUpdates();
} // namespace HostCore
