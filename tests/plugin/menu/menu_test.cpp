// The "Vorlane" menu as the host sees it: built from the start-up notifications at the end of the main menu
// bar, bound to the action table of the menu manager descriptor, rebuilt at every later 245, removed when
// the utility stops; and the actions' results.
#include "host_process.h"
#include "plugin_fixture.h"

#include <hostcore/DragAndDrop.h>
#include <hostcore/Menus.h>
#include <hostcore/Scripts.h>
#include <hostsdk/ActionTable.h>
#include <hostsdk/DragAndDrop.h>
#include <hostsdk/GUP.h>
#include <hostsdk/Menus.h>
#include <win32/Shell.h>
#include <win32/WindowModel.h>

#include <unistd.h>

namespace {
// Every lookup and execution in these tests goes through this table id, and the host-run test
// expects the same value, in lower-case hex, in its output.
constexpr ActionTableId kTableId = 0x1FFB33E0;

IMenuManager* Menus()
{
    // Fetched from the core interface on every call, so nothing is cached between tests.
    return GetCOREInterface()->GetMenuManager();
}

// The items of the main menu bar that open a menu titled "Vorlane".
int VorlaneMenusOnTheBar()
{
    IMenu* bar = Menus()->GetMainMenuBar();
    int found = 0;
    // Items without a submenu are skipped. A count above one would mean a build added its menu
    // beside an old one instead of replacing it.
    for (int i = 0; i < bar->NumItems(); ++i)
        if (IMenu* sub = bar->GetItem(i)->GetSubMenu(); sub && sub->GetTitle() == MSTR(L"Vorlane"))
            ++found;
    return found;
}

// Brings the plugin to the state the host reaches after loading it: module initialised, the action
// table of descriptor 2 registered, and the utility created and started. Every test begins there,
// before any notification has been broadcast.
class MenuTest : public PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(mPlugin->Initialize());
        // The bar size and notification count are taken before the utility starts, so the tests
        // compare against what the host already had rather than against absolute counts.
        mBarItems = Menus()->GetMainMenuBar()->NumItems();
        mNotifications = HostCore::RegisteredNotifications();
        // As the host does for the classes of a module it loads.
        ASSERT_EQ(HostCore::RegisterActionTables(mPlugin->Desc(2)), 1u);
        // Descriptor 2's object is cast to GUP here; later checks compare the same object, through
        // dynamic_cast to ActionCallback, with the table's callback.
        mMenu = static_cast<GUP*>(mPlugin->Desc(2)->Create(FALSE));
        ASSERT_NE(mMenu, nullptr);
        // The first test then finds two more registered notifications than the baseline.
        ASSERT_EQ(mMenu->Start(), GUPRESULT_KEEP);
    }
    void TearDown() override
    {
        // Tests that stop the utility or free the module set mMenu to null, so Stop is never
        // called twice or on freed code.
        if (mMenu)
            mMenu->Stop();
        // The unloading test resets mPlugin after it has unregistered the tables itself, so this
        // step is skipped there.
        if (mPlugin)
            HostCore::UnregisterActionTables(mPlugin->Desc(2));
    }

    // Looked up on every call, so after a stop or an unregister the test sees whatever the action
    // manager holds now.
    ActionTable* Table() const { return GetCOREInterface()->GetActionManager()->FindTable(kTableId); }

    BOOL Execute(int id)
    {
        // Starts at -1 so that an action the host never ran differs from FALSE (0) and TRUE (1);
        // the id goes into the failure message to name the action.
        BOOL result = -1;
        EXPECT_TRUE(HostCore::ExecuteAction(kTableId, id, result)) << id;
        return result;
    }

    GUP* mMenu = nullptr;
    int mBarItems = 0;
    std::size_t mNotifications = 0;
};

