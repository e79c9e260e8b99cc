#pragma once
// The host's menus: a menu is a titled list of items; an item shows an action (its menu text, or a custom
// title) or opens a sub-menu. The menu manager keeps the registered menus and the menu contexts; the main
// menu bar is the menu of the context kMainMenuBar. Main thread only.
//
// Ownership: GetIMenu and GetIMenuItem make new objects, which the host keeps. An item added to a menu
// belongs to that menu, and RemoveItem destroys it. A registered menu belongs to the menu manager, and
// UnRegisterMenu destroys it, together with every item of a registered menu that opens it as a sub-menu.
#include <hostsdk/HostText.h>
#include <win32/WinTypes.h>

class ActionItem;
class IMenu;

using MenuContextId = DWORD;
constexpr MenuContextId kMainMenuBar = 1;

enum MenuContextType { kMenuContextMenuBar = 0 };

class IMenuItem
{
public:
    virtual ~IMenuItem() = default;

    virtual void SetTitle(const MCHAR* title) = 0;
    virtual const MSTR& GetTitle() = 0;
    // Whether the item shows its own title instead of its action's menu text.
    virtual void SetUseCustomTitle(bool use) = 0;
    virtual bool GetUseCustomTitle() = 0;
    // The action the item carries out; FALSE for null.
    virtual bool SetActionItem(ActionItem* action) = 0;
    virtual ActionItem* GetActionItem() = 0;
    // The menu the item opens (not owned).
    virtual void SetSubMenu(IMenu* menu) = 0;
    virtual IMenu* GetSubMenu() = 0;
};

class IMenu
{
public:
    virtual ~IMenu() = default;

    virtual void SetTitle(const MCHAR* title) = 0;
    virtual const MSTR& GetTitle() = 0;
    virtual int NumItems() = 0;
    // The item at that place, or null.
    virtual IMenuItem* GetItem(int position) = 0;
    // Takes the item and puts it at that place (-1, or past the end: at the end).
    virtual void AddItem(IMenuItem* item, int position = -1) = 0;
    // Removes and destroys the item at that place.
    virtual void RemoveItem(int position) = 0;
    virtual void RemoveItem(IMenuItem* item) = 0;
};

class IMenuContext
{
public:
    virtual ~IMenuContext() = default;
    virtual MenuContextId GetId() = 0;
    virtual MenuContextType GetType() = 0;
    virtual const MSTR& GetName() = 0;
};

class IMenuBarContext : public IMenuContext
{
public:
    // The context's menu (a registered menu, or null for none).
    virtual void SetMenu(IMenu* menu) = 0;
    virtual IMenu* GetMenu() = 0;
};

class IMenuManager
{
public:
    virtual ~IMenuManager() = default;

    // Takes the menu; FALSE for null or a menu registered already.
    virtual BOOL RegisterMenu(IMenu* menu, DWORD flags = 0) = 0;
    // Destroys the menu (see above); FALSE, leaving it, for a menu that is not registered or that is still
    // the menu of a menu context (the main menu bar included).
    virtual BOOL UnRegisterMenu(IMenu* menu) = 0;
    // The first registered menu with that title, or null.
    virtual IMenu* FindMenu(const MCHAR* title) = 0;
    // FALSE when a context with that id is registered.
    virtual BOOL RegisterMenuBarContext(MenuContextId id, const MCHAR* name) = 0;
    virtual IMenuContext* GetContext(MenuContextId id) = 0;
    virtual IMenu* GetMainMenuBar() = 0;
    // Shows the menu bar again with its changes.
    virtual void UpdateMenuBar() = 0;
};

IMenu* GetIMenu();
IMenuItem* GetIMenuItem();
