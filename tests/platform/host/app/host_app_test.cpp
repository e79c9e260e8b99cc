// The host application's library, driven in-process: its command table, named objects, parameters of
// every type, calls of mixin interfaces with values of every type, scene files, cloning, asset tracking,
// scripts and waits for worker threads.
#include "HostApplication.h"
#include "test_support.h"

#include <hostcore/Host.h>
#include <hostcore/Listener.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/MainThreadTask.h>
#include <win32/Paths.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>

namespace {
// A value of each parameter of the test map as the host's commands take it, and as they show it.
struct ValueCase
{
    // The parameter path segment after "values.", the text given to set, and the text get shows.
    const char* param;
    const char* value;
    const char* shown;
};
// The tint gains an alpha of 1, text comes back quoted, a file path comes back with backslashes,
// and the last case names a parameter by id. Index order matters, because the scene test replaces
// the saved row at index 3.
const ValueCase kValueCases[] = {
    {"amount", "0.25", "0.25"},
    {"count", "-4", "-4"},
    {"enabled", "false", "false"},
    {"offset", "1.5,2", "1.5,2"},
    {"position", "4,5,6", "4,5,6"},
    {"plane", "1,2,3,4", "1,2,3,4"},
    {"tint", "0.1,0.2,0.3", "0.1,0.2,0.3,1"},
    {"color", "1,0,0", "1,0,0"},
    {"label", "caf\xC3\xA9 au lait", "\"caf\xC3\xA9 au lait\""},
    {"file", "/tmp/wood/oak.vrlar", "\"\\tmp\\wood\\oak.vrlar\""},
    {"map", "other", "other"},
    {"3", "7,8", "7,8"}, // by id
};

// Runs one command at a time against an application writing into mOut, clearing the stream first.
class HostAppTest : public ::testing::Test
{
protected:
    // Runs one command line; its output is in mOut.
    bool Run(const std::string& line)
    {
        mOut.str("");
        return mApp.Execute(HostApp::SplitCommand(line));
    }
    std::string Output() const { return mOut.str(); }
    // TEST_PLUGIN_PATH is a build definition naming the test plug-in.
    bool LoadTestPlugin() { return Run(std::string("plugin ") + TEST_PLUGIN_PATH); }
    // Asks the already loaded plug-in for its count of live maps through an exported function; the
    // module is looked up, not loaded, and -1 means the function was not found.
    int LiveMaps()
    {
        HMODULE module = GetModuleHandleW(Win32::WindowsPathFromLinux(TEST_PLUGIN_PATH).c_str());
        auto live = reinterpret_cast<int (*)()>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "TestPluginLiveMaps")));
        return live ? live() : -1;
    }

    std::ostringstream mOut;
    HostApp::HostApplication mApp{mOut};
};

TEST_F(HostAppTest, CommandsComeFromOneTableThatHelpLists)
{
    ASSERT_TRUE(Run("help"));
    std::set<std::string> names;
    // Each command name appears once in the table and appears in the help text after two spaces
    // and before a space; every command also has help text.
    for (const HostApp::Command& command : mApp.Commands().All()) {
        EXPECT_TRUE(names.insert(command.name).second) << command.name;
        EXPECT_NE(Output().find("  " + command.name + " "), std::string::npos) << command.name;
        EXPECT_FALSE(command.help.empty()) << command.name;
    }
    for (const char* name : {"create", "delete", "objects", "params", "get", "set", "call", "wait", "save"})
        EXPECT_TRUE(names.count(name)) << name;

    // An unknown name and wrong argument counts fail, and the message repeats the line.
    EXPECT_FALSE(Run("no-such-command"));
    EXPECT_EQ(Output(), "error: unknown command or wrong arguments: no-such-command (see help)\n");
    EXPECT_FALSE(Run("delete"));
    EXPECT_FALSE(Run("get one two three"));
    // An empty line succeeds.
    EXPECT_TRUE(Run(""));
}