TEST_P(MenuTest, IsBuiltOncePerNotificationAtTheEndOfTheMainMenuBar)
{
    EXPECT_EQ(HostCore::RegisteredNotifications(), mNotifications + 2); // 245 and 239
    EXPECT_EQ(Menus()->FindMenu(L"Vorlane"), nullptr);

    // The first 245 must update the bar exactly once.
    const std::size_t updates = HostCore::MenuBarUpdates();
    BroadcastNotification(245);
    EXPECT_EQ(HostCore::MenuBarUpdates(), updates + 1);
    IMenu* bar = Menus()->GetMainMenuBar();
    // The menu is appended to the bar. With 5 items before, the bar holds 6 and the opener sits at
    // index 5, which is mBarItems.
    ASSERT_EQ(bar->NumItems(), mBarItems + 1);
    IMenu* menu = bar->GetItem(mBarItems)->GetSubMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetTitle(), MSTR(L"Vorlane"));
    EXPECT_EQ(Menus()->FindMenu(L"Vorlane"), menu);

    struct Item
    {
        int id;
        const wchar_t* title;
        const wchar_t* shortName;
    };
    // Listed in bar order, not id order: ids 7 and 8 come before 5 and 6. The action's menu text
    // (shortName) can differ from the item's custom title in case or wording.
    const Item items[] = {{1, L"Vorlane Settings", L"Vorlane Settings"},
                          {2, L"Vorlane Batch Import", L"Vorlane Batch Import"},
                          {3, L"Vorlane To Arnold", L"Vorlane to Arnold"},
                          {4, L"Vorlane To Vray", L"Vorlane to Vray"},
                          {7, L"Vorlane To Octane 3.06", L"Vorlane to Octane"},
                          {8, L"Vorlane To Corona", L"Vorlane to Corona"},
                          {5, L"Orvantic Website", L"Orvantic Website"},
                          {6, L"Vorlane Source", L"Source Website"}};
    ASSERT_EQ(menu->NumItems(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        IMenuItem* item = menu->GetItem(i);
        // Each item carries its own custom title, so the title and the action's menu text are
        // checked separately.
        EXPECT_TRUE(item->GetUseCustomTitle());
        EXPECT_EQ(item->GetTitle(), MSTR(items[i].title));
        ActionItem* action = item->GetActionItem();
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->GetId(), items[i].id);
        EXPECT_EQ(action->GetTable(), Table());
        MSTR text;
        action->GetMenuText(text);
        EXPECT_EQ(text, MSTR(items[i].shortName));
        action->GetCategoryText(text);
        EXPECT_EQ(text, MSTR(L"VorlaneActionTable"));
    }
    MSTR description;
    // Index 4 is the fifth item, action id 7; its description is checked as a sample.
    menu->GetItem(4)->GetActionItem()->GetDescriptionText(description);
    EXPECT_EQ(description,
              MSTR(L"Generate the default material workflow for a Vorlane2 Slate node to a default "
                   L"Octane material"));
    // The started utility serves as the table's callback; Stop must clear it, as checked below.
    EXPECT_EQ(Table()->GetCallback(), dynamic_cast<ActionCallback*>(mMenu));
    // Context 0 is the bar context the build names and binds to the new menu.
    auto* context = dynamic_cast<IMenuBarContext*>(Menus()->GetContext(0));
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetName(), MSTR(L"VorlaneMenu"));
    EXPECT_EQ(context->GetMenu(), menu);

    // It listens for 245 alone from now on, and each one builds it anew: one menu all the same.
    EXPECT_EQ(HostCore::RegisteredNotifications(), mNotifications + 1);
    // After the first build, 239 no longer reaches the plugin, so the update count stays the same.
    BroadcastNotification(239);
    EXPECT_EQ(HostCore::MenuBarUpdates(), updates + 1);
    BroadcastNotification(245);
    BroadcastNotification(245);
    // EXPECT_GT rather than an exact count: two rebuilds must update the bar, yet the bar still
    // holds one such menu with all eight items.
    EXPECT_GT(HostCore::MenuBarUpdates(), updates + 1);
    EXPECT_EQ(VorlaneMenusOnTheBar(), 1);
    EXPECT_EQ(bar->NumItems(), mBarItems + 1);
    EXPECT_EQ(Menus()->FindMenu(L"Vorlane")->NumItems(), 8);

    // Stopping undoes the whole build: the menu is unregistered, its opener removed, the context
    // unbound, both notifications dropped and the callback cleared.
    mMenu->Stop();
    mMenu = nullptr;
    EXPECT_EQ(Menus()->FindMenu(L"Vorlane"), nullptr);
    EXPECT_EQ(bar->NumItems(), mBarItems);
    EXPECT_EQ(context->GetMenu(), nullptr);
    EXPECT_EQ(HostCore::RegisteredNotifications(), mNotifications);
    EXPECT_EQ(Table()->GetCallback(), nullptr);
    // A 245 after Stop builds nothing.
    BroadcastNotification(245);
    EXPECT_EQ(Menus()->FindMenu(L"Vorlane"), nullptr);
}

