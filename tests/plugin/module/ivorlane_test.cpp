/*
 * Tests the plug-in's IVorlane core interface through the host's function-publishing calls. It
 * checks the interface's shape: three functions at IDs 0, 1 and 4. It checks the default-size
 * setters, which refuse what a map's output size refuses and keep their values until shutdown
 * writes the ini. It also checks the argument-count error, the unique-id counter and how scene
 * class data sets that counter. Call and NextUniqueId wrap Invoke for the in-process tests, which
 * run once per deliverable. The last test runs the host twice in separate processes and carries
 * the counter through a saved scene.
 */
#include "host_process.h"
#include "output_size_refusals.h"
#include "plugin_fixture.h"

#include <climits>
#include <hostcore/ChunkFile.h>
#include <hostcore/ClassDirectory.h>
#include <hostcore/SceneFile.h>
#include <hostsdk/MaxException.h>

namespace {
using IVorlaneTest = PluginTest;

// Wraps each integer as a TYPE_INT value, in order, and invokes the function by its ID. It returns
// Invoke's status, and a MAXException thrown by the plug-in passes straight through to the caller.
FPStatus Call(FPInterfaceDesc* iface, FunctionID fid, std::vector<int> arguments, FPValue& result)
{
    FPParams params;
    for (int argument : arguments)
        params.params.append(FPValue(TYPE_INT, argument));
    return iface->Invoke(fid, result, &params);
}

// Function 4 is GetUniqueVorlaneID and takes no arguments. Each call advances the counter, so two
// calls in a row give consecutive ids.
int NextUniqueId(FPInterfaceDesc* iface)
{
    FPValue result;
    EXPECT_EQ(Call(iface, 4, {}, result), FPS_OK);
    EXPECT_EQ(result.type, TYPE_INT);
    return result.i;
}

// The interface is registered as a core interface (FP_CORE, no class descriptor) with its
// functions at IDs 0, 1 and 4.
TEST_P(IVorlaneTest, IsACoreInterfaceWithThreeFunctions)
{
    FPInterfaceDesc* iface = IVorlane();
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface, HostCore::FindCoreInterface(L"IVorlane"));
    EXPECT_EQ(iface->flags, FP_CORE);
    EXPECT_EQ(iface->cd, nullptr);
    ASSERT_EQ(iface->functions.size(), 3u);
    const FPFunctionDef* x = iface->GetFnDef(L"SetGlobalX");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->ID, 0);
    EXPECT_EQ(x->result_type, TYPE_VOID);
    ASSERT_EQ(x->params.size(), 1u);
    EXPECT_EQ(x->params[0].internal_name, MSTR(L"New default width on import"));
    EXPECT_EQ(x->params[0].type, TYPE_INT);
    EXPECT_EQ(iface->GetFnDef(L"SetGlobalY")->params[0].internal_name, MSTR(L"New default height on import"));
    EXPECT_EQ(iface->GetFnDef(L"GetUniqueVorlaneID")->ID, 4);
    EXPECT_EQ(iface->GetFnDef(L"GetUniqueVorlaneID")->result_type, TYPE_INT);
    FPValue result;
    // IDs 2 and 3 lie between the setters and the id getter; with no function behind them they
    // report FPS_NO_SUCH_FUNCTION instead of throwing.
    EXPECT_EQ(Call(iface, 2, {}, result), FPS_NO_SUCH_FUNCTION);
    EXPECT_EQ(Call(iface, 3, {}, result), FPS_NO_SUCH_FUNCTION);
}

// A default size takes what a map's output size takes, a power of two from 1 to 8192, and is refused with
// the output size's message otherwise, the setting keeping its value.
TEST_P(IVorlaneTest, GlobalSizeTakesWhatAMapsOutputSizeTakes)
{
    // Initialize here pairs with the Shutdown at the end, which is what writes the ini checked
    // below.
    ASSERT_TRUE(mPlugin->Initialize());
    FPInterfaceDesc* iface = IVorlane();
    FPValue result;
    // The two bounds of the range are accepted. The ini later holds exactly these values, which
    // shows that none of the refused calls after them changed a setting.
    EXPECT_EQ(Call(iface, 0, {8192}, result), FPS_OK);
    EXPECT_EQ(Call(iface, 1, {1}, result), FPS_OK);
    // Zero, non-powers of two (3, 1000), negatives down to INT_MIN, and powers of two above 8192
    // (16384, 2^30). Each is tried on both setters.
    for (int value : {0, 3, -4, -1, INT_MIN, 1000, 16384, 1 << 30}) {
        for (FunctionID fid : {0, 1}) {
            // Function 0 sets the width and function 1 the height, and each refusal names its own
            // setting.
            const std::wstring& expected = fid == 0 ? kWidthRefused : kHeightRefused;
            try {
                Call(iface, fid, {value}, result);
                // Reached only when Call returned instead of throwing.
                ADD_FAILURE() << "accepted " << value;
            } catch (const MAXException& e) {
                EXPECT_EQ(e.message.ToStdWString(), expected);
                EXPECT_EQ(e.error_code, 0);
            }
        }
    }
    ASSERT_TRUE(mPlugin->Shutdown());
    EXPECT_EQ(IniValue(L"GlobalX"), L"8192"); // kept in memory, written at shutdown
    EXPECT_EQ(IniValue(L"GlobalY"), L"1");
}