TEST_F(HostAppTest, ObjectsAreCreatedNamedListedAndDeleted)
{
    // An explicit name is echoed in quotes, followed by the handle.
    ASSERT_TRUE(Run("create UVGenerator coords"));
    EXPECT_EQ(Output().rfind("created UVGenerator \"coords\" handle=", 0), 0u) << Output();
    // Without a name, the object is named from its class and a number.
    ASSERT_TRUE(Run("create TextureOutput"));
    EXPECT_NE(Output().find("\"TextureOutput #1\""), std::string::npos) << Output();
    // A name already in use is refused.
    EXPECT_FALSE(Run("create UVGenerator coords"));
    EXPECT_EQ(Output(), "error: an object named coords exists\n");
    EXPECT_FALSE(Run("create NoSuchClass"));

    ASSERT_TRUE(Run("objects"));
    EXPECT_NE(Output().find("object \"coords\" class=\"UVGenerator\""), std::string::npos) << Output();
    EXPECT_NE(Output().find("object \"TextureOutput #1\""), std::string::npos) << Output();
    ASSERT_TRUE(Run("delete coords"));
    EXPECT_FALSE(Run("delete coords"));
    ASSERT_TRUE(Run("objects"));
    EXPECT_EQ(Output().find("coords"), std::string::npos);
}

TEST_F(HostAppTest, ParametersOfEveryTypeAreListedSetAndRead)
{
    ASSERT_TRUE(LoadTestPlugin()) << Output();
    ASSERT_TRUE(Run("create \"Test Map\" m")) << Output();
    ASSERT_TRUE(Run("create \"Test Map\" other"));

    ASSERT_TRUE(Run("params m"));
    for (const char* line :
         {"block #0 \"values\" id=0 (12 parameters)\n",
          "  0 amount float default=0.5 range=0 .. 1 value=0.5\n",
          "  1 count int default=3 range=0 .. 10 value=3\n",
          "  4 position point3 default=1,2,3 value=1,2,3\n",
          "  6 tint frgba default=1,0.5,0.25,1 value=1,0.5,0.25,1\n",
          "  8 label string default=\"none yet\" value=\"none yet\"\n", "  10 map texturemap value=none\n"})
        EXPECT_NE(Output().find(line), std::string::npos) << line << Output();

    // Each value is set in quotes, then read back and compared with its shown form.
    for (const ValueCase& c : kValueCases) {
        const std::string path = std::string("values.") + c.param;
        ASSERT_TRUE(Run("set m " + path + " \"" + c.value + "\"")) << c.param << ": " << Output();
        ASSERT_TRUE(Run("get m " + path)) << c.param;
        EXPECT_EQ(Output(), "m " + path + " = " + c.shown + "\n");
    }

    // In order: a fraction for an int, two values for a point3, an unknown map name, an unknown
    // parameter, an unknown block, a path without a block, and an unknown object.
    for (const char* refused :
         {"set m values.count 1.5", "set m values.position 1,2", "set m values.map m2",
          "set m values.nothing 1", "set m nothing.count 1", "set m count 1", "set missing values.count 1"})
        EXPECT_FALSE(Run(refused)) << refused;
    // The plug-in itself rejects the size, and its runtime error is passed through.
    EXPECT_FALSE(Run("set m values.size 100,64"));
    EXPECT_EQ(Output(), "m values.size: runtime error: Invalid width value passed to size - Values must be a "
                        "power of two.\n");
    ASSERT_TRUE(Run("get m values.size"));
    // The refused set left the size as it was.
    EXPECT_EQ(Output(), "m values.size = 256,256\n") << "a refused value leaves the parameter";

    // The map holds the other one by reference: deleting its name keeps it alive until m lets go.
    ASSERT_TRUE(Run("delete other"));
    // Deleting the name does not free the map while m still references it.
    EXPECT_EQ(LiveMaps(), 2);
    ASSERT_TRUE(Run("set m values.map none"));
    EXPECT_EQ(LiveMaps(), 1);
    // Closing the application leaves no main-thread task pending.
    mApp.Close();
    EXPECT_EQ(HostCore::PendingMainThreadTasks(), 0u);
}