TEST_P(MenuTest, TheStartUpNotificationBuildsItToo)
{
    // 239 alone builds the menu as well, and afterwards only 245 stays registered.
    BroadcastNotification(239);
    EXPECT_EQ(VorlaneMenusOnTheBar(), 1);
    EXPECT_EQ(HostCore::RegisteredNotifications(), mNotifications + 1);
}

TEST_P(MenuTest, AMenuLeftOverFromAnEarlierMenuFileIsReplaced)
{
    // Builds a registered one-item menu with the same title and an opener on the main bar, as an
    // earlier menu file would leave it.
    IMenu* leftover = GetIMenu();
    leftover->SetTitle(L"Vorlane");
    ASSERT_TRUE(Menus()->RegisterMenu(leftover));
    leftover->AddItem(GetIMenuItem());
    IMenuItem* opener = GetIMenuItem();
    opener->SetSubMenu(leftover);
    Menus()->GetMainMenuBar()->AddItem(opener);

    // The build removes the old menu and its opener before adding its own: one such menu on the
    // bar, with eight items rather than one.
    BroadcastNotification(245);
    EXPECT_EQ(VorlaneMenusOnTheBar(), 1);
    EXPECT_EQ(Menus()->FindMenu(L"Vorlane")->NumItems(), 8);
}

// A "Vorlane" menu the host will not unregister (another context shows it) once made the loops that remove
// menus go round for ever; now the build stops, and a later notification builds the menu once it can.
TEST_P(MenuTest, AMenuTheHostKeepsStopsTheBuildInsteadOfSpinning)
{
    alarm(60); // a spinning build ends the test process
    IMenu* kept = GetIMenu();
    kept->SetTitle(L"Vorlane");
    ASSERT_TRUE(Menus()->RegisterMenu(kept));
    Menus()->RegisterMenuBarContext(0x7E57, L"Other bar"); // kept by the process once registered
    auto* otherBar = static_cast<IMenuBarContext*>(Menus()->GetContext(0x7E57));
    // Once the menu is bound to this second bar, the build's attempt to unregister it fails.
    otherBar->SetMenu(kept);

    // The build gives up: the kept menu stays, nothing is added to the main bar, and 245 stays
    // registered so a later notification can retry.
    BroadcastNotification(245);
    EXPECT_EQ(Menus()->FindMenu(L"Vorlane"), kept);
    EXPECT_EQ(VorlaneMenusOnTheBar(), 0);
    EXPECT_EQ(HostCore::RegisteredNotifications(), mNotifications + 1);

    // Unbinding frees the menu, and the next 245 replaces it with the full build.
    otherBar->SetMenu(nullptr);
    BroadcastNotification(245);
    EXPECT_EQ(VorlaneMenusOnTheBar(), 1);
    EXPECT_EQ(Menus()->FindMenu(L"Vorlane")->NumItems(), 8);
    // Stopped here, with mMenu set to null so TearDown skips it; the alarm is cancelled only once
    // the build has ended.
    mMenu->Stop();
    mMenu = nullptr;
    alarm(0);
}

