// The host's menus and its menu manager. Every menu and item lives in the host's pools (see <hostsdk/Menus.h>
// for who owns what): an item belongs to its menu once added, a menu to the manager once registered, and
// what was never handed on stays in the pool.
#include "HostManagers.h"
#include "ModuleUnload.h"

#include <hostcore/Menus.h>
#include <hostsdk/Menus.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {
class Menu;

// Holds a menu entry's title, custom-title flag, action and submenu; mOwner tells AddItem which
// list currently owns the item.
class MenuItem final : public IMenuItem
{
public:
    void SetTitle(const MCHAR* title) override { mTitle = title; }
    const MSTR& GetTitle() override { return mTitle; }
    void SetUseCustomTitle(bool use) override { mUseCustomTitle = use; }
    bool GetUseCustomTitle() override { return mUseCustomTitle; }
    // A null action clears the item and reports false.
    bool SetActionItem(ActionItem* action) override
    {
        mAction = action;
        return action != nullptr;
    }
    ActionItem* GetActionItem() override { return mAction; }
    void SetSubMenu(IMenu* menu) override { mSubMenu = menu; }
    IMenu* GetSubMenu() override { return mSubMenu; }

    Menu* mOwner = nullptr; // null while loose

private:
    MSTR mTitle;
    bool mUseCustomTitle = false;
    ActionItem* mAction = nullptr;
    IMenu* mSubMenu = nullptr;
};

// Owns the items made by GetIMenuItem until a menu adopts them; items left here last until exit.
std::vector<std::unique_ptr<MenuItem>>& LooseItems()
{
    static std::vector<std::unique_ptr<MenuItem>> items;
    return items;
}

// Takes an owned item out of a list.
std::unique_ptr<MenuItem> Take(std::vector<std::unique_ptr<MenuItem>>& items, MenuItem* item)
{
    // Items match by pointer, so an item that this list does not own gives null and its caller
    // does nothing.
    auto found = std::find_if(items.begin(), items.end(), [item](const auto& i) { return i.get() == item; });
    if (found == items.end())
        return nullptr;
    std::unique_ptr<MenuItem> taken = std::move(*found);
    items.erase(found);
    return taken;
}

class Menu final : public IMenu
{
public:
    void SetTitle(const MCHAR* title) override { mTitle = title; }
    const MSTR& GetTitle() override { return mTitle; }
    int NumItems() override { return static_cast<int>(mItems.size()); }
    IMenuItem* GetItem(int position) override
    {
        // An out-of-range position gives null rather than failing.
        return position >= 0 && position < NumItems() ? mItems[static_cast<std::size_t>(position)].get()
                                                      : nullptr;
    }

    void AddItem(IMenuItem* added, int position) override
    {
        // Only items made by this host can be added; any other IMenuItem is ignored.
        auto* item = dynamic_cast<MenuItem*>(added);
        if (!item)
            return;
        // Re-adding an item to its own menu moves it: with three items, moving the first to
        // position 2 takes it out first, leaving two, so 2 means the end.
        std::unique_ptr<MenuItem> owned =
            Take(item->mOwner ? item->mOwner->mItems : LooseItems(), item); // an item lives in one place
        if (!owned)
            return;
        owned->mOwner = this;
        // A negative or out-of-range position appends.
        const auto at = position < 0 || position > NumItems() ? mItems.end() : mItems.begin() + position;
        mItems.insert(at, std::move(owned));
    }

    void RemoveItem(int position) override
    {
        // Removing destroys the item, since the menu owns it; an invalid position is ignored.
        if (position >= 0 && position < NumItems())
            mItems.erase(mItems.begin() + position);
    }
    // Only an item of this menu is taken out and destroyed; any other item stays where it is.
    void RemoveItem(IMenuItem* item) override { Take(mItems, dynamic_cast<MenuItem*>(item)); }

    // Destroys the items the predicate names; answers how many.
    template <class Predicate> std::size_t RemoveItemsIf(Predicate names)
    {
        const std::size_t before = mItems.size();
        // remove_if moves the kept items forward and erase destroys the named ones.
        mItems.erase(std::remove_if(mItems.begin(), mItems.end(), [&](const auto& i) { return names(*i); }),
                     mItems.end());
        return before - mItems.size();
    }

private:
    MSTR mTitle;
    std::vector<std::unique_ptr<MenuItem>> mItems;
};

class MenuBarContext final : public IMenuBarContext
{
public:
    MenuBarContext(MenuContextId id, const MCHAR* name) : mId(id), mName(name) {}
    MenuContextId GetId() override { return mId; }
    MenuContextType GetType() override { return kMenuContextMenuBar; }
    const MSTR& GetName() override { return mName; }
    void SetMenu(IMenu* menu) override { mMenu = menu; }
    IMenu* GetMenu() override { return mMenu; }

private:
    MenuContextId mId;
    MSTR mName;
    IMenu* mMenu = nullptr;
};

class MenuManager final : public IMenuManager
{
public:
    // The host's own menu bar: its standard menus, each a registered menu of its own.
    MenuManager()
    {
        // The bar is registered and shown by the main context, so UnRegisterMenu always refuses
        // it.
        Menu* bar = NewMenu(L"Main Menu Bar");
        RegisterMenu(bar);
        auto context = std::make_unique<MenuBarContext>(kMainMenuBar, L"Main Menu Bar");
        context->SetMenu(bar);
        mContexts.emplace(kMainMenuBar, std::move(context));
        for (const MCHAR* title : {L"File", L"Edit", L"Rendering", L"Help"}) {
            Menu* menu = NewMenu(title);
            RegisterMenu(menu);
            IMenuItem* item = GetIMenuItem();
            item->SetSubMenu(menu);
            // Each item moves from the loose pool into the bar; appending gives the order File,
            // Edit, Rendering, Help.
            bar->AddItem(item, -1);
        }
    }