// Every value, and the map the block holds, come back from a scene file; a damaged file changes nothing.
TEST_F(HostAppTest, ScenesBringBackObjectsTheirValuesAndReferences)
{
    ASSERT_TRUE(LoadTestPlugin()) << Output();
    ASSERT_TRUE(Run("create \"Test Map\" m"));
    ASSERT_TRUE(Run("create \"Test Map\" other"));
    std::vector<std::string> before;
    for (const ValueCase& c : kValueCases) {
        ASSERT_TRUE(Run(std::string("set m values.") + c.param + " \"" + c.value + "\"")) << c.param;
        ASSERT_TRUE(Run(std::string("get m values.") + c.param));
        before.push_back(Output());
    }
    ASSERT_TRUE(Run("get m values.offset"));
    // The last value case sets offset through its id, so offset's row recorded earlier is stale
    // and is read again.
    before[3] = Output(); // the last case set it by its id
    TempFolder folder;
    const std::string path = folder.File("a.scene");
    ASSERT_TRUE(Run("save " + path)) << Output();
    ASSERT_TRUE(Run("delete m"));
    ASSERT_TRUE(Run("delete other"));
    // With both names deleted and m gone, no map is alive.
    ASSERT_EQ(LiveMaps(), 0);

    ASSERT_TRUE(Run("load " + path)) << Output();
    EXPECT_EQ(Output(), "loaded scene " + path + "\n");
    // Loading recreates both maps, and m's reference to the other one.
    EXPECT_EQ(LiveMaps(), 2);
    for (std::size_t i = 0; i < std::size(kValueCases); ++i) {
        ASSERT_TRUE(Run(std::string("get m values.") + kValueCases[i].param));
        EXPECT_EQ(Output(), before[i]);
    }

    // A file with the scene header text followed by bytes the loader cannot read.
    WriteFile(path, "HOSTSCN1" + std::string("\x02\x00\xFF\xFF\xFF\xFF", 6));
    EXPECT_FALSE(Run("load " + path));
    EXPECT_EQ(Output().rfind("error: " + path + " is damaged: ", 0), 0u) << Output();
    ASSERT_TRUE(Run("objects"));
    // The failed load changed nothing: m from the earlier load is still listed.
    EXPECT_NE(Output().find("object \"m\""), std::string::npos) << "the scene stays as it was";
    // A file that does not exist also fails.
    EXPECT_FALSE(Run("load " + folder.File("none.scene")));
}

TEST_F(HostAppTest, CloneCopiesAnObjectWithWhatItHolds)
{
    ASSERT_TRUE(LoadTestPlugin()) << Output();
    ASSERT_TRUE(Run("create \"Test Map\" m"));
    ASSERT_TRUE(Run("create \"Test Map\" other"));
    ASSERT_TRUE(Run("set m values.amount 0.25"));
    ASSERT_TRUE(Run("set m values.map other"));
    ASSERT_TRUE(Run("clone m copy")) << Output();
    EXPECT_EQ(Output().rfind("cloned m as \"copy\" handle=", 0), 0u) << Output();
    // m, other, the copy, and a clone of other held by the copy make four.
    EXPECT_EQ(LiveMaps(), 4) << "the map the block holds is cloned with it";
    ASSERT_TRUE(Run("get copy values.amount"));
    EXPECT_EQ(Output(), "copy values.amount = 0.25\n");
    // Changing the copy leaves the original as it was, as the next check shows.
    ASSERT_TRUE(Run("set copy values.amount 0.75"));
    ASSERT_TRUE(Run("get m values.amount"));
    EXPECT_EQ(Output(), "m values.amount = 0.25\n");
    ASSERT_TRUE(Run("clone other"));
    // Without a name, a clone is named from its class and a number.
    EXPECT_NE(Output().find("as \"Map #"), std::string::npos) << Output();
    // The clone's target name is taken, so it is refused.
    EXPECT_FALSE(Run("clone copy m"));
    EXPECT_EQ(Output(), "error: an object named m exists\n");
    EXPECT_FALSE(Run("clone nobody"));
    ASSERT_TRUE(Run("create UVGenerator uv"));
    ASSERT_TRUE(Run("clone uv"));
    EXPECT_NE(Output().find("as \"UVGenerator #"), std::string::npos) << Output();
}