// A caller that passes too few arguments gets the script error, not a read past the arguments.
TEST_P(IVorlaneTest, ACallWithoutItsArgumentIsAScriptError)
{
    FPValue result;
    // One case passes no parameter object and the other passes an empty one. The empty one is
    // released from its unique_ptr so the delete at the end of each pass frees it, while delete of
    // the null case does nothing.
    for (FPParams* params : {static_cast<FPParams*>(nullptr), std::make_unique<FPParams>().release()}) {
        try {
            // Function 0 wants one argument; both cases count as 0 arguments and get the same
            // message.
            IVorlane()->Invoke(0, result, params);
            ADD_FAILURE();
        } catch (const MAXException& e) {
            EXPECT_EQ(e.message.ToStdWString(),
                      L"Function: SetGlobalX - Argument count error: wanted 1, got 0");
        }
        delete params;
    }
}

TEST_P(IVorlaneTest, UniqueIdsCountFromOne)
{
    // A fresh counter hands out 1 first, then 2.
    EXPECT_EQ(NextUniqueId(IVorlane()), 1);
    EXPECT_EQ(NextUniqueId(IVorlane()), 2);
}

// Class data of the map descriptor read from a scene file holding the given chunks, one (id, bytes) each:
// IO_ERROR when the host reports that the descriptor could not read them.
IOResult LoadClassData(ClassDesc* desc, const TempFolder& folder,
                       const std::vector<std::pair<USHORT, std::string>>& chunks)
{
    // Builds a scene file of nested chunks: class data, then one class entry, then the identity
    // chunk followed by a container holding each given chunk.
    HostCore::ChunkFileWriter save;
    save.BeginChunk(HostCore::kSceneClassData);
    save.BeginChunk(HostCore::kSceneClassEntry);
    save.BeginChunk(HostCore::kSceneClassIdentity);
    // The identity is three 32-bit words: superclass ID, then both parts of the class ID.
    const ULONG identity[3] = {desc->SuperClassID(), desc->ClassID().PartA(), desc->ClassID().PartB()};
    for (ULONG word : identity)
        for (int i = 0; i < 4; ++i) {
            // Writes byte i as bits 8i to 8i+7, lowest first; a word 0x0A0B0C0D goes out as 0D 0C
            // 0B 0A.
            const auto byte = static_cast<unsigned char>(word >> (8 * i));
            save.Write(&byte, 1, nullptr);
        }
    save.EndChunk();
    save.BeginChunk(HostCore::kSceneClassChunks);
    for (const auto& [id, bytes] : chunks) {
        save.BeginChunk(id);
        save.Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
        save.EndChunk();
    }
    // Closes the chunk container, the class entry and the class data, in the reverse of the order
    // they were begun, so the nesting balances.
    save.EndChunk();
    save.EndChunk();
    save.EndChunk();
    std::string error;
    EXPECT_TRUE(save.SaveTo(folder.File("class.scene"), error)) << error;
    // The descriptor is registered only while the file loads, so the reader can match the
    // identity, and then removed again.
    HostCore::AddClass(desc);
    HostCore::Scene scene;
    std::vector<std::string> warnings;
    EXPECT_TRUE(HostCore::LoadSceneFile(folder.File("class.scene"), scene, warnings, error)) << error;
    HostCore::RemoveClass(desc);
    // The scene load itself must succeed; any warning is what marks the descriptor's read as
    // failed.
    return warnings.empty() ? IO_OK : IO_ERROR;
}

