// Action tables and the host's action manager.
#include "HostManagers.h"
#include "ModuleUnload.h"

#include <hostcore/Menus.h>
#include <hostsdk/ActionTable.h>
#include <hostsdk/ClassDesc.h>
#include <windows.h>

#include <algorithm>
#include <vector>

namespace {
// LoadStringW copies at most 1023 characters into the buffer and returns how many it copied. A
// missing resource gives 0 and so an empty MSTR, never a partial one.
MSTR LoadText(HINSTANCE instance, int id)
{
    wchar_t buffer[1024];
    const int length = LoadStringW(instance, static_cast<UINT>(id), buffer, 1024);
    return length > 0 ? MSTR(std::wstring(buffer, static_cast<std::size_t>(length))) : MSTR();
}

// An action built from its description: the table's callback carries it out.
class DescribedAction final : public ActionItem
{
public:
    // The three texts are read from the resources once, here. Later calls to the text getters hand
    // back these copies.
    DescribedAction(const ActionDescription& description, HINSTANCE instance)
        : mId(description.mCmdID), mDescription(LoadText(instance, description.mDescriptionResourceID)),
          mShortName(LoadText(instance, description.mShortNameResourceID)),
          mCategory(LoadText(instance, description.mCategoryResourceID))
    {
    }

    int GetId() override { return mId; }
    // The callback is reached through the item's table, so it exists only while that table is
    // activated. Without a table or callback the answer is FALSE, as if the action had failed.
    BOOL ExecuteAction() override
    {
        ActionCallback* callback = GetTable() ? GetTable()->GetCallback() : nullptr;
        return callback ? callback->ExecuteAction(mId) : FALSE;
    }
    void GetButtonText(MSTR& text) override { text = mShortName; }
    void GetMenuText(MSTR& text) override { text = mShortName; }
    void GetDescriptionText(MSTR& text) override { text = mDescription; }
    void GetCategoryText(MSTR& text) override { text = mCategory; }

private:
    int mId;
    MSTR mDescription;
    MSTR mShortName;
    MSTR mCategory;
};

class ActionManager final : public IActionManager
{
public:
    // Null tables and a second table with an id already registered are refused, so FindTable's
    // first match is the only one. The manager stores the pointers but never deletes them.
    BOOL RegisterActionTable(ActionTable* table) override
    {
        if (!table || FindTable(table->GetId()))
            return FALSE;
        mTables.push_back(table);
        return TRUE;
    }

    int NumActionTables() override { return static_cast<int>(mTables.size()); }
    ActionTable* GetTable(int i) override
    {
        return i >= 0 && i < NumActionTables() ? mTables[static_cast<std::size_t>(i)] : nullptr;
    }
    ActionTable* FindTable(ActionTableId id) override
    {
        for (ActionTable* table : mTables)
            if (table->GetId() == id)
                return table;
        return nullptr;
    }

    // Links the table and the callback both ways. A second activation replaces the table's
    // callback. A null callback leaves the table with none.
    BOOL ActivateActionTable(ActionCallback* callback, ActionTableId id) override
    {
        ActionTable* table = FindTable(id);
        if (!table)
            return FALSE;
        table->SetCallback(callback);
        if (callback)
            callback->SetTable(table);
        return TRUE;
    }

    // Only the callback now set on the table can deactivate it. Any other callback, or a null one,
    // gets FALSE and changes nothing.
    BOOL DeactivateActionTable(ActionCallback* callback, ActionTableId id) override
    {
        ActionTable* table = FindTable(id);
        if (!table || !callback || table->GetCallback() != callback)
            return FALSE;
        table->SetCallback(nullptr);
        callback->SetTable(nullptr);
        return TRUE;
    }

    // Removes every entry equal to the pointer. The table itself is not deleted here.
    void Unregister(ActionTable* table)
    {
        mTables.erase(std::remove(mTables.begin(), mTables.end(), table), mTables.end());
    }

    // Tables made by the module go as its classes do (the menu items that show their actions are forgotten
    // before); callbacks of the module left on other tables are its mistakes. Answers the callbacks taken.
    std::size_t ForgetOf(HMODULE module)
    {
        using HostSdk::Details::CodeInModule;
        using HostSdk::Details::InModule;
        // A table goes when either module test ties it to the module. Removed tables are only
        // dropped from the list, not deleted.
        mTables.erase(std::remove_if(mTables.begin(), mTables.end(),
                                     [module](ActionTable* table) {
                                         return InModule(table, module) || CodeInModule(table, module);
                                     }),
                      mTables.end());
        // Only callbacks left on surviving tables are counted. The callback's own table link is
        // not reset, since its code belongs to the module that is going.
        std::size_t callbacks = 0;
        for (ActionTable* table : mTables)
            if (ActionCallback* callback = table->GetCallback();
                callback && (InModule(callback, module) || CodeInModule(callback, module))) {
                table->SetCallback(nullptr);
                ++callbacks;
            }
        return callbacks;
    }

private:
    std::vector<ActionTable*> mTables;
};

// A function-local static: it is built on first use and lasts until the process exits.
ActionManager& TheActionManager()
{
    static ActionManager manager;
    return manager;
}
} // namespace

