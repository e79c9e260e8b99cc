// The host's menus and actions: the main menu bar, registering and unregistering menus and contexts, and
// action tables built from a module's strings, carried out through the callback of their activation.
#include <hostcore/Menus.h>
#include <hostsdk/ActionTable.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/Menus.h>
#include <win32/Paths.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Shortcut to the core interface's menu manager, used by the menu tests and by the action test
// below.
IMenuManager* Menus()
{
    return GetCOREInterface()->GetMenuManager();
}

// Lists what each item opens: the submenu's title, or "(item)" for an item without a submenu. This
// lets a whole bar's layout be compared as one vector.
std::vector<std::wstring> SubMenuTitles(IMenu* menu)
{
    std::vector<std::wstring> titles;
    for (int i = 0; i < menu->NumItems(); ++i)
        titles.push_back(menu->GetItem(i)->GetSubMenu()
                             ? menu->GetItem(i)->GetSubMenu()->GetTitle().ToStdWString()
                             : L"(item)");
    return titles;
}

TEST(Menus, TheMainMenuBarIsTheMenuOfItsContextAndStaysRegistered)
{
    // The bar must be the very menu that its kMainMenuBar context returns. FindMenu must reach the
    // same Edit submenu that sits at index 1 of the bar.
    IMenu* bar = Menus()->GetMainMenuBar();
    auto* context = dynamic_cast<IMenuBarContext*>(Menus()->GetContext(kMainMenuBar));
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetMenu(), bar);
    EXPECT_EQ(SubMenuTitles(bar), (std::vector<std::wstring>{L"File", L"Edit", L"Rendering", L"Help"}));
    EXPECT_EQ(Menus()->FindMenu(L"Edit"), bar->GetItem(1)->GetSubMenu());
    // The main bar and its context are fixed: unregistering the bar is refused, and so is
    // registering its context id a second time.
    EXPECT_FALSE(Menus()->UnRegisterMenu(bar));
    EXPECT_FALSE(Menus()->RegisterMenuBarContext(kMainMenuBar, L"again"));
}

TEST(Menus, UnregisteringAMenuTakesItAndTheItemsThatOpenItAway)
{
    IMenu* bar = Menus()->GetMainMenuBar();
    // The count is taken first so that the end of the test can check that the opener added below
    // was removed again.
    const int barItems = bar->NumItems();
    IMenu* menu = GetIMenu();
    menu->SetTitle(L"Extras");
    EXPECT_FALSE(Menus()->UnRegisterMenu(menu)); // not registered
    ASSERT_TRUE(Menus()->RegisterMenu(menu));
    // A menu can be registered only once, so the second call is refused.
    EXPECT_FALSE(Menus()->RegisterMenu(menu));
    for (const MCHAR* title : {L"one", L"two", L"three"}) {
        IMenuItem* item = GetIMenuItem();
        item->SetTitle(title);
        menu->AddItem(item);
    }
    IMenuItem* first = GetIMenuItem();
    first->SetTitle(L"first");
    // AddItem with a position inserts there, giving first, one, two, three. RemoveItem(2) then
    // drops "two" and leaves "three" at index 2, with three items in all.
    menu->AddItem(first, 0);
    EXPECT_EQ(menu->GetItem(0), first);
    menu->RemoveItem(2);
    EXPECT_EQ(menu->NumItems(), 3);
    EXPECT_EQ(menu->GetItem(2)->GetTitle(), MSTR(L"three"));

    // This item opens the menu from the main bar. Unregistering the menu later must remove this
    // item as well.
    IMenuItem* opener = GetIMenuItem();
    opener->SetSubMenu(menu);
    bar->AddItem(opener);
    EXPECT_EQ(bar->NumItems(), barItems + 1);

    // While a context shows it, it stays.
    ASSERT_TRUE(Menus()->RegisterMenuBarContext(0x7E57, L"Extras bar"));
    // A static cast is enough here, since the id was just registered as a menu bar context.
    auto* context = static_cast<IMenuBarContext*>(Menus()->GetContext(0x7E57));
    EXPECT_EQ(context->GetName(), MSTR(L"Extras bar"));
    context->SetMenu(menu);
    EXPECT_FALSE(Menus()->UnRegisterMenu(menu));
    EXPECT_EQ(Menus()->FindMenu(L"Extras"), menu);
    // Clearing the context's menu is what lets the unregister below succeed, where the same call
    // failed just before.
    context->SetMenu(nullptr);

    // The update count is read first so that exactly one update from UpdateMenuBar can be seen.
    const std::size_t updates = HostCore::MenuBarUpdates();
    ASSERT_TRUE(Menus()->UnRegisterMenu(menu));
    Menus()->UpdateMenuBar();
    EXPECT_EQ(HostCore::MenuBarUpdates(), updates + 1);
    EXPECT_EQ(Menus()->FindMenu(L"Extras"), nullptr);
    // The opener went away with the menu, so the bar is back to its count from before the test.
    EXPECT_EQ(bar->NumItems(), barItems);
}

// Action texts come from the string table of the host's test plug-in.
class Actions : public ::testing::Test
{
protected:
    // Loads the test plug-in before each test so that its string table can supply action texts.
    // TEST_PLUGIN_PATH is converted to a Windows path first, and TearDown frees the module after
    // each test.
    void SetUp() override
    {
        mModule = LoadLibraryW(Win32::WindowsPathFromLinux(TEST_PLUGIN_PATH).c_str());
        ASSERT_NE(mModule, nullptr);
    }
    void TearDown() override { FreeLibrary(mModule); }