TEST_P(IVorlaneTest, ClassDataSetsTheCounter)
{
    ClassDesc* desc = mPlugin->Desc(0);
    // Chunk 7 is not the counter's and is skipped; the whole chunk 2510 sets the counter that the
    // next id continues from.
    EXPECT_EQ(LoadClassData(desc, mHost, {{7, "other"}, {2510, std::string("\x29\x00\x00\x00", 4)}}), IO_OK);
    EXPECT_EQ(NextUniqueId(IVorlane()), 42);
    EXPECT_EQ(LoadClassData(desc, mHost, {{7, "no counter"}}), IO_OK); // leaves the counter alone
    EXPECT_EQ(NextUniqueId(IVorlane()), 43);
    // A chunk too short for a four-byte counter is reported, and the ids simply continue.
    EXPECT_EQ(LoadClassData(desc, mHost, {{2510, std::string("\x05\x00", 2)}}), IO_ERROR); // cut: kept
    EXPECT_EQ(NextUniqueId(IVorlane()), 44);
    EXPECT_EQ(LoadClassData(desc, mHost, {{2510, "\xFF\xFF\xFF\x7F"}}), IO_OK);
    EXPECT_EQ(NextUniqueId(IVorlane()), INT_MIN); // wraps, as the counter did on its first platform
}

// After Shutdown a script call still returns FPS_OK but raises one assertion in the settings
// manager. Initialize refuses to start again, and the ini stays byte for byte as shutdown wrote
// it.
TEST_P(IVorlaneTest, NothingComesBackAfterShutdown)
{
    ASSERT_TRUE(mPlugin->Initialize());
    ASSERT_TRUE(mPlugin->Shutdown());
    // Snapshot taken right after shutdown, compared at the end.
    const std::string written = ReadFile(IniPath());
    FPValue result;
    EXPECT_EQ(Call(IVorlane(), 0, {64}, result), FPS_OK); // a late script call: reported, nothing else
    EXPECT_EQ(TakeAssertions(), (std::vector<std::pair<std::string, std::string>>{
                                    {"!IsShutDown()", "Vorlane::VorlaneSettingsManager::GetInstance"}}));
    // Once shut down, the plug-in cannot be initialized again.
    EXPECT_FALSE(mPlugin->Initialize());
    EXPECT_EQ(ReadFile(IniPath()), written);
}

// Runs every IVorlaneTest once per deliverable, naming each run after the deliverable.
INSTANTIATE_TEST_SUITE_P(Plugin, IVorlaneTest, testing::ValuesIn(kDeliverables),
                         [](const auto& info) { return std::string(info.param.name); });

// The counter goes through chunk 2510 of a scene file that a freshly started host reads.
TEST(IVorlaneScene, CounterSurvivesASceneInAFreshHost)
{
    // One host directory serves both runs, so the second process starts with the same files but
    // nothing in memory.
    TempFolder host;
    const std::string scene = host.File("counter.scene");
    // The first process hands out ids 1 and 2, saves, then hands out 3. The saved counter is the
    // one in place after the second call.
    const HostRun first = RunHost(
        VORLANE_HOST_PATH, {"--host-dir", host.Path(), "--plugin", PLUGIN_2019_PATH, "-e",
                            "call IVorlane.GetUniqueVorlaneID", "-e", "call IVorlane.GetUniqueVorlaneID",
                            "-e", "save " + scene, "-e", "call IVorlane.GetUniqueVorlaneID"});
    EXPECT_EQ(first.status, 0) << first.out << first.err;
    // The lines are searched as one block, so their order is checked too.
    EXPECT_NE(
        first.out.find("IVorlane.GetUniqueVorlaneID = 1\nIVorlane.GetUniqueVorlaneID = 2\nsaved scene " +
                       scene + "\nIVorlane.GetUniqueVorlaneID = 3\n"),
        std::string::npos)
        << first.out;

    // The second process loads the scene and its first id is 3. The saved counter therefore holds
    // the last id handed out, and the next call adds one.
    const HostRun second =
        RunHost(VORLANE_HOST_PATH, {"--host-dir", host.Path(), "--plugin", PLUGIN_2019_PATH, "-e",
                                    "load " + scene, "-e", "call IVorlane.GetUniqueVorlaneID"});
    EXPECT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_NE(second.out.find("loaded scene " + scene + "\nIVorlane.GetUniqueVorlaneID = 3\n"),
              std::string::npos)
        << second.out;

    // The file holds the counter as the plug-in wrote it: chunk 2510, 2 as four little-endian bytes.
    const std::string bytes = ReadFile(scene);
    EXPECT_NE(bytes.find(std::string("\xCE\x09\x04\x00\x00\x00\x02\x00\x00\x00", 10)), std::string::npos);
}
} // namespace