ActionTable::ActionTable(ActionTableId id, ActionContextId contextId, const MSTR& name)
    : mId(id), mContextId(contextId), mName(name)
{
}

// The accelerator table is passed on, but BuildActionTable ignores it. Only the descriptions make
// items.
ActionTable::ActionTable(ActionTableId id, ActionContextId contextId, const MSTR& name, HACCEL defaults,
                         int numIds, ActionDescription* ops, HINSTANCE instance)
    : ActionTable(id, contextId, name)
{
    BuildActionTable(defaults, numIds, ops, instance);
}

ActionTable::~ActionTable() = default;

// An index out of range gives null, where Tab throws instead.
ActionItem* ActionTable::operator[](int i) const
{
    return i >= 0 && i < Count() ? mItems[static_cast<std::size_t>(i)].get() : nullptr;
}

// A linear search. If two items share an id, the first one added wins.
ActionItem* ActionTable::GetAction(int cmdId) const
{
    for (const auto& item : mItems)
        if (item->GetId() == cmdId)
            return item.get();
    return nullptr;
}

// The item learns its table before it is stored, which DescribedAction::ExecuteAction needs to
// reach the callback. Null items are skipped.
void ActionTable::AppendOperation(ActionItem* item)
{
    if (!item)
        return;
    item->SetTable(this);
    mItems.emplace_back(item);
}

// Makes one DescribedAction per description, in order. A null ops, or numIds of 0 or less, adds
// nothing.
void ActionTable::BuildActionTable(HACCEL, int numIds, ActionDescription* ops, HINSTANCE instance)
{
    for (int i = 0; ops && i < numIds; ++i)
        AppendOperation(new DescribedAction(ops[i], instance));
}

namespace HostSdk::Details {
IActionManager* ActionManager()
{
    return &TheActionManager();
}

std::size_t ForgetActionCallbacksOf(HMODULE module)
{
    return TheActionManager().ForgetOf(module);
}

// A menu item is forgotten if its action is tied to the module, or if the table the action belongs
// to is.
std::size_t ForgetMenuItemsOf(HMODULE module)
{
    return ForgetMenuItemsOf([module](ActionItem* action) {
        const ActionTable* table = action->GetTable();
        return InModule(action, module) || CodeInModule(action, module) ||
               (table && (InModule(table, module) || CodeInModule(table, module)));
    });
}
} // namespace HostSdk::Details

namespace HostCore {
// Counts only the tables the manager accepted. Null and duplicate tables are skipped, and a null
// desc gives 0.
std::size_t RegisterActionTables(ClassDesc* desc)
{
    std::size_t registered = 0;
    for (int i = 0; desc && i < desc->NumActionTables(); ++i)
        registered += TheActionManager().RegisterActionTable(desc->GetActionTable(i)) ? 1 : 0;
    return registered;
}

// Menu items showing the table's actions are forgotten before the table leaves the manager. The
// answer is the number of menu items, not tables.
std::size_t UnregisterActionTable(ActionTable* table)
{
    if (!table)
        return 0;
    const std::size_t items = HostSdk::Details::ForgetMenuItemsOf(
        [table](ActionItem* action) { return action->GetTable() == table; });
    TheActionManager().Unregister(table);
    return items;
}

// The sum of the menu items forgotten across all of the descriptor's tables.
std::size_t UnregisterActionTables(ClassDesc* desc)
{
    std::size_t items = 0;
    for (int i = 0; desc && i < desc->NumActionTables(); ++i)
        items += UnregisterActionTable(desc->GetActionTable(i));
    return items;
}

// false when the table or the command is unknown, and result is then left untouched. true means
// the action ran. result is its answer, which is FALSE also when the table has no active callback.
bool ExecuteAction(ActionTableId tableId, int cmdId, BOOL& result)
{
    ActionTable* table = TheActionManager().FindTable(tableId);
    ActionItem* action = table ? table->GetAction(cmdId) : nullptr;
    if (!action)
        return false;
    result = action->ExecuteAction();
    return true;
}
} // namespace HostCore