    HMODULE mModule = nullptr;
};

struct RecordingCallback : ActionCallback
{
    // Records every id it is asked to run and reports success only for id 1, so actions 1 and 7
    // give different results.
    BOOL ExecuteAction(int id) override
    {
        executed.push_back(id);
        return id == 1;
    }
    std::vector<int> executed;
};

TEST_F(Actions, ATableBuiltFromDescriptionsRunsThroughItsActivation)
{
    // The first field of each description is the action id that GetAction looks up, so the ids in
    // the table are 1, 7 and 9. The remaining fields pick strings from mModule.
    ActionDescription descriptions[] = {{1, 2, 3, 1}, {7, 4, 5, 1}, {9, 99, 98, 97}};
    ActionTable table(0x7E570100, 0x7E570101, MSTR(L"Recorded"), nullptr, 3, descriptions, mModule);
    ASSERT_EQ(table.Count(), 3);
    ActionItem* hello = table.GetAction(1);
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(table[0], hello);
    EXPECT_EQ(hello->GetTable(), &table);
    MSTR text;
    hello->GetMenuText(text);
    EXPECT_EQ(text, MSTR(L"Hello"));
    hello->GetButtonText(text);
    EXPECT_EQ(text, MSTR(L"Hello"));
    hello->GetDescriptionText(text);
    EXPECT_EQ(text, MSTR(L"Says hello"));
    hello->GetCategoryText(text);
    EXPECT_EQ(text, MSTR(L"TestActions"));
    table.GetAction(9)->GetMenuText(text);
    EXPECT_TRUE(text.isNull()); // no such string
    // 2 is not among the ids 1, 7 and 9, so there is no action for it.
    EXPECT_EQ(table.GetAction(2), nullptr);

    IActionManager* actions = GetCOREInterface()->GetActionManager();
    RecordingCallback callback;
    EXPECT_FALSE(actions->ActivateActionTable(&callback, table.GetId())); // not registered yet
    ASSERT_TRUE(actions->RegisterActionTable(&table));
    // The twin uses the same table id, so registering it is refused, and FindTable still returns
    // the first table.
    ActionTable twin(0x7E570100, 0, MSTR(L"Twin"));
    EXPECT_FALSE(actions->RegisterActionTable(&twin));
    EXPECT_EQ(actions->FindTable(0x7E570100), &table);

    // result starts TRUE, so reading FALSE after the first call shows that ExecuteAction wrote it.
    BOOL result = TRUE;
    ASSERT_TRUE(HostCore::ExecuteAction(table.GetId(), 1, result));
    EXPECT_FALSE(result); // no callback yet: nothing happens
    ASSERT_TRUE(actions->ActivateActionTable(&callback, table.GetId()));
    EXPECT_EQ(callback.GetTable(), &table);
    ASSERT_TRUE(HostCore::ExecuteAction(table.GetId(), 1, result));
    EXPECT_TRUE(result);
    // Action 7 runs, but the callback returns FALSE for it. Action 2 is not in the table, so
    // ExecuteAction itself fails and never reaches the callback, which leaves executed at {1, 7}.
    ASSERT_TRUE(HostCore::ExecuteAction(table.GetId(), 7, result));
    EXPECT_FALSE(result);
    EXPECT_FALSE(HostCore::ExecuteAction(table.GetId(), 2, result));
    EXPECT_EQ(callback.executed, (std::vector<int>{1, 7}));

    RecordingCallback other;
    // Only the callback that activated the table can deactivate it. Afterwards the item's own
    // ExecuteAction returns false and records nothing.
    EXPECT_FALSE(actions->DeactivateActionTable(&other, table.GetId()));
    EXPECT_TRUE(actions->DeactivateActionTable(&callback, table.GetId()));
    EXPECT_FALSE(hello->ExecuteAction());
    EXPECT_EQ(callback.executed.size(), 2u);

    // Unregistering takes the menu items that show the table's actions with it.
    IMenuItem* item = GetIMenuItem();
    item->SetActionItem(hello);
    IMenu* bar = Menus()->GetMainMenuBar();
    bar->AddItem(item);
    const int barItems = bar->NumItems();
    // The call returns 1, matching the one menu item that showed an action of this table, and that
    // item leaves the bar.
    EXPECT_EQ(HostCore::UnregisterActionTable(&table), 1u);
    EXPECT_EQ(bar->NumItems(), barItems - 1);
    EXPECT_EQ(actions->FindTable(0x7E570100), nullptr);

    // A descriptor's tables, as the host registers them for a module it loads.
    ClassDesc* menusDesc = reinterpret_cast<ClassDesc* (*)(int)>(
        reinterpret_cast<void (*)()>(GetProcAddress(mModule, "LibClassDesc")))(1);
    const int tables = actions->NumActionTables();
    EXPECT_EQ(HostCore::RegisterActionTables(menusDesc), 1u);
    EXPECT_EQ(actions->NumActionTables(), tables + 1);
    // Unregistering the descriptor's tables brings the host's table count back to where it was
    // before registering.
    EXPECT_EQ(HostCore::UnregisterActionTables(menusDesc), 0u);
    EXPECT_EQ(actions->NumActionTables(), tables);
}
} // namespace
