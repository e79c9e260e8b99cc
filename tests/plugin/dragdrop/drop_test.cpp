// Package files dropped on the Slate Material Editor: the handler the window gets, what a drag shows, the
// hand-off file the drop script reads, and drops that must run nothing.
#include "host_process.h"
#include "plugin_fixture.h"

#include <hostcore/DragAndDrop.h>
#include <hostcore/Scripts.h>
#include <win32/DataObjects.h>
#include <win32/WindowModel.h>

#include <filesystem>
#include <sys/stat.h>

namespace {
// Parameterised by kDeliverables, so each test runs once per built plugin.
class DropTest : public PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(mPlugin->Initialize());
        // The editor window is opened only after this, in the lines below.
        mPlugin->Desc(2)->Create(FALSE); // the menu manager registers the dialog monitor
        mEditor = OpenWindow(L"Slate Material Editor");
        std::filesystem::create_directories(mHost.File("scripts/VorlaneScripts"));
        // A non-empty script, since the runner below fails any script it reads as empty.
        WriteFile(DropScript(), "load the dropped package\n");
        // The drop script reads the hand-off file as it runs.
        HostCore::SetScriptRunner([this](const std::string& path, std::string& error) {
            mRuns.push_back({path, ReadFile(HandOff()), GetCursor()});
            if (ReadFile(path).empty()) {
                error = "cannot read " + path;
                return false;
            }
            return true;
        });
    }
    void TearDown() override
    {
        // The runner captures this fixture, so it is cleared before the fixture goes away.
        HostCore::SetScriptRunner({});
        mPlugin->Shutdown();
    }

    HWND OpenWindow(const wchar_t* title)
    {
        const HWND window = Win32::CreateTopLevelWindow(title);
        // Reporting the activation is what the plugin reacts to; reporting the editor again clears
        // its drop state.
        HostCore::ReportWindowActivated(window);
        return window;
    }
    std::string HandOff() const { return mHost.File("temp/VorlaneDnD.txt"); }
    std::string DropScript() const { return mHost.File("scripts/VorlaneScripts/VorlaneDnD.mse"); }

    // Returns the effects at drag-enter and drag-over, whether a drop happened and the drop's
    // result.
    HostCore::DragOutcome Drop(const std::vector<std::string>& files)
    {
        std::vector<std::wstring> windowsPaths;
        for (const std::string& file : files)
            windowsPaths.push_back(Win32::WindowsPathFromLinux(file));
        return HostCore::DragFilesOnto(mEditor, windowsPaths);
    }

    struct Run
    {
        std::string script;
        std::string handOff; // what the hand-off file held when it ran
        HCURSOR cursor;
    };
    HWND mEditor = nullptr;
    std::vector<Run> mRuns;
};

TEST_P(DropTest, OnlyTheSlateMaterialEditorTakesDrops)
{
    EXPECT_NE(HostCore::DropHandlerOf(mEditor), nullptr);
    // Only the exact title takes drops: a prefix, a suffix, other case, a trailing space and an
    // empty title all get no handler.
    for (const wchar_t* title : {L"Material Editor", L"Slate Material Editor - 2", L"slate material editor",
                                 L"Slate Material Editor ", L""})
        EXPECT_EQ(HostCore::DropHandlerOf(OpenWindow(title)), nullptr) << Win32::Utf8FromWide(title);
}

