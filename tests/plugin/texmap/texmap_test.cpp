// The map and its package: loading each sample through the file parameter, bad files, reloading,
// unloading, resetting, the graph selection and the default output size.
#include "map_fixture.h"

#include "cache/VorlaneCache.h"
#include "settings/OutputSize.h"

#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/outputinstance.h>

#include <hostcore/Host.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>

namespace {
// Returns true when any report contains part anywhere in its text, and false for an empty list.
// Tests use it where only a fragment such as "does not exist" is fixed and the rest of the report
// may vary.
bool Reported(const std::vector<std::string>& reports, const std::string& part)
{
    return std::any_of(reports.begin(), reports.end(),
                       [&](const std::string& report) { return report.find(part) != std::string::npos; });
}

// Reads "$outputsize" as a two-int input whose values are base-2 exponents per axis; for example
// {9, 9} stands for 512 x 512, since 1 << 9 is 512. A missing input or one of another type gives
// {-1, -1}, which no expected size matches, so the comparison fails instead of dereferencing null.
Quendra::Math::Vector2<int> OutputSize(VorlaneTexMap* map)
{
    auto* size = dynamic_cast<Quendra::InputInstanceInt2*>(map->GetInputByIdentifier("$outputsize"));
    return size ? size->mValue : Quendra::Math::Vector2<int>{{-1, -1}};
}

// INT_MIN is returned when "$randomseed" is absent or not an int input; no test sets a seed to
// that value, so it always fails the comparison.
int SeedOf(VorlaneTexMap* map)
{
    auto* seed = dynamic_cast<Quendra::InputInstanceInt*>(map->GetInputByIdentifier("$randomseed"));
    return seed ? seed->mValue : INT_MIN;
}

// Compares the two GUIDs byte for byte over the whole struct.
bool SameGuid(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

using TexMapTest = MapTest;

// One map loads the three samples in turn, so each load must replace the previous graph set rather
// than add to it.
TEST_F(TexMapTest, EachSamplePackageLoadsThroughTheFileParameter)
{
    struct Case
    {
        const char* sample;
        std::vector<std::wstring> graphs;
    };
    // Graph labels are listed in package order; the first label is the one selected after a load.
    const Case cases[] = {{"brick_wall", {L"Brick Wall"}},
                          {"wood_planks", {L"Wood Planks"}},
                          {"metal_plates", {L"Metal Plate", L"Brushed Metal"}}};
    VorlaneTexMap* map = NewMap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        SetPackagePath(map, SamplePath(c.sample));
        ASSERT_TRUE(map->HasPackage());
        EXPECT_FALSE(map->IsLoading());
        const std::string leaf = std::string(c.sample) + ".vrlar";
        // The name is the file's leaf. The byte-by-byte widening is only right for ASCII, which
        // every sample name here is.
        EXPECT_EQ(map->GetPackageName(), MSTR(std::wstring(leaf.begin(), leaf.end())));
        EXPECT_NE(map->GetPackageFileTime(), 0);
        EXPECT_FALSE(map->IsPackageFileModified());
        ASSERT_EQ(map->GetGraphInstances().size(), c.graphs.size()); // one set, whatever was loaded before
        for (std::size_t i = 0; i < c.graphs.size(); ++i) {
            EXPECT_EQ(HostText::Widen(map->GetGraphInstances()[i]->getDesc().mLabel), c.graphs[i]);
            // Each graph instance must lead back to the map that owns it.
            EXPECT_EQ(VorlaneTexMap::GetTexMapFromGraph(map->GetGraphInstances()[i].get()), map);
        }
        EXPECT_EQ(map->GetVorlaneInput().GetSelection().mSelectedGraph, MSTR(c.graphs[0]));
        // The dynamic block: one parameter per input but "$pixelsize".
        const Quendra::GraphInstance* graph = map->GetSelectedGraphInstance();
        IParamBlock2* block = map->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId);
        ASSERT_NE(block, nullptr);
        const bool hasPixelSize = map->GetInputByIdentifier("$pixelsize") != nullptr;
        // One parameter per input, minus one when "$pixelsize" exists, since the bool converts to
        // 0 or 1. For example, 12 inputs including "$pixelsize" give 11 parameters.
        EXPECT_EQ(block->NumParams(), int(graph->getInputs().size()) - hasPixelSize);
        EXPECT_EQ(OutputSize(map), (Quendra::Math::Vector2<int>{{9, 9}})); // 512 x 512 by default
    }
}