    // Every menu is owned by the manager from creation, registered or not; GetIMenu creates menus
    // here too.
    Menu* NewMenu(const MCHAR* title = L"")
    {
        mMenus.push_back(std::make_unique<Menu>());
        mMenus.back()->SetTitle(title);
        return mMenus.back().get();
    }

    BOOL RegisterMenu(IMenu* menu, DWORD = 0) override
    {
        auto* own = Find(menu);
        // Only menus this manager made can be registered, and each only once.
        if (!own || Registered(own))
            return FALSE;
        mRegistered.push_back(own);
        return TRUE;
    }

    BOOL UnRegisterMenu(IMenu* menu) override
    {
        auto* own = Find(menu);
        // A menu that a context shows stays registered, so no context is left pointing at a
        // destroyed menu.
        if (!own || !Registered(own) || ShownByContext(own))
            return FALSE;
        mRegistered.erase(std::find(mRegistered.begin(), mRegistered.end(), own));
        // Items in other menus that open this menu are destroyed, while loose items only lose
        // their submenu; the menu then goes, with its own items.
        for (const auto& other : mMenus)
            other->RemoveItemsIf([own](MenuItem& item) { return item.GetSubMenu() == own; });
        for (const auto& item : LooseItems())
            if (item->GetSubMenu() == own)
                item->SetSubMenu(nullptr);
        mMenus.erase(
            std::find_if(mMenus.begin(), mMenus.end(), [own](const auto& m) { return m.get() == own; }));
        return TRUE;
    }

    IMenu* FindMenu(const MCHAR* title) override
    {
        // Only registered menus are searched, by exact, case-sensitive title; the earliest
        // registered match wins, and a null title finds nothing.
        for (Menu* menu : mRegistered)
            if (title && menu->GetTitle() == MSTR(title))
                return menu;
        return nullptr;
    }

    BOOL RegisterMenuBarContext(MenuContextId id, const MCHAR* name) override
    {
        // A duplicate id is refused and the existing context is kept; a null name is stored as
        // empty.
        if (mContexts.count(id))
            return FALSE;
        mContexts.emplace(id, std::make_unique<MenuBarContext>(id, name ? name : L""));
        return TRUE;
    }

    IMenuContext* GetContext(MenuContextId id) override
    {
        auto found = mContexts.find(id);
        return found == mContexts.end() ? nullptr : found->second.get();
    }

    // at() would throw without the main context, but the constructor adds it and no member shown
    // removes contexts.
    IMenu* GetMainMenuBar() override { return mContexts.at(kMainMenuBar)->GetMenu(); }

    // Only counts requests; HostCore::MenuBarUpdates reads the count.
    void UpdateMenuBar() override { ++mUpdates; }

    std::size_t Updates() const { return mUpdates; }

    std::size_t ForgetItems(const std::function<bool(ActionItem*)>& shows)
    {
        // Items without an action are never forgotten.
        auto named = [&shows](MenuItem& item) { return item.GetActionItem() && shows(item.GetActionItem()); };
        std::size_t forgotten = 0;
        for (const auto& menu : mMenus)
            forgotten += menu->RemoveItemsIf(named);
        auto& loose = LooseItems();
        const std::size_t before = loose.size();
        loose.erase(std::remove_if(loose.begin(), loose.end(), [&](const auto& i) { return named(*i); }),
                    loose.end());
        // The answer counts destroyed items over all menus plus the loose pool.
        return forgotten + before - loose.size();
    }

private:
    Menu* Find(IMenu* menu) const
    {
        auto found =
            std::find_if(mMenus.begin(), mMenus.end(), [menu](const auto& m) { return m.get() == menu; });
        return found == mMenus.end() ? nullptr : found->get();
    }
    bool Registered(Menu* menu) const
    {
        return std::find(mRegistered.begin(), mRegistered.end(), menu) != mRegistered.end();
    }
    bool ShownByContext(Menu* menu) const
    {
        for (const auto& [id, context] : mContexts)
            if (context->GetMenu() == menu)
                return true;
        return false;
    }

    std::vector<std::unique_ptr<Menu>> mMenus; // every live menu
    std::vector<Menu*> mRegistered;            // in the order registered
    std::map<MenuContextId, std::unique_ptr<MenuBarContext>> mContexts;
    std::size_t mUpdates = 0;
};

MenuManager& TheMenuManager()
{
    // The first use builds the standard menu bar.
    static MenuManager manager;
    return manager;
}
} // namespace

IMenu* GetIMenu()
{
    // The new menu is owned by the manager, unregistered and untitled.
    return TheMenuManager().NewMenu();
}

IMenuItem* GetIMenuItem()
{
    // The new item stays in the loose pool until a menu adds it.
    LooseItems().push_back(std::make_unique<MenuItem>());
    return LooseItems().back().get();
}

namespace HostSdk::Details {
IMenuManager* MenuManager()
{
    return &TheMenuManager();
}

std::size_t ForgetMenuItemsOf(const std::function<bool(ActionItem*)>& shows)
{
    return TheMenuManager().ForgetItems(shows);
}
} // namespace HostSdk::Details

namespace HostCore {
std::size_t MenuBarUpdates()
{
    // Counts UpdateMenuBar calls since the manager was built.
    return TheMenuManager().Updates();
}
} // namespace HostCore