// Cases run in order on one hand-off file, so a refused drop expects the hand-off of the last
// accepted case; matching is case-sensitive, only the first file counts, and names past MAX_PATH
// or with non-ASCII characters pass through as UTF-8.
TEST_P(DropTest, TheFirstFileOfAPackageDropGoesToTheDropScript)
{
    const std::string longName = "/packages/" + std::string(300, 'n') + ".vrlar";
    struct Case
    {
        const char* what;
        std::vector<std::string> files;
        bool dropped;
        std::string handOff; // the hand-off file afterwards
    };
    const Case cases[] = {
        {"one package", {"/packages/wood.vrlar"}, true, "\\packages\\wood.vrlar"},
        {"three packages", {"/p/first.vrlar", "/p/second.vrlar", "/p/third.vrlar"}, true, "\\p\\first.vrlar"},
        {"a name in capitals", {"/p/LOUD.VRLAR"}, false, "\\p\\first.vrlar"},
        {"another file first", {"/p/photo.png", "/p/wood.vrlar"}, false, "\\p\\first.vrlar"},
        {"the suffix alone", {"/p/.vrlar"}, true, "\\p\\.vrlar"},
        {"a suffix that goes on", {"/p/wood.vrlar.bak"}, false, "\\p\\.vrlar"},
        {"no file", {}, false, "\\p\\.vrlar"},
        {"non-ASCII characters",
         {"/p/caf\xC3\xA9 \xCE\xBB \xF0\x9F\x8E\xA8.vrlar"},
         true,
         "\\p\\caf\xC3\xA9 \xCE\xBB \xF0\x9F\x8E\xA8.vrlar"},
        {"a name past MAX_PATH", {longName}, true, "\\packages\\" + std::string(300, 'n') + ".vrlar"},
    };
    // Runs are cleared per case, while the hand-off file carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mRuns.clear();
        const HostCore::DragOutcome outcome = Drop(c.files);
        EXPECT_EQ(outcome.enterEffect, c.dropped ? DROPEFFECT_COPY | DROPEFFECT_LINK : DROPEFFECT_NONE);
        EXPECT_EQ(outcome.dropped, c.dropped);
        if (c.dropped) {
            EXPECT_EQ(outcome.dropResult, S_OK);
            ASSERT_EQ(mRuns.size(), 1u);
            // Compared after normalising, so the same path spelled with redundant parts still
            // matches.
            EXPECT_EQ(std::filesystem::path(mRuns[0].script).lexically_normal(), DropScript());
            EXPECT_EQ(mRuns[0].handOff, c.handOff);
        } else {
            EXPECT_TRUE(mRuns.empty());
        }
        EXPECT_EQ(ReadFile(HandOff()), c.handOff);
    }
    // Nothing else is left in the temporary folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mHost.File("temp")),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_P(DropTest, AFailingOrMissingDropScriptLeavesTheDropUnhandled)
{
    // An empty script makes the runner fail, so the drop happens but reports E_FAIL.
    WriteFile(DropScript(), "");
    HostCore::DragOutcome outcome = Drop({"/p/wood.vrlar"});
    EXPECT_TRUE(outcome.dropped);
    EXPECT_EQ(outcome.dropResult, E_FAIL);
    EXPECT_EQ(mRuns.size(), 1u);
    std::filesystem::remove(DropScript());
    // With no script at all the drop fails too.
    EXPECT_EQ(Drop({"/p/wood.vrlar"}).dropResult, E_FAIL);
}

// Were the hand-off not written, the script would load the package of the drop before.
TEST_P(DropTest, AHandOffThatCannotBeWrittenRunsNoScript)
{
    ASSERT_EQ(Drop({"/p/first.vrlar"}).dropResult, S_OK);
    const std::string temp = mHost.File("temp");
    const std::string aside = mHost.File("temp-aside");
    // The temporary folder is set aside and a plain file put in its place, so no hand-off can be
    // created inside it.
    std::filesystem::rename(temp, aside);
    WriteFile(temp, "a file where the folder was"); // unwritable for root too
    mRuns.clear();
    const HostCore::DragOutcome outcome = Drop({"/p/second.vrlar"});
    EXPECT_TRUE(outcome.dropped);
    EXPECT_EQ(outcome.dropResult, E_FAIL);
    // No script runs, so the stale first hand-off is never loaded.
    EXPECT_TRUE(mRuns.empty());
    std::filesystem::remove(temp);
    std::filesystem::rename(aside, temp);
    // Once the folder is back, the earlier hand-off is still there unchanged.
    EXPECT_EQ(ReadFile(HandOff()), "\\p\\first.vrlar");
}

TEST_P(DropTest, ALinkPlantedAsTheHandOffIsReplacedNotWrittenThrough)
{
    const std::string victim = mHost.File("victim.txt");
    WriteFile(victim, "precious");
    // The hand-off path is a link to another file before the drop.
    std::filesystem::create_symlink(victim, HandOff());
    ASSERT_EQ(Drop({"/p/wood.vrlar"}).dropResult, S_OK);
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(HandOff()));
    EXPECT_EQ(ReadFile(HandOff()), "\\p\\wood.vrlar");
}

// A drag that nothing takes must not leave the package type of the drag before it to be dropped.
TEST_P(DropTest, ADragThatAcceptsNothingDropsNothing)
{
    ASSERT_EQ(Drop({"/p/wood.vrlar"}).dropResult, S_OK);
    mRuns.clear();
    const HostCore::DragOutcome outcome = Drop({"/p/photo.png"});
    // The png drag is refused while it is over the window, and the hand-off of the accepted drop
    // before it stays.
    EXPECT_EQ(outcome.overEffect, DROPEFFECT_NONE);
    EXPECT_FALSE(outcome.dropped);
    EXPECT_TRUE(mRuns.empty());
    EXPECT_EQ(ReadFile(HandOff()), "\\p\\wood.vrlar");
}