TEST_F(TexMapTest, ANewPathGivesANewGuidAndTheSamePathKeepsIt)
{
    VorlaneTexMap* map = NewMap();
    SetPackagePath(map, SamplePath("brick_wall"));
    // The GUID taken after the first load is the reference value for both later checks.
    const GUID first = map->GetGuid();
    SetPackagePath(map, SamplePath("brick_wall"));
    EXPECT_TRUE(SameGuid(map->GetGuid(), first));
    SetPackagePath(map, mHost.File("missing.vrlar"));
    EXPECT_FALSE(SameGuid(map->GetGuid(), first)); // also when the load then fails
    TakeReports();
}

// Each bad file gives a report naming it and saying why, and leaves the map as it was: its package, graph
// instances, values, identity and file parameter. The map can load a package afterwards.
TEST_F(TexMapTest, BadPackageFilesAreRefusedClearlyAndLeaveTheMapAsItWas)
{
    // The bad files are built from a real package: one cut in half, one with damaged engine data,
    // one that is only a short text, and one directory that carries the package extension.
    const std::string brick = ReadFile(SamplePath("brick_wall"));
    WriteFile(mHost.File("corrupt.vrlar"), "VRLAR\r\n\x1a not a package");
    WriteFile(mHost.File("truncated.vrlar"), brick.substr(0, brick.size() / 2));
    WriteFile(mHost.File("damaged.vrlar"), WithDamagedEngineData(brick));
    std::filesystem::create_directory(mHost.File("folder.vrlar"));
    struct Case
    {
        const char* name;
        std::string path;
        std::string report;
    };
    const Case cases[] = {
        {"Corrupt", mHost.File("corrupt.vrlar"), "corrupt.vrlar\" is damaged: the linker refuses it"},
        {"Truncated", mHost.File("truncated.vrlar"), "truncated.vrlar\" is damaged: the linker refuses it"},
        {"DamagedEngineData", mHost.File("damaged.vrlar"),
         "damaged.vrlar\" is damaged: the linker refuses it"},
        {"Directory", mHost.File("folder.vrlar"), "folder.vrlar\" is not a file"},
        // Its status tells one size and reading gives another.
        {"ChangesSizeWhileRead", "/proc/self/status", "changed while it was read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a fresh map on metal_plates with seed 42 and settled renders, so
        // every kept value below comes from before the refused load.
        VorlaneTexMap* map = NewMap();
        SetPackagePath(map, SamplePath("metal_plates"));
        SetSeed(map, 42);
        Settle();
        const GUID guid = map->GetGuid();
        // A weak pointer expires if the refused load freed the old graph instances, so it proves
        // they are the same objects, not merely the same count.
        const std::weak_ptr<Quendra::GraphInstance> first = map->GetGraphInstances()[0];
        const std::size_t outputs = map->GetVorlaneOutputs().size();
        SetPackagePath(map, c.path);
        // Exactly one report per bad file; a second report would mean the failure was also told
        // some other way.
        const std::vector<std::string> reports = TakeReports();
        ASSERT_EQ(reports.size(), 1u) << testing::PrintToString(reports);
        EXPECT_NE(reports[0].find(c.report), std::string::npos) << reports[0];
        EXPECT_EQ(map->GetGraphInstances().size(), 2u);
        EXPECT_FALSE(first.expired());
        EXPECT_EQ(SeedOf(map), 42);
        EXPECT_EQ(map->GetVorlaneOutputs().size(), outputs);
        EXPECT_TRUE(SameGuid(map->GetGuid(), guid));
        EXPECT_FALSE(map->IsLoading());
        EXPECT_EQ(map->GetPackageName(), MSTR(L"metal_plates.vrlar"));
        // The file path parameter still names metal_plates: the refused path is never written into
        // the block.
        const MCHAR* path = nullptr;
        Interval valid;
        map->GetParamBlockByID(VorlaneTexMap::kParamsBlockId)
            ->GetValue(VorlaneTexMap::kFilePathParam, 0, path, valid);
        EXPECT_EQ(MSTR(path), MSTR(HostPath(SamplePath("metal_plates"))));
        // The map recovers: brick_wall loads its single graph without any report.
        SetPackagePath(map, SamplePath("brick_wall"));
        EXPECT_EQ(map->GetGraphInstances().size(), 1u);
        EXPECT_TRUE(TakeReports().empty());
        DeleteMap();
    }
}

// A missing file is reported, and the package held is made anew.
TEST_F(TexMapTest, AMissingPackageFileKeepsThePackageHeld)
{
    VorlaneTexMap* map = NewMap();
    SetPackagePath(map, SamplePath("metal_plates"));
    SetPackagePath(map, mHost.File("missing.vrlar"));
    EXPECT_TRUE(Reported(TakeReports(), "does not exist"));
    EXPECT_EQ(map->GetGraphInstances().size(), 2u);
}

TEST_F(TexMapTest, WithoutAPackageAnEmptyOrMissingPathLoadsNothingAndSaysSo)
{
    VorlaneTexMap* map = NewMap();
    // With no package held, an empty path fails and reports only the expression text of the failed
    // validity check.
    EXPECT_FALSE(map->LoadVorlanePackage(MaxSDK::Util::Path(L""), false, false, nullptr));
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"mVorlanePackage->isValid()"});
    // A path naming no file fails too, with a "does not exist" report, and leaves the map without
    // a package.
    EXPECT_FALSE(map->LoadVorlanePackage(MaxSDK::Util::Path(HostPath(mHost.File("missing.vrlar")).c_str()),
                                         false, false, nullptr));
    EXPECT_TRUE(Reported(TakeReports(), "does not exist"));
    EXPECT_FALSE(map->HasPackage());
}