TEST_P(MenuTest, ScriptActionsAnswerWhatTheirScriptRunAnswers)
{
    // Builds the menu first, as it would be before a user picks an action.
    BroadcastNotification(245);
    // The script files hold "ok" or "fail"; the runner reads them as the host would run them.
    std::vector<std::string> ran;
    // Records every path and answers true only for a file holding exactly "ok". An empty or
    // missing file sets the error to "cannot read" plus the path; any other content sets it to
    // "failed".
    HostCore::SetScriptRunner([&ran](const std::string& path, std::string& error) {
        ran.push_back(path);
        const std::string content = ReadFile(path);
        error = content.empty() ? "cannot read " + path : "failed";
        return content == "ok";
    });
    struct Case
    {
        int id;
        const char* script;
    };
    // Ids 1, 5 and 6 are absent: 1 opens the settings dialog and 5 and 6 open web addresses, all
    // tested elsewhere.
    const Case cases[] = {{2, "VorlaneBatchLoad.mse"},
                          {3, "VorlaneToArnold.mse"},
                          {4, "VorlaneToVRay.mse"},
                          {7, "VorlaneToOctane.mse"},
                          {8, "VorlaneToCorona.mse"}};
    const std::string folder = mHost.File("scripts/VorlaneScripts");
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string path = folder + "/" + c.script;
        ran.clear();
        // With no file, the action answers FALSE yet still calls the runner once. The path is
        // compared after lexically_normal, so extra separators or dot segments still match.
        EXPECT_EQ(Execute(c.id), FALSE); // no script file
        ASSERT_EQ(ran.size(), 1u);
        EXPECT_EQ(std::filesystem::path(ran[0]).lexically_normal(), std::filesystem::path(path));
        // Writing "ok" and then "fail" to the same file shows that each answer follows its own
        // run.
        WriteFile(path, "ok");
        EXPECT_EQ(Execute(c.id), TRUE);
        WriteFile(path, "fail");
        EXPECT_EQ(Execute(c.id), FALSE);
    }
    // Clears the runner so that its reference to the local vector does not outlive this test.
    HostCore::SetScriptRunner({});

    // Ids 0 and 9 lie just outside the table's 1 to 8; called directly on the callback, without
    // the host's executor, they answer FALSE.
    EXPECT_EQ(dynamic_cast<ActionCallback*>(mMenu)->ExecuteAction(0), FALSE);
    EXPECT_EQ(dynamic_cast<ActionCallback*>(mMenu)->ExecuteAction(9), FALSE);
}

TEST_P(MenuTest, WebActionsOpenTheirAddressInTheDefaultBrowser)
{
    BroadcastNotification(245);
    // Calls recorded earlier are skipped, so only these two are compared.
    const std::size_t before = Win32::ShellExecuteCalls().size();
    // The web actions answer FALSE even though each makes its shell call.
    EXPECT_EQ(Execute(5), FALSE);
    EXPECT_EQ(Execute(6), FALSE);
    const auto calls = Win32::ShellExecuteCalls();
    ASSERT_EQ(calls.size(), before + 2);
    const wchar_t* addresses[] = {L"https://www.orvantic.com/", L"https://source.orvantic.com/"};
    for (int i = 0; i < 2; ++i) {
        // The calls sit in order at before + 0 and before + 1: action 5 first, then 6.
        const Win32::ShellExecuteCall& call = calls[before + static_cast<std::size_t>(i)];
        EXPECT_EQ(call.operation, L"open");
        EXPECT_EQ(call.file, addresses[i]);
        EXPECT_EQ(call.parameters, L"");
        EXPECT_EQ(call.directory, L"");
        // An "open" with no parameters or directory, shown normally, hands the address to the
        // shell's default handler.
        EXPECT_EQ(call.showCommand, SW_SHOWNORMAL);
    }
}

