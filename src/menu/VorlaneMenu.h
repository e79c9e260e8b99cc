#pragma once
// The menu manager: a global utility plug-in that puts the "Vorlane" menu at the end of the host's main
// menu bar and carries out the actions of its action table. One instance per process (GetInstance), which
// the menu manager descriptor's Create hands to the host. Once started it builds the menu at the first
// start-up notification (245 or 239) and again at every later 245; stopping removes it. Main thread only.
#include <hostsdk/ActionTable.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/GUP.h>
#include <hostsdk/Menus.h>

class VorlaneMenu : public GUP, public ActionCallback
{
public:
    static VorlaneMenu* GetInstance();
    // Stops the menu manager when it is still started: for a module that goes without being stopped.
    static void StopIfStarted();

    // Listens for notifications 245 and 239; keeps the utility loaded.
    DWORD Start() override;
    // Stops listening, removes the menus and takes the action table's activation back.
    void Stop() override;
    void DeleteThis() override {} // the object is static

    // 1: a new settings dialog (TRUE); 2, 3, 4, 7, 8: the script file of the action (its run's result);
    // 5, 6: a web page in the default browser (FALSE); any other id: nothing (FALSE).
    BOOL ExecuteAction(int id) override;

    static void OnMenuNotification(void* param, NotifyInfo* info);
    void BuildMenu();
    // Removes every menu titled "Vorlane", the items first; stops at a menu the host will not unregister.
    void RemoveMenus();
    void AddMenuItem(int actionId, IMenu* menu, const MCHAR* title);

    // The web pages of actions 5 and 6.
    static constexpr const MCHAR* kMakerWebsite = L"https://www.orvantic.com/";
    static constexpr const MCHAR* kSourceWebsite = L"https://source.orvantic.com/";

private:
    VorlaneMenu() = default;

    // The menu-bar context the menu is registered under; nothing sets it.
    MenuContextId mMenuContextId = 0;
    bool mStarted = false;
};