TEST_F(HostAppTest, AssetsListTheFilesOfTheSceneAndRepathPointsThemElsewhere)
{
    ASSERT_TRUE(LoadTestPlugin()) << Output();
    TempFolder folder;
    WriteFile(folder.File("oak.vrlar"), "x");
    ASSERT_TRUE(Run("create \"Test Map\" m"));
    ASSERT_TRUE(Run("create \"Test Map\" other"));
    ASSERT_TRUE(Run("set m values.file " + folder.File("oak.vrlar")));
    ASSERT_TRUE(Run("set m values.map other"));
    ASSERT_TRUE(Run("set other values.file /no/such/file.png"));
    // Paths are shown in Windows form, converted here to UTF-8 for comparison.
    const std::string oak = Win32::Utf8FromWide(Win32::WindowsPathFromLinux(folder.File("oak.vrlar")));
    ASSERT_TRUE(Run("assets m"));
    // File entries come first, each marked found or missing, then one accessor entry per file.
    EXPECT_EQ(Output(),
              "file \"" + oak +
                  "\" type=1 found\n"
                  "file \"\\no\\such\\file.png\" type=1 missing\n"
                  "accessor \"" +
                  oak +
                  "\" type=1 input=1 writable=1 description=\"Test map file\" client=\"\"\n"
                  "accessor \"\\no\\such\\file.png\" type=1 input=1 writable=1 description=\"Test map file\" "
                  "client=\"\"\n");
    ASSERT_TRUE(Run("assets"));
    EXPECT_EQ(Output().find("other"), std::string::npos);
    const std::string all = Output();
    // Four lines, as for m alone: the map that m holds is asked once and not again as its own
    // object.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 4) << "a map held twice is asked once";

    // The missing path is pointed at the existing file, and exactly one asset changes.
    ASSERT_TRUE(Run("repath /no/such/file.png " + folder.File("oak.vrlar")));
    EXPECT_EQ(Output(), "repathed 1 assets\n");
    ASSERT_TRUE(Run("get other values.file"));
    EXPECT_EQ(Output(), "other values.file = \"" + oak + "\"\n");
    EXPECT_FALSE(Run("assets nobody"));
}

TEST_F(HostAppTest, MixinFunctionsAreCalledWithValuesOfEveryType)
{
    ASSERT_TRUE(LoadTestPlugin()) << Output();
    // The object name contains a dot, and call still resolves "Map.1" as the object before the
    // interface.
    ASSERT_TRUE(Run("create \"Test Map\" \"Map.1\""));
    ASSERT_TRUE(Run("create \"Test Map\" other"));
    struct Case
    {
        const char* call;
        const char* result;
    };
    const Case cases[] = {
        {"echoInt -7", "-7"},
        {"echoFloat 0.125", "0.125"},
        {"echoBool true", "true"},
        {"echoPoint2 1,2", "1,2"},
        {"echoPoint3 1,2,3", "1,2,3"},
        {"echoPoint4 1,2,3,4", "1,2,3,4"},
        {"echoColor 0.5,0.25,1", "0.5,0.25,1"},
        {"echoAColor 0.5,0.25,1", "0.5,0.25,1,1"},
        {"echoText \"two words\"", "\"two words\""},
        {"echoMap other", "other"},
        {"echoMap none", "none"},
        {"names", "[\"baseColor\", \"normal\"]"},
    };
    for (const Case& c : cases) {
        const std::string call = c.call;
        const std::string function = call.substr(0, call.find(' '));
        // The interface is written in lower case here and matched anyway; the output repeats it as
        // typed.
        ASSERT_TRUE(Run("call Map.1.itestecho." + call)) << c.call << ": " << Output();
        EXPECT_EQ(Output(), "Map.1.itestecho." + function + " = " + c.result + "\n");
    }
    // The plug-in's raised error comes back as a runtime error naming the function.
    EXPECT_FALSE(Run("call Map.1.ITestEcho.fail"));
    EXPECT_EQ(Output(), "Map.1.ITestEcho.fail: runtime error: Function: fail - as asked\n");
    // The script language checks the count before the call: the function never sees a missing argument.
    const struct
    {
        const char* arguments;
        const char* function;
        const char* counts;
    } miscounted[] = {{"", "echoInt", "wanted 1, got 0"},
                      {" 1 2", "echoInt", "wanted 1, got 2"},
                      {" 1", "names", "wanted 0, got 1"}};
    // Each miscounted call fails with the script language's count error, giving the wanted and the
    // given count.
    for (const auto& c : miscounted) {
        EXPECT_FALSE(Run(std::string("call Map.1.ITestEcho.") + c.function + c.arguments));
        EXPECT_EQ(Output(), std::string("Map.1.ITestEcho.") + c.function +
                                ": runtime error: Argument count error: " + c.function + " " + c.counts +
                                "\n");
    }
    // In order: a bad int, an unknown interface, an unknown object, an unknown function, an
    // unknown function of a core interface, and a call without a dot.
    for (const char* refused :
         {"call Map.1.ITestEcho.echoInt x", "call Map.1.NoSuch.echoInt 1", "call nobody.ITestEcho.echoInt 1",
          "call Map.1.ITestEcho.noSuch", "call ITestCore.noSuch", "call nodot"})
        EXPECT_FALSE(Run(refused)) << refused;
}

