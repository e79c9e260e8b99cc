// Commands about the host's menus and actions: list the main menu bar and a menu, and carry out an action
// as a click on its menu item would. An action's calls of the shell (web pages it opens) are shown, since
// the stand-in opens nothing.
#include "HostApplication.h"
#include "ValueText.h"

#include <hostcore/Menus.h>
#include <hostsdk/ActionTable.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/Menus.h>
#include <win32/Paths.h>
#include <win32/Shell.h>

#include <cstdlib>

namespace HostApp {
namespace {
std::string Utf8(const MSTR& text)
{
    return Win32::Utf8FromWide(text.ToStdWString());
}

// What the item shows: its own title when it uses one, else its action's menu text, else its sub-menu's
// title.
std::string ShownTitle(IMenuItem& item)
{
    MSTR title = item.GetTitle();
    if (!item.GetUseCustomTitle() && item.GetActionItem())
        item.GetActionItem()->GetMenuText(title);
    else if (title.isNull() && item.GetSubMenu())
        title = item.GetSubMenu()->GetTitle();
    return Utf8(title);
}

void PrintMenu(HostApplication& app, const char* kind, IMenu& menu)
{
    app.Out() << kind << " \"" << Utf8(menu.GetTitle()) << "\": " << menu.NumItems() << " items\n";
    for (int i = 0; i < menu.NumItems(); ++i) {
        IMenuItem* item = menu.GetItem(i);
        app.Out() << "  " << i + 1 << " \"" << ShownTitle(*item) << "\"";
        if (ActionItem* action = item->GetActionItem())
            app.Out() << " action " << (action->GetTable() ? Hex(action->GetTable()->GetId()) : "(no table)")
                      << " " << action->GetId();
        if (IMenu* subMenu = item->GetSubMenu())
            app.Out() << " menu \"" << Utf8(subMenu->GetTitle()) << "\"";
        app.Out() << "\n";
    }
}

bool ListMenuBar(HostApplication& app, const Arguments&)
{
    PrintMenu(app, "menu bar", *GetCOREInterface()->GetMenuManager()->GetMainMenuBar());
    return true;
}

bool ListMenu(HostApplication& app, const Arguments& a)
{
    IMenu* menu = GetCOREInterface()->GetMenuManager()->FindMenu(Win32::WideFromUtf8(a[0]).c_str());
    if (!menu)
        return app.Fail("no menu titled " + a[0]);
    PrintMenu(app, "menu", *menu);
    return true;
}

// A table by its id (as listings print it) or its name.
ActionTable* FindTable(const std::string& word)
{
    IActionManager* actions = GetCOREInterface()->GetActionManager();
    char* end = nullptr;
    const unsigned long id = std::strtoul(word.c_str(), &end, 0);
    if (!word.empty() && *end == '\0')
        if (ActionTable* table = actions->FindTable(static_cast<ActionTableId>(id)))
            return table;
    const std::wstring name = Win32::WideFromUtf8(word);
    for (int i = 0; i < actions->NumActionTables(); ++i)
        if (actions->GetTable(i)->GetName() == MSTR(name))
            return actions->GetTable(i);
    return nullptr;
}

bool RunAction(HostApplication& app, const Arguments& a)
{
    ActionTable* table = FindTable(a[0]);
    if (!table)
        return app.Fail("no action table " + a[0]);
    int id = 0;
    if (!ParseInt(a[1], id) || !table->GetAction(id))
        return app.Fail("no action " + a[1] + " in the table " + a[0]);
    const std::size_t shellCallsBefore = Win32::ShellExecuteCalls().size();
    BOOL result = FALSE;
    HostCore::ExecuteAction(table->GetId(), id, result);
    const auto shellCalls = Win32::ShellExecuteCalls();
    for (std::size_t i = shellCallsBefore; i < shellCalls.size(); ++i)
        app.Out() << "shell " << Win32::Utf8FromWide(shellCalls[i].operation) << " \""
                  << Win32::Utf8FromWide(shellCalls[i].file) << "\"\n";
    app.Out() << "action " << Hex(table->GetId()) << " " << id << " answered " << (result ? "TRUE" : "FALSE")
              << "\n";
    return true;
}
} // namespace

void AddMenuCommands(CommandTable& table)
{
    table.Add({"menubar", "", "list the items of the main menu bar", 0, 0, ListMenuBar});
    table.Add({"menu", "TITLE", "list the items of a registered menu", 1, 1, ListMenu});
    table.Add({"action", "TABLE ID",
               "carry out an action of a registered action table (its id or name), as its menu item does", 2,
               2, RunAction});
}
} // namespace HostApp