TEST_F(TexMapTest, APathWithNonAsciiCharactersOpensThatFile)
{
    const std::string path = mHost.File("Br\xC3\xA9tagne \xE7\xA0\x96.vrlar"); // "Brétagne 砖.vrlar"
    WriteFile(path, ReadFile(SamplePath("brick_wall")));
    VorlaneTexMap* map = NewMap();
    SetPackagePath(map, path);
    ASSERT_EQ(map->GetGraphInstances().size(), 1u);
    // The name is compared as wide text, so the non-ASCII bytes of the path must come back as the
    // same characters.
    EXPECT_EQ(map->GetPackageName(), MSTR(L"Br\u00E9tagne \u7816.vrlar"));
    EXPECT_NE(map->GetPackageFileTime(), 0);
}

// A load that makes the package held anew (an empty path, or one naming no file) replaces the graph
// instances, and the renderer wrapper holds none of the old ones.
TEST_F(TexMapTest, ReloadingThePackageHeldLeavesOneSetOfGraphInstances)
{
    VorlaneTexMap* map = NewMap();
    SetPackagePath(map, SamplePath("metal_plates"));
    // Pausing the renderer keeps the seed edits queued while the package is made anew.
    Renderer().pause();
    SetSeed(map, 1);
    SetSeed(map, 2); // pending behind the first run
    std::weak_ptr<Quendra::GraphInstance> old = map->GetGraphInstances()[0];
    // An empty path while a package is held remakes it and succeeds. The old instance expiring
    // shows that neither the map nor the queued renders still hold it.
    EXPECT_TRUE(map->LoadVorlanePackage(MaxSDK::Util::Path(L""), true, false, nullptr));
    EXPECT_EQ(map->GetGraphInstances().size(), 2u);
    EXPECT_TRUE(old.expired());
    // A missing path then keeps the two fresh instances and only reports.
    SetPackagePath(map, mHost.File("missing.vrlar"));
    EXPECT_EQ(map->GetGraphInstances().size(), 2u);
    EXPECT_TRUE(Reported(TakeReports(), "does not exist"));
    Settle();
}