TEST_F(HostAppTest, OutArgumentsTablesAndTheListenerAreShownAndAMisfitResultFails)
{
    ASSERT_TRUE(LoadTestPlugin()) << Output();
    ASSERT_TRUE(Run("create \"Test Map\" m"));
    ASSERT_TRUE(Run("call m.ITestEcho.step 41 0,0,0")) << Output();
    // Out arguments are listed below the result, one per line, with the values the function wrote.
    EXPECT_EQ(Output(), "m.ITestEcho.step = OK\n  count = 42\n  where = 1,2,3\n");

    // A plain comma list, a bracketed list with spaces, and an empty list; items are trimmed and
    // joined with "|".
    const std::pair<const char*, const char*> tables[] = {
        {"a,b", "\"a|b\""}, {"\"[Base Color, normal ]\"", "\"Base Color|normal\""}, {"[]", "\"\""}};
    for (const auto& [argument, joined] : tables) {
        ASSERT_TRUE(Run(std::string("call m.ITestEcho.join ") + argument)) << Output();
        EXPECT_EQ(Output(), std::string("m.ITestEcho.join = ") + joined + "\n");
    }

    ASSERT_TRUE(Run("call m.ITestEcho.say hello"));
    // Listener text goes into the command's output, including a line without an end, and the
    // host's listener is left empty.
    EXPECT_EQ(Output(), "m.ITestEcho.say = OK\nlistener: said hello\nlistener: no line end\n");
    EXPECT_EQ(HostCore::ListenerText(), L"") << "the host showed it";

    EXPECT_FALSE(Run("call m.ITestEcho.misfit"));
    // The result's type must fit the declared one; a float for an int fails the call.
    EXPECT_EQ(Output(), "error: m.ITestEcho.misfit answered a value of type float for its int result\n");
}

TEST_F(HostAppTest, ScriptsRunEveryLineAndReportAFailure)
{
    // A comment, a blank line and a CRLF line end are all handled; the failing delete sits between
    // two working lines.
    std::istringstream script("# a comment\n"
                              "create UVGenerator uv\n"
                              "\n"
                              "set uv coordinates.U_Tiling 2\r\n"
                              "get uv coordinates.U_Tiling\n"
                              "delete nobody\n"
                              "get uv coordinates.mapChannel\n");
    // One failed line makes the script fail, but the lines after it still run.
    EXPECT_FALSE(mApp.RunScript(script));
    EXPECT_NE(Output().find("uv coordinates.U_Tiling = 2\n"), std::string::npos) << Output();
    EXPECT_NE(Output().find("error: no object named nobody\n"), std::string::npos);
    EXPECT_NE(Output().find("uv coordinates.mapChannel = 1\n"), std::string::npos) << "the script went on";
}

TEST_F(HostAppTest, ScriptVariablesAndForeachBlocksRepeatLinesPerTextOfATable)
{
    ASSERT_TRUE(LoadTestPlugin()) << Output();
    // Variables are expanded with ${NAME} in any later line.
    mApp.SetVariable("MAP", "m");
    std::istringstream script("create \"Test Map\" ${MAP}\n"
                              "foreach usage ${MAP}.ITestEcho.names\n"
                              "  # nested: each usage with each name\n"
                              "  foreach other m.ITestEcho.names\n"
                              "    call ${MAP}.ITestEcho.echoText \"${usage}/${other}\"\n"
                              "  end\n"
                              "end\n"
                              "call m.ITestEcho.echoText ${usage}\n");
    mOut.str("");
    // Outside its loop, usage is undefined, so the last line fails.
    EXPECT_FALSE(mApp.RunScript(script)) << "the last line names a variable of the loop";
    const std::string out = Output();
    EXPECT_NE(out.find("m.ITestEcho.names = [\"baseColor\", \"normal\"]\n"), std::string::npos) << out;
    // Each search starts where the last match was found, so the four pairs must appear in this
    // order.
    std::size_t at = 0;
    for (const char* pair :
         {"baseColor/baseColor", "baseColor/normal", "normal/baseColor", "normal/normal"}) {
        at = out.find(std::string("m.ITestEcho.echoText = \"") + pair + "\"\n", at);
        EXPECT_NE(at, std::string::npos) << pair << " in order:\n" << out;
    }
    EXPECT_NE(out.find("error: no variable named usage\n"), std::string::npos) << out;

    mApp.SetVariable("SEED", "3");
    // SEED already holds 3 and keeps it; OTHER has no value and takes 8.
    ASSERT_TRUE(Run("default SEED 7"));
    ASSERT_TRUE(Run("default OTHER 8"));
    ASSERT_TRUE(Run("call m.ITestEcho.echoText ${SEED}${OTHER}"));
    EXPECT_EQ(Output(), "m.ITestEcho.echoText = \"38\"\n") << "a default never replaces a value";

    // A foreach without its end fails.
    std::istringstream unfinished("foreach x m.ITestEcho.names\ncall m.ITestEcho.echoInt 1\n");
    EXPECT_FALSE(mApp.RunScript(unfinished));
    // foreach needs a function that answers a table of texts; an int result fails.
    std::istringstream notTable("foreach x m.ITestEcho.echoInt 1\nend\n");
    EXPECT_FALSE(mApp.RunScript(notTable));
    EXPECT_NE(Output().find("error: foreach needs a function that answers a table of texts"),
              std::string::npos);
    // Blocks exist only in scripts, so a single command line cannot open one.
    EXPECT_FALSE(Run("foreach x m.ITestEcho.names")) << "a block needs a script";
    // Text that is not a well-formed variable reference passes through unchanged.
    ASSERT_TRUE(Run("call m.ITestEcho.echoText \"${not a variable} $HOME\""));
    EXPECT_EQ(Output(), "m.ITestEcho.echoText = \"${not a variable} $HOME\"\n");
}