// A module freed while its menu stands, its table active and its drop handler on the editor's window leaves
// nothing of it with the host.
TEST_P(MenuTest, UnloadingTakesEverythingItRegisteredAway)
{
    // Taken after SetUp, so the format and drop type the plugin registered are already counted;
    // unloading must remove exactly one of each.
    const int clipFormats = DropClipFormat::clipFmts.Count(), dropTypes = FileDropType::fileDropTypes.Count();
    BroadcastNotification(245);
    const HWND editor = Win32::CreateTopLevelWindow(L"Slate Material Editor");
    // Activating a window with this title makes the plugin attach its drop handler to it.
    HostCore::ReportWindowActivated(editor);
    ASSERT_NE(HostCore::DropHandlerOf(editor), nullptr);
    ASSERT_NE(Table()->GetCallback(), nullptr);

    // Stderr is captured across the unload, so any report written while the module goes away fails
    // the test.
    testing::internal::CaptureStderr();
    HostCore::UnregisterActionTables(mPlugin->Desc(2)); // as the host does before it frees the module
    // mMenu is dropped without Stop: the unload itself must undo the build, and TearDown must not
    // touch freed code.
    mMenu = nullptr;
    mPlugin.reset();
    const std::string reports = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reports, "");
    EXPECT_EQ(Menus()->FindMenu(L"Vorlane"), nullptr);
    EXPECT_EQ(Menus()->GetMainMenuBar()->NumItems(), mBarItems);
    EXPECT_EQ(HostCore::RegisteredNotifications(), mNotifications);
    EXPECT_EQ(HostCore::RegisteredDialogMonitors(), 0u);
    EXPECT_EQ(HostCore::DropHandlerOf(editor), nullptr);
    EXPECT_EQ(DropClipFormat::clipFmts.Count(), clipFormats - 1);
    EXPECT_EQ(FileDropType::fileDropTypes.Count(), dropTypes - 1);
    DestroyWindow(editor);
}

// Runs every test once for each deliverable, named after its name field.
INSTANTIATE_TEST_SUITE_P(Plugin, MenuTest, testing::ValuesIn(kDeliverables),
                         [](const auto& info) { return std::string(info.param.name); });

// The host application builds the menu from its start-up notifications and runs its actions.
TEST(MenuInTheHost, IsOnTheMenuBarAndRunsItsActions)
{
    TempFolder install;
    std::filesystem::create_directories(install.File("scripts/VorlaneScripts"));
    // A fresh install folder holds one script, for action 3; running its "notify 1" makes the host
    // print "notified 1".
    WriteFile(install.File("scripts/VorlaneScripts/VorlaneToArnold.mse"), "notify 1\n");
    // Commands run in order: list the bar, list the menu, then run actions 3, 2 and 6, the last
    // addressed by table id instead of name. Action 2 has no script and answers FALSE.
    const HostRun run =
        RunHost(VORLANE_HOST_PATH, {"--host-dir", install.Path(), "--plugin", PLUGIN_2019_PATH, "-e",
                                    "menubar", "-e", "menu Vorlane", "-e", "action VorlaneActionTable 3",
                                    "-e", "action VorlaneActionTable 2", "-e", "action 0x1ffb33e0 6"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("utility Vorlane Menu Manager started\n"), std::string::npos) << run.out;
    // The menu lands as item 5, right after the host's Help menu at the end of the bar.
    EXPECT_NE(run.out.find("  4 \"Help\" menu \"Help\"\n  5 \"Vorlane\" menu \"Vorlane\"\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("menu \"Vorlane\": 8 items\n"
                           "  1 \"Vorlane Settings\" action 0x1ffb33e0 1\n"
                           "  2 \"Vorlane Batch Import\" action 0x1ffb33e0 2\n"
                           "  3 \"Vorlane To Arnold\" action 0x1ffb33e0 3\n"
                           "  4 \"Vorlane To Vray\" action 0x1ffb33e0 4\n"
                           "  5 \"Vorlane To Octane 3.06\" action 0x1ffb33e0 7\n"
                           "  6 \"Vorlane To Corona\" action 0x1ffb33e0 8\n"
                           "  7 \"Orvantic Website\" action 0x1ffb33e0 5\n"
                           "  8 \"Vorlane Source\" action 0x1ffb33e0 6\n"),
              std::string::npos)
        << run.out;
    // The order of the output shows the script ran before the action answered TRUE.
    EXPECT_NE(run.out.find("notified 1\naction 0x1ffb33e0 3 answered TRUE\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("action 0x1ffb33e0 2 answered FALSE\n"), std::string::npos) << run.out;
    EXPECT_NE(
        run.out.find("shell open \"https://source.orvantic.com/\"\naction 0x1ffb33e0 6 answered FALSE\n"),
        std::string::npos)
        << run.out;
    EXPECT_EQ(run.err, "");
}
} // namespace