TEST_F(TexMapTest, ReloadSelectsTheFirstGraphWithItsValues)
{
    // The package is copied into the host folder so the reload reads a file the test owns.
    const std::string path = mHost.File("plates.vrlar");
    WriteFile(path, ReadFile(SamplePath("metal_plates")));
    VorlaneTexMap* map = NewMap();
    SetPackagePath(map, path);
    // Seed 42 goes to "Metal Plate". After the selection moves to "Brushed Metal", seed 7 goes
    // there, and SeedOf reads the selected graph.
    SetSeed(map, 42); // the first graph
    map->GetVorlaneInput().GetSelection().mSelectedGraph = MSTR(L"Brushed Metal");
    map->SelectedGraphChanged();
    SetSeed(map, 7);
    // The reload selects the first graph again, and SeedOf reading 42 shows the first graph kept
    // its own value.
    EXPECT_TRUE(map->ReloadPackage());
    EXPECT_EQ(map->GetVorlaneInput().GetSelection().mSelectedGraph, MSTR(L"Metal Plate"));
    EXPECT_EQ(SeedOf(map), 42);
    EXPECT_FALSE(map->IsLoading());
    Settle();
}

// A reload of a file cut short, or whose engine data is damaged, since it loaded is refused, naming the file,
// and loses nothing; once the file is whole again a reload loads it with the map's values.
TEST_F(TexMapTest, AFailedReloadLeavesTheMapAsItWasAndTheNextOneLoads)
{
    const std::string path = mHost.File("brick.vrlar");
    const std::string whole = ReadFile(SamplePath("brick_wall"));
    // There are two bad versions of the same file, the first 3000 bytes and damaged engine data,
    // and each gets its own fresh map.
    for (const std::string& bad : {whole.substr(0, 3000), WithDamagedEngineData(whole)}) {
        WriteFile(path, whole);
        VorlaneTexMap* map = NewMap();
        SetPackagePath(map, path);
        SetSeed(map, 42);
        Settle();
        const std::size_t outputs = map->GetVorlaneOutputs().size();
        // A positive count keeps the later size comparisons meaningful; zero equal to zero would
        // prove nothing.
        ASSERT_GT(outputs, 0u);
        // Overwriting the same path after it loaded makes this a reload of a changed file rather
        // than a first load.
        WriteFile(path, bad);
        EXPECT_FALSE(map->ReloadPackage());
        const std::vector<std::string> reports = TakeReports();
        ASSERT_EQ(reports.size(), 1u) << testing::PrintToString(reports);
        EXPECT_NE(reports[0].find("brick.vrlar\" is damaged: the linker refuses it"), std::string::npos)
            << reports[0];
        EXPECT_EQ(map->GetVorlaneInput().GetSelection().mSelectedGraph, MSTR(L"Brick Wall"));
        EXPECT_EQ(SeedOf(map), 42);
        EXPECT_NE(map->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId), nullptr);
        EXPECT_EQ(map->GetVorlaneOutputs().size(), outputs);
        EXPECT_FALSE(map->IsLoading());

        // Restoring the whole file lets the next reload succeed and keep seed 42 and the output
        // count.
        WriteFile(path, whole);
        EXPECT_TRUE(map->ReloadPackage());
        EXPECT_EQ(SeedOf(map), 42);
        EXPECT_NE(map->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId), nullptr);
        EXPECT_EQ(map->GetVorlaneOutputs().size(), outputs);
        EXPECT_TRUE(TakeReports().empty());
        Settle();
        DeleteMap();
    }
}

