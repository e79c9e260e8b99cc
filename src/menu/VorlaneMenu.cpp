/*
 * Builds the Vorlane menu under the host's main menu bar and runs its actions. Start listens for
 * notifications 245 and 239. The first of them to arrive calls BuildMenu, which removes earlier
 * Vorlane menus, registers a new one with eight items plus an opener at the end of the main menu,
 * and then listens for 245 alone, so each later 245 rebuilds it. Stop drops the listeners, the
 * menus and the action table's activation.
 */
#include "menu/VorlaneMenu.h"

#include "menu/VorlaneMenuActionTable.h"
#include "menu/VorlaneSettingsDialogLauncher.h"
#include "module/VorlaneMenuManagerClassDesc.h"
#include "module/VorlaneStrings.h"

#include <hostsdk/Assert.h>
#include <hostsdk/MaxScript.h>
#include <windows.h>

#include <string>

namespace {
constexpr int kMenusNotification = 245;
constexpr int kStartupNotification = 239;
constexpr const MCHAR* kMenuTitle = L"Vorlane";

// Set by GetInstance, so StopIfStarted finds nothing to stop before the instance has been asked
// for.
VorlaneMenu* gMenu = nullptr; // once built

// The script files of the actions that run one, under the host's installation folder.
const MCHAR* ScriptOf(int id)
{
    // Only actions 2, 3, 4, 7 and 8 have a script; any other id answers null, which ExecuteAction
    // turns into FALSE.
    switch (id) {
    case kBatchImportAction: return L"\\scripts\\VorlaneScripts\\VorlaneBatchLoad.mse";
    case kToArnoldAction: return L"\\scripts\\VorlaneScripts\\VorlaneToArnold.mse";
    case kToVrayAction: return L"\\scripts\\VorlaneScripts\\VorlaneToVRay.mse";
    case kToOctaneAction: return L"\\scripts\\VorlaneScripts\\VorlaneToOctane.mse";
    case kToCoronaAction: return L"\\scripts\\VorlaneScripts\\VorlaneToCorona.mse";
    default: return nullptr;
    }
}

BOOL RunScript(const MCHAR* script)
{
    // The relative path begins with a backslash and is appended to the installation folder as is;
    // the error text the run fills is not read.
    const std::wstring path = std::wstring(GetCOREInterface()->GetDir(APP_INSTALL_DIR)) + script;
    MCHAR error[FILEIN_ERROR_MESSAGE_SIZE];
    return filein_script_ex(path.c_str(), error);
}

BOOL OpenWebPage(const MCHAR* address)
{
    ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
    // The action answers FALSE whatever ShellExecuteW does.
    return FALSE;
}

IMenuManager* Menus()
{
    return GetCOREInterface()->GetMenuManager();
}

IMenuBarContext* MenuBarContext(IMenuManager* menus, MenuContextId id)
{
    IMenuContext* context = menus->GetContext(id);
    return context && context->GetType() == kMenuContextMenuBar ? static_cast<IMenuBarContext*>(context)
                                                                : nullptr;
}
} // namespace

VorlaneMenu* VorlaneMenu::GetInstance()
{
    static VorlaneMenu instance;
    gMenu = &instance;
    return &instance;
}

void VorlaneMenu::StopIfStarted()
{
    // Stop clears mStarted, so a Stop already done by the host is not repeated here.
    if (gMenu && gMenu->mStarted)
        gMenu->Stop();
}

DWORD VorlaneMenu::Start()
{
    RegisterNotification(OnMenuNotification, this, kMenusNotification);
    RegisterNotification(OnMenuNotification, this, kStartupNotification);
    mStarted = true;
    return GUPRESULT_KEEP;
}

void VorlaneMenu::Stop()
{
    UnRegisterNotification(OnMenuNotification, this, kMenusNotification);
    UnRegisterNotification(OnMenuNotification, this, kStartupNotification);
    RemoveMenus();
    if (IActionManager* actions = GetCOREInterface()->GetActionManager())
        actions->DeactivateActionTable(this, kVorlaneActionTableId);
    mStarted = false;
}

BOOL VorlaneMenu::ExecuteAction(int id)
{
    switch (id) {
    case kSettingsAction: return Vorlane::LaunchSettingsDialog() ? TRUE : FALSE;
    case kMakerWebsiteAction: return OpenWebPage(kMakerWebsite);
    case kSourceWebsiteAction: return OpenWebPage(kSourceWebsite);
    default: break;
    }
    const MCHAR* script = ScriptOf(id);
    return script ? RunScript(script) : FALSE;
}