// The editor reported again between drag-enter and drop empties the drop state; the drop then runs nothing.
TEST_P(DropTest, ADropWhoseCurrentPackageIsEmptyRunsNothing)
{
    DragAndDropHandler* handler = HostCore::DropHandlerOf(mEditor);
    ASSERT_NE(handler, nullptr);
    IDataObject* dataObject = Win32::CreateFileListDataObject({L"\\p\\wood.vrlar"});
    DWORD effect = DROPEFFECT_COPY;
    // The handler is driven directly so the activation can be reported between drag-enter and
    // drop.
    ASSERT_EQ(handler->DragEnter(mEditor, dataObject, 0, POINT{1, 1}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY | DROPEFFECT_LINK);
    HostCore::ReportWindowActivated(mEditor);
    EXPECT_TRUE(FileDropType::current_package.isEmpty());
    // The drop fails with nothing in the current package, and writes no hand-off, since none
    // existed in this test.
    EXPECT_EQ(handler->Drop(mEditor, dataObject, 0, POINT{1, 1}, &effect), E_FAIL);
    EXPECT_TRUE(mRuns.empty());
    EXPECT_FALSE(std::filesystem::exists(HandOff()));
    dataObject->Release();
    // A null data object and effect pointer are taken without a crash.
    EXPECT_EQ(handler->DragEnter(mEditor, dataObject = nullptr, 0, POINT{1, 1}, nullptr), S_OK); // no effect
}

TEST_P(DropTest, ADropScriptRunsItselfUnderTheWaitCursor)
{
    const std::string script = mHost.File("handle.ds");
    WriteFile(script, "drop script\n");
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(arrow);
    // Dropping a script file runs that file itself instead of the drop script.
    const HostCore::DragOutcome outcome = Drop({script});
    EXPECT_EQ(outcome.dropResult, S_OK);
    ASSERT_EQ(mRuns.size(), 1u);
    EXPECT_EQ(mRuns[0].script, script);
    // The cursor during the run is the wait cursor, and the arrow is back once the drop returns.
    EXPECT_EQ(mRuns[0].cursor, LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_FALSE(std::filesystem::exists(HandOff()));
    EXPECT_EQ(GetCursor(), arrow);
}

INSTANTIATE_TEST_SUITE_P(Plugin, DropTest, testing::ValuesIn(kDeliverables),
                         [](const auto& info) { return std::string(info.param.name); });

// The host application as a user drives it: the editor's window opens, a sample package is dropped on it,
// and the drop script (in the host's command language) loads the hand-off into a new map.
TEST(DropInTheHost, ADroppedSamplePackageLoadsIntoAMap)
{
    // The real host runs as a separate process with its own folder, the plugin and a session file
    // of commands.
    TempFolder host;
    std::filesystem::create_directories(host.File("scripts/VorlaneScripts"));
    // The drop script reads the hand-off file into the new object's file path parameter.
    WriteFile(host.File("scripts/VorlaneScripts/VorlaneDnD.mse"),
              "create Vorlane2 dropped\n"
              "set-from-file dropped params.VorlaneFilePath \"" +
                  host.File("temp/VorlaneDnD.txt") + "\"\n");
    const std::string package = VORLANE_SAMPLES_DIR "/wood_planks.vrlar";
    WriteFile(host.File("session.txt"), "window \"Slate Material Editor\"\n"
                                        "drop \"Slate Material Editor\" \"" +
                                            package + "\"\nget dropped 2.stain\n");
    const HostRun run = RunHost(VORLANE_HOST_PATH, {"--host-dir", host.Path(), "--plugin", PLUGIN_2019_PATH,
                                                    "-f", host.File("session.txt")});
    SCOPED_TRACE(run.out + run.err);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("created Vorlane2 \"dropped\""), std::string::npos);
    // Drag-enter and drag-over both offer copy and link, and the drop is handled.
    EXPECT_NE(run.out.find("drag-enter copy+link, drag-over copy+link, drop handled\n"), std::string::npos);
    EXPECT_NE(run.out.find("dropped 2.stain = "), std::string::npos); // the package's graph is loaded
    // The hand-off holds the package's Windows path in UTF-8.
    EXPECT_EQ(ReadFile(host.File("temp/VorlaneDnD.txt")),
              Win32::Utf8FromWide(Win32::WindowsPathFromLinux(package)));
}
} // namespace