// A render whose engine data the linker refuses (damaged in memory since the package loaded, the graph linked
// for the first time) is reported, naming the map; its outputs get sub-maps and stay owed, and the next
// render, with the data whole again, renders them.
TEST_F(TexMapTest, ARefusedRenderIsReportedAndItsOutputsStayOwed)
{
    VorlaneTexMap* map = NewMap();
    map->SetName(L"plates");
    SetPackagePath(map, SamplePath("metal_plates"));
    Settle();
    // The const_cast edits the package's engine data in memory, not on disk. One byte at a third
    // of its length is flipped; for example, 9000 bytes flip index 3000. The copy is kept so the
    // data can be put back.
    auto& engineData = const_cast<Quendra::string&>(*map->GetPackage()->getAssemblyData());
    const Quendra::string whole = engineData;
    engineData[engineData.size() / 3] ^= 0x5a;
    // Choosing the second graph makes it link for the first time, now with the damaged data.
    map->GetVorlaneInput().GetSelection().mSelectedGraph = MSTR(L"Brushed Metal");
    map->SelectedGraphChanged();
    Settle();
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"map \"plates\": its render failed: the linker or the "
                                                      "engine refuses its package's engine data"});
    EXPECT_FALSE(map->GetVorlaneOutputs().empty());
    // The map does not show its values while its outputs are still owed.
    EXPECT_FALSE(map->ShowsItsValues());

    // A bake tries the render again and names every output it could not write.
    TempFolder baked;
    // The bake goes into an empty folder, so is_empty later proves no file was written.
    const auto failed = Vorlane::VorlaneCache::GetInstance().BakeAllVorlaneOutputs(
        map, Win32::WindowsPathFromLinux(baked.Path()), L".PNG");
    std::vector<std::wstring> named;
    for (const auto& failure : failed)
        named.push_back(failure.output + L": " + failure.reason);
    // The expected failures follow the selected graph's outputs in order, each with the same
    // reason.
    std::vector<std::wstring> outputs;
    for (const auto& output : map->GetSelectedGraphInstance()->getOutputs())
        outputs.push_back(Win32::WideFromUtf8(output->getDesc().mLabel) +
                          L": its pixels could not be rendered");
    EXPECT_EQ(named, outputs);
    EXPECT_TRUE(std::filesystem::is_empty(baked.Path()));
    Settle();
    EXPECT_EQ(TakeReports().size(), 1u) << "the bake's render is refused and told again";

    // With the data whole again, a forced render of the owed outputs brings the output count up to
    // the graph's and clears the state.
    engineData = whole;
    map->RenderOwedOutputsNow();
    Settle();
    EXPECT_TRUE(map->ShowsItsValues());
    EXPECT_EQ(map->GetVorlaneOutputs().size(), map->GetSelectedGraphInstance()->getOutputs().size());
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(TexMapTest, UnloadDropsThePackageTheDynamicBlockAndThePresets)
{
    VorlaneTexMap* map = NewMap();
    SetPackagePath(map, SamplePath("brick_wall"));
    VorlaneInput::Selection& selection = map->GetVorlaneInput().GetSelection();
    // A selected preset, a selected output and a stored preset are set up so the unload shows
    // which of them it clears.
    selection.mSelectedPreset = MSTR(L"Red Brick");
    selection.mSelectedOutput = MSTR(L"Normal");
    selection.mPresetsByGraph[MSTR(L"pkg://materials/brick_wall")][MSTR(L"Red Brick")] = Quendra::Preset();
    map->UnloadPackage();
    EXPECT_FALSE(map->HasPackage());
    EXPECT_TRUE(map->GetGraphInstances().empty());
    EXPECT_EQ(map->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId), nullptr);
    EXPECT_TRUE(selection.mSelectedGraph.isNull());
    EXPECT_TRUE(selection.mSelectedPreset.isNull());
    // The selected output survives the unload, while the graph, the preset and the presets by
    // graph are cleared.
    EXPECT_EQ(selection.mSelectedOutput, MSTR(L"Normal"));
    EXPECT_TRUE(selection.mPresetsByGraph.empty());
}

TEST_F(TexMapTest, ResetInputsRestoresDefaultsAndTheSettingsOutputSize)
{
    // Settings of 64 x 32 pixels become the exponents {6, 5} once the inputs are reset.
    Settings().mGlobalX = 64;
    Settings().mGlobalY = 32;
    VorlaneTexMap* map = NewMap();
    SetPackagePath(map, SamplePath("brick_wall"));
    SetSeed(map, 9);
    map->GetVorlaneInput().SetOutputSize(16, 16);
    map->ResetInputs();
    auto* seed = dynamic_cast<Quendra::InputInstanceInt*>(map->GetInputByIdentifier("$randomseed"));
    EXPECT_EQ(seed->mValue, 0);
    EXPECT_EQ(OutputSize(map), (Quendra::Math::Vector2<int>{{6, 5}}));
    // The rebuilt block's defaults are the values now.
    IParamBlock2* block = map->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId);
    const ParamID id = map->GetVorlaneInput().GetParamIdForInput(seed);
    EXPECT_EQ(block->GetInt(id), 0);
    Settle();
}