void VorlaneMenu::OnMenuNotification(void* param, NotifyInfo* info)
{
    // Both codes lead to the same rebuild; BuildMenu then chooses what to listen for next.
    if (info && (info->intcode == kMenusNotification || info->intcode == kStartupNotification))
        static_cast<VorlaneMenu*>(param)->BuildMenu();
}

void VorlaneMenu::BuildMenu()
{
    // Both listeners go first and only 245 is registered again at the end, so 239 rebuilds the
    // menu at most once.
    UnRegisterNotification(OnMenuNotification, this, kStartupNotification);
    UnRegisterNotification(OnMenuNotification, this, kMenusNotification);
    RemoveMenus();
    IMenuManager* menus = Menus();
    // Unregisters menus with the title until none is found or the host refuses one; the refusal
    // ends the loop, which would otherwise find the same menu forever.
    while (IMenu* stale = menus->FindMenu(kMenuTitle))
        if (!menus->UnRegisterMenu(stale))
            break;
    if (menus->FindMenu(kMenuTitle)) {
        // A "Vorlane" menu the host keeps: no second one. A later notification tries again.
        RegisterNotification(OnMenuNotification, this, kMenusNotification);
        return;
    }

    IMenuBarContext* mainContext = MenuBarContext(menus, kMainMenuBar);
    IMenu* mainMenu = mainContext ? mainContext->GetMenu() : nullptr;
    DbgAssert(mainMenu);
    menus->RegisterMenuBarContext(mMenuContextId, GetString(IDS_MENU_CONTEXT));
    IMenu* menu = GetIMenu();
    menu->SetTitle(kMenuTitle);
    menus->RegisterMenu(menu, 0);
    if (IMenuBarContext* context = MenuBarContext(menus, mMenuContextId))
        context->SetMenu(menu);
    if (IActionManager* actions = GetCOREInterface()->GetActionManager())
        actions->ActivateActionTable(this, kVorlaneActionTableId);

    // The items appear in this order, which is not the ids' order: 1, 2, 3, 4, 7, 8, 5, 6.
    AddMenuItem(kSettingsAction, menu, L"Vorlane Settings");
    AddMenuItem(kBatchImportAction, menu, L"Vorlane Batch Import");
    AddMenuItem(kToArnoldAction, menu, L"Vorlane To Arnold");
    AddMenuItem(kToVrayAction, menu, L"Vorlane To Vray");
    AddMenuItem(kToOctaneAction, menu, L"Vorlane To Octane 3.06");
    AddMenuItem(kToCoronaAction, menu, L"Vorlane To Corona");
    AddMenuItem(kMakerWebsiteAction, menu, L"Orvantic Website");
    AddMenuItem(kSourceWebsiteAction, menu, L"Vorlane Source");

    // Without a main menu the new menu is still registered, but nothing on the menu bar opens it.
    if (mainMenu) {
        IMenuItem* opener = GetIMenuItem();
        opener->SetSubMenu(menu);
        mainMenu->AddItem(opener, -1);
    }
    menus->UpdateMenuBar();
    RegisterNotification(OnMenuNotification, this, kMenusNotification);
}

void VorlaneMenu::AddMenuItem(int actionId, IMenu* menu, const MCHAR* title)
{
    IMenuItem* item = GetIMenuItem();
    ActionTable* table = GetVorlaneMenuManagerClassDesc()->GetActionTable(0);
    // Without the descriptor's action table the item gets no action but still takes its title.
    item->SetActionItem(table ? table->GetAction(actionId) : nullptr);
    // A null or empty title leaves the item with the action's own text.
    if (title && *title) {
        item->SetUseCustomTitle(true);
        item->SetTitle(title);
    }
    menu->AddItem(item, -1);
}

void VorlaneMenu::RemoveMenus()
{
    IMenuManager* menus = Menus();
    while (IMenu* menu = menus->FindMenu(kMenuTitle)) {
        // Items are removed from the front until none is left, before the menu itself is
        // unregistered.
        while (menu->NumItems() > 0)
            menu->RemoveItem(0);
        if (IMenuBarContext* context = MenuBarContext(menus, mMenuContextId))
            context->SetMenu(nullptr);
        const BOOL unregistered = menus->UnRegisterMenu(menu);
        menus->UpdateMenuBar();
        if (!unregistered)
            break; // the host keeps it: finding it again would never end
    }
}
