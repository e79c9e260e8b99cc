#pragma once
// Actions: the commands that menu items, toolbars and keys point at. An action table holds the action items
// of one part of the host or of a plug-in under a table id; the host registers with its action manager the
// tables that class descriptors offer (ClassDesc::GetActionTable) when it loads their module, and forgets
// them when the module goes. Activating a table gives it the callback that carries its actions out; until
// then its actions do nothing. Main thread only.
#include <hostsdk/HostText.h>
#include <win32/WinTypes.h>

#include <memory>
#include <vector>

using ActionTableId = DWORD;
using ActionContextId = DWORD;

// One action of a table built from descriptions: its command id and the ids of its texts in the module's
// string table.
struct ActionDescription
{
    int mCmdID;
    int mDescriptionResourceID;
    int mShortNameResourceID;
    int mCategoryResourceID;
};

class ActionTable;

// Carries out the actions of the table it was activated for.
class ActionCallback
{
public:
    ActionCallback() = default;
    ActionCallback(const ActionCallback&) = delete;
    ActionCallback& operator=(const ActionCallback&) = delete;
    virtual ~ActionCallback() = default;

    // TRUE when the action did what it stands for.
    virtual BOOL ExecuteAction(int id) = 0;

    ActionTable* GetTable() const { return mTable; }
    void SetTable(ActionTable* table) { mTable = table; }

private:
    ActionTable* mTable = nullptr;
};

class ActionItem
{
public:
    ActionItem() = default;
    ActionItem(const ActionItem&) = delete;
    ActionItem& operator=(const ActionItem&) = delete;
    virtual ~ActionItem() = default;

    virtual int GetId() = 0;
    // FALSE when the action did nothing (its table is not activated, or the callback answered FALSE).
    virtual BOOL ExecuteAction() = 0;
    virtual void GetButtonText(MSTR& text) = 0;
    virtual void GetMenuText(MSTR& text) = 0;
    virtual void GetDescriptionText(MSTR& text) = 0;
    virtual void GetCategoryText(MSTR& text) = 0;

    // The table that holds the item (set when a table takes it).
    ActionTable* GetTable() const { return mTable; }
    void SetTable(ActionTable* table) { mTable = table; }

private:
    ActionTable* mTable = nullptr;
};

// A table owns its action items.
class ActionTable
{
public:
    ActionTable(ActionTableId id, ActionContextId contextId, const MSTR& name);
    // Builds the table's actions at once (see BuildActionTable).
    ActionTable(ActionTableId id, ActionContextId contextId, const MSTR& name, HACCEL defaults, int numIds,
                ActionDescription* ops, HINSTANCE instance);
    ActionTable(const ActionTable&) = delete;
    ActionTable& operator=(const ActionTable&) = delete;
    virtual ~ActionTable();

    ActionTableId GetId() const { return mId; }
    ActionContextId GetContextId() const { return mContextId; }
    const MSTR& GetName() const { return mName; }

    int Count() const { return static_cast<int>(mItems.size()); }
    // The item at that place, or null.
    ActionItem* operator[](int i) const;
    // The item with that command id, or null.
    ActionItem* GetAction(int cmdId) const;
    // Takes the item.
    void AppendOperation(ActionItem* item);

    // Appends one action per description, its texts loaded from the string table of the module instance:
    // the short name is the button and menu text. Keyboard accelerators are not offered (defaults is null).
    void BuildActionTable(HACCEL defaults, int numIds, ActionDescription* ops, HINSTANCE instance);

    ActionCallback* GetCallback() const { return mCallback; }
    void SetCallback(ActionCallback* callback) { mCallback = callback; }

private:
    ActionTableId mId;
    ActionContextId mContextId;
    MSTR mName;
    std::vector<std::unique_ptr<ActionItem>> mItems;
    ActionCallback* mCallback = nullptr;
};

// The host's action manager (GetCOREInterface()->GetActionManager()).
class IActionManager
{
public:
    virtual ~IActionManager() = default;

    // FALSE for null or when a table with that id is registered. The manager does not own the table.
    virtual BOOL RegisterActionTable(ActionTable* table) = 0;
    virtual int NumActionTables() = 0;
    virtual ActionTable* GetTable(int i) = 0;
    virtual ActionTable* FindTable(ActionTableId id) = 0;
    // Gives the registered table with that id the callback; FALSE when no such table is registered.
    virtual BOOL ActivateActionTable(ActionCallback* callback, ActionTableId id) = 0;
    // Takes the callback from the table again; FALSE when the table does not have that callback.
    virtual BOOL DeactivateActionTable(ActionCallback* callback, ActionTableId id) = 0;
};