TEST_F(HostAppTest, FoldersAreMadeFilesRemovedAndTheFilesUnderThemListedWithTheirSizes)
{
    TempFolder folder;
    WriteFile(folder.File("b.png"), "12345");
    // Missing parent folders are made too.
    ASSERT_TRUE(Run("mkdir " + folder.File("sub/deeper")));
    ASSERT_TRUE(Run("mkdir " + folder.File("sub"))) << "a folder that exists is fine";
    WriteFile(folder.File("sub/a.vrlprs"), "");
    // A path below a file cannot be made.
    EXPECT_FALSE(Run("mkdir " + folder.File("b.png/x")));
    ASSERT_TRUE(Run("files " + folder.Path()));
    // Files are listed recursively, with paths relative to the folder, their sizes and a total
    // count.
    EXPECT_EQ(Output(), "file b.png 5 bytes\nfile sub/a.vrlprs 0 bytes\n2 files in " + folder.Path() + "\n");
    // Listing a file instead of a folder fails.
    EXPECT_FALSE(Run("files " + folder.File("b.png")));

    ASSERT_TRUE(Run("remove " + folder.File("b.png")));
    // Removing a file that is already gone still succeeds.
    ASSERT_TRUE(Run("remove " + folder.File("b.png"))) << "a file that is gone is fine";
    EXPECT_FALSE(Run("remove " + folder.File("sub"))) << "a folder stays";
    ASSERT_TRUE(Run("files " + folder.Path()));
    EXPECT_EQ(Output(), "file sub/a.vrlprs 0 bytes\n1 files in " + folder.Path() + "\n");
}

TEST_F(HostAppTest, WaitsRunTasksThatWorkerThreadsPostLater)
{
    auto* service =
        static_cast<IMainThreadTaskManager*>(GetCOREInterface(IMAINTHREADTASKMANAGER_INTERFACE_ID));
    // Each task run adds one to the shared counter.
    struct Count : MainThreadTask
    {
        explicit Count(std::atomic<int>& n) : ran(n) {}
        void Execute() override { ++ran; }
        std::atomic<int>& ran;
    };
    std::atomic<int> ran{0};
    auto work = [&] {
        // Posts three tasks, each after a 15 ms busy wait, so they arrive while the wait command
        // is already running.
        for (int i = 0; i < 3; ++i) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(15);
            while (std::chrono::steady_clock::now() < until) {
            }
            service->PostTask(new Count(ran));
        }
    };
    std::thread worker(work);
    // Waits for 3 tasks, with 30 as its limit.
    ASSERT_TRUE(Run("wait-tasks 3 30"));
    EXPECT_EQ(Output(), "ran 3 tasks\n");
    worker.join();

    worker = std::thread(work);
    // wait runs posted tasks until idle and reports how many ran.
    ASSERT_TRUE(Run("wait 30"));
    EXPECT_EQ(Output(), "idle; ran 3 tasks\n");
    worker.join();
    // No worker posts anything now, so the wait runs out with 0 of 1 tasks done.
    EXPECT_FALSE(Run("wait-tasks 1 0.01"));
    EXPECT_EQ(Output(), "error: ran 0 of 1 tasks before the wait ended\n");
    // A limit that is not a number is refused.
    EXPECT_FALSE(Run("wait soon"));
}
} // namespace