// A default size in the ini file that a map's output size would refuse is not used: new maps take 512 and
// the report says why. One a map takes is kept, the smallest and the largest too.
TEST_F(TexMapTest, ADefaultSizeInTheIniFileThatAMapRefusesGivesNewMaps512)
{
    // Each refused key's report ends with this suffix.
    const std::string refused = "\" is not a power of two from 1 to 8192: new maps take 512";
    struct Case
    {
        const char* keys;
        int log2x, log2y;
        std::vector<std::string> reports; // each begins with the key and value, and ends with refused
    };
    // Four ini cases. 16384 is above 8192, so X falls back to exponent 9 while Y = 64 gives 6. The
    // limits 1 and 8192 are kept as 0 and 13. The pairs 1000 with -1, and 0 with 3, are each
    // refused for both keys, with the X report coming first.
    const Case cases[] = {
        {"GlobalX=16384\r\nGlobalY=64\r\n", 9, 6, {"GlobalX=16384"}},
        {"GlobalX=1\r\nGlobalY=8192\r\n", 0, 13, {}},
        {"GlobalX=1000\r\nGlobalY=-1\r\n", 9, 9, {"GlobalX=1000", "GlobalY=-1"}},
        {"GlobalX=0\r\nGlobalY=3\r\n", 9, 9, {"GlobalX=0", "GlobalY=3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Destroying the manager makes the next map read the ini file written below.
        Vorlane::VorlaneSettingsManager::Destroy(); // the next use reads the file
        WriteFile(mHost.File("plugcfg/Vorlane2.ini"),
                  std::string("[Vorlane Renderer Settings]\r\n") + c.keys);
        VorlaneTexMap* map = NewMap();
        const std::vector<std::string> reports = TakeReports();
        ASSERT_EQ(reports.size(), c.reports.size());
        for (std::size_t i = 0; i < reports.size(); ++i) {
            // rfind at position 0 tests whether the report starts with the key and value followed
            // by the file name.
            EXPECT_EQ(reports[i].rfind(c.reports[i] + " in \"", 0), 0u) << reports[i];
            EXPECT_EQ(reports[i].substr(reports[i].size() - refused.size()), refused) << reports[i];
        }
        SetPackagePath(map, SamplePath("brick_wall"));
        EXPECT_EQ(OutputSize(map), (Quendra::Math::Vector2<int>{{c.log2x, c.log2y}}));
        DeleteMap();
    }
}

// The settings record's default size in pixels, whatever code puts there, never reaches a logarithm or a
// shift unguarded, nor a bitmap of an absurd size.
TEST_F(TexMapTest, DefaultOutputSizesOfAnyValueAreHeldToWhatTheEnginesRender)
{
    struct Case
    {
        int x, y;             // the settings' default size in pixels
        int log2x, log2y;     // the "$outputsize" it gives
        int bitmapX, bitmapY; // the map's own bitmap
    };
    // Pixel defaults map to exponents and bitmap sizes. 1000 gives exponent 9 but keeps a
    // 1000-pixel bitmap. 0, -5 and INT_MIN give exponent 9 and 512 pixels. 1 << 30 is held to 13,
    // which is 8192 pixels.
    const Case cases[] = {{512, 256, 9, 8, 512, 256},   {1000, 2048, 9, 11, 1000, 2048},
                          {1, 0, 0, 9, 1, 512},         {-5, 8, 9, 3, 512, 8},
                          {1 << 30, 1, 13, 0, 8192, 1}, {INT_MIN, 64, 9, 6, 512, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " x " + std::to_string(c.y));
        Settings().mGlobalX = c.x;
        Settings().mGlobalY = c.y;
        VorlaneTexMap* map = NewMap();
        ASSERT_NE(map->GetBitmap(0), nullptr);
        EXPECT_EQ(map->GetBitmap(0)->Width(), c.bitmapX);
        EXPECT_EQ(map->GetBitmap(0)->Height(), c.bitmapY);
        SetPackagePath(map, SamplePath("brick_wall"));
        EXPECT_EQ(OutputSize(map), (Quendra::Math::Vector2<int>{{c.log2x, c.log2y}}));
        int width = 0, height = 0;
        // The image input size is 1 shifted by each exponent; for example, exponent 13 gives 8192.
        map->GetImageInputSize(width, height);
        EXPECT_EQ(width, 1 << c.log2x);
        EXPECT_EQ(height, 1 << c.log2y);
        DeleteMap();
    }
}

TEST_F(TexMapTest, TheSelectedGraphIsNamedByItsLabel)
{
    VorlaneTexMap* map = NewMap();
    SetPackagePath(map, SamplePath("metal_plates"));
    MSTR& selected = map->GetVorlaneInput().GetSelection().mSelectedGraph;
    // With the selection cleared, Find falls back to the first graph without writing, while Get
    // writes that graph's label into the selection.
    selected = MSTR();
    EXPECT_EQ(map->FindSelectedGraphInstance(), map->GetGraphInstances()[0].get());
    EXPECT_TRUE(selected.isNull()); // the read-only twin stores nothing
    EXPECT_EQ(map->GetSelectedGraphInstance(), map->GetGraphInstances()[0].get());
    EXPECT_EQ(selected, MSTR(L"Metal Plate"));
    selected = MSTR(L"Brushed Metal");
    EXPECT_EQ(map->GetSelectedGraphInstance(), map->GetGraphInstances()[1].get());
    // "Metal" matches no label exactly; a part of a label selects nothing.
    selected = MSTR(L"Metal");
    EXPECT_EQ(map->GetSelectedGraphInstance(), nullptr);
    EXPECT_EQ(map->FindSelectedGraphInstance(), nullptr);
    // The two failed lookups give two reports, both naming GetSelectedGraphInstance with the
    // expression "false".
    const auto reports = HostCore::TakeAssertionReports();
    ASSERT_EQ(reports.size(), 2u);
    for (const auto& report : reports) {
        EXPECT_EQ(report.expression, "false");
        EXPECT_EQ(report.function, "VorlaneTexMap::GetSelectedGraphInstance");
    }
}

TEST_F(TexMapTest, ReferencesBlocksAndSubAnimsFollowTheirNumbers)
{
    VorlaneTexMap* map = NewMap();
    EXPECT_NE(map->GetReference(VorlaneTexMap::kUVGenRef), nullptr);
    EXPECT_NE(map->GetReference(VorlaneTexMap::kTexOutRef), nullptr);
    // The dynamic block's reference exists only once a package is loaded.
    EXPECT_EQ(map->GetReference(VorlaneTexMap::kDynamicBlockRef), nullptr); // until a package is loaded
    EXPECT_EQ(map->GetParamBlockByID(VorlaneTexMap::kParamsBlockId), map->GetParamBlock(1));
    EXPECT_EQ(map->GetParamBlockByID(VorlaneTexMap::kPresetsBlockId)->GetDesc()->int_name,
              std::wstring(L"Presets"));
    // Block 0 belongs to the UVGen and block 1 is the params block.
    EXPECT_EQ(map->GetParamBlock(0), map->GetTheUVGen()->GetParamBlock(0));
    // The three lookups that are out of range return null and produce the two reports checked
    // next, in that order.
    EXPECT_EQ(map->GetParamBlock(5), nullptr);
    EXPECT_EQ(map->GetParamBlockByID(-1), nullptr);
    EXPECT_EQ(map->GetParamBlockByID(7), nullptr);
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"false", "id == -1"}));
    // Each sub-anim index gives the same object as the reference of that number.
    for (int i = 0; i < map->NumSubs(); ++i)
        EXPECT_EQ(map->SubAnim(i), map->GetReference(i));
}

TEST_F(TexMapTest, AChangeOfTheDynamicBlockIsShownAgain)
{
    VorlaneTexMap* map = NewMap();
    SetPackagePath(map, SamplePath("brick_wall"));
    // The count is taken after the load, so only the block edit below can add to it; the edit must
    // add exactly one.
    const std::size_t shown = HostCore::InvalidatedUI();
    IParamBlock2* block = map->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId);
    EXPECT_TRUE(block->SetValue(
        map->GetVorlaneInput().GetParamIdForInput(map->GetInputByIdentifier("$randomseed")), 0, 5));
    EXPECT_EQ(HostCore::InvalidatedUI(), shown + 1);
    Settle();
}

} // namespace
