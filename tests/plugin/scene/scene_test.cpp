// The map in scene files (saved and opened through the host's scene saver and loader), and seen by the
// host's asset tracking.
#include "map_fixture.h"

#include "module/VorlaneTexMapClassDesc.h"
#include "module/VorlaneText.h"
#include "outputs/VorlaneOutput.h"
#include "scene/GraphValues.h"

#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/preset.h>

#include <hostcore/AssetTracking.h>
#include <hostcore/ChunkFile.h>
#include <hostcore/ClassDirectory.h>
#include <hostcore/SceneFile.h>
#include <hostsdk/HostText.h>
#include <hostsdk/ISave.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

namespace {
using Quendra::GraphInstance;

struct MapChunk
{
    USHORT id;
    std::string bytes;
};
using MapChunks = std::vector<MapChunk>;

std::string U32(std::uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += char(value >> (8 * i));
    return bytes;
}

// A byte string, or a wide string of one byte per character.
std::string Str(std::string_view bytes)
{
    return U32(std::uint32_t(bytes.size())) + std::string(bytes);
}

// The chunks a map's Save writes; texture maps get the reference ids given.
class ChunkCapture final : public ISave
{
public:
    explicit ChunkCapture(std::map<void*, int> ids = {}) : mIds(std::move(ids)) {}
    void BeginChunk(USHORT id) override { chunks.push_back({id, {}}); }
    void EndChunk() override {}
    IOResult Write(const void* buffer, ULONG bytes, ULONG* written) override
    {
        chunks.back().bytes.append(static_cast<const char*>(buffer), bytes);
        *written = bytes;
        return IO_OK;
    }
    int GetRefID(void* target) override
    {
        auto found = mIds.find(target);
        return found == mIds.end() ? -1 : found->second;
    }
    MapChunks chunks;

private:
    std::map<void*, int> mIds;
};

MapChunks SavedChunks(VorlaneTexMap* map, std::map<void*, int> ids = {})
{
    ChunkCapture capture(std::move(ids));
    EXPECT_EQ(map->Save(&capture), IO_OK);
    return capture.chunks;
}

std::string ValuesText(const GraphInstance* graphInstance)
{
    Quendra::Preset values;
    if (graphInstance)
        values.captureFrom(*graphInstance);
    std::ostringstream text;
    Quendra::writePreset(text, values);
    return text.str();
}

// The image input of the first graph of metal_plates, and a float input of it.
constexpr std::uint32_t kGrimeMaskUid = 2217, kSeamUid = 2211;

class SceneTest : public MapTest
{
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        static const bool listed = HostCore::AddClass(GetVorlaneTexMapClassDesc());
        (void)listed;
    }
    void TearDown() override
    {
        mLoaded.Clear();
        MapTest::TearDown();
    }

    // Saves mScene and opens the file into mLoaded; the loader's warnings.
    std::vector<std::string> SaveAndOpen()
    {
        std::string error;
        EXPECT_TRUE(HostCore::SaveSceneFile(mFiles.File("saved.scene"), mScene, error)) << error;
        return Open(mFiles.File("saved.scene"));
    }

    std::vector<std::string> Open(const std::string& path)
    {
        std::vector<std::string> warnings;
        std::string error;
        EXPECT_TRUE(HostCore::LoadSceneFile(path, mLoaded, warnings, error)) << error;
        return warnings;
    }

    // A scene file of Vorlane2 maps named "m0", "m1", ..., made of the chunks given (object i is map i).
    std::string WriteMapScene(const std::vector<MapChunks>& maps)
    {
        HostCore::ChunkFileWriter out;
        ULONG written = 0;
        auto write = [&](const std::string& bytes) {
            out.Write(bytes.data(), ULONG(bytes.size()), &written);
        };
        ClassDesc* desc = GetVorlaneTexMapClassDesc();
        out.BeginChunk(HostCore::kSceneObjects);
        for (const MapChunks& chunks : maps) {
            out.BeginChunk(HostCore::kSceneObjectEntry);
            out.BeginChunk(HostCore::kSceneObjectClass);
            write(U32(desc->SuperClassID()) + U32(desc->ClassID().PartA()) + U32(desc->ClassID().PartB()));
            out.EndChunk();
            out.BeginChunk(HostCore::kSceneObjectChunks);
            for (const MapChunk& chunk : chunks) {
                out.BeginChunk(chunk.id);
                write(chunk.bytes);
                out.EndChunk();
            }
            out.EndChunk();
            out.EndChunk();
        }
        out.EndChunk();
        out.BeginChunk(HostCore::kSceneNames);
        for (std::size_t i = 0; i < maps.size(); ++i) {
            out.BeginChunk(HostCore::kSceneNameEntry);
            write(U32(std::uint32_t(i)) + "m" + std::to_string(i));
            out.EndChunk();
        }
        out.EndChunk();
        const std::string path = mFiles.File("made.scene");
        std::string error;
        EXPECT_TRUE(out.SaveTo(path, error)) << error;
        return path;
    }

    VorlaneTexMap* Loaded(const std::wstring& name)
    {
        return dynamic_cast<VorlaneTexMap*>(mLoaded.Find(name));
    }

    // A map on a sample package, its first graph selected, renders settled.
    VorlaneTexMap* MapOn(const std::string& sample, const std::wstring& name)
    {
        VorlaneTexMap* map = NewMap(name);
        SetPackagePath(map, SamplePath(sample));
        EXPECT_TRUE(map->HasPackage());
        return map;
    }

    HostCore::Scene mLoaded;
    TempFolder mFiles;
};

TEST_F(SceneTest, TwoMapsComeBackWithTheirPackagesGraphsValuesPresetsAndImageInputs)
{
    VorlaneTexMap* plates = MapOn("metal_plates", L"plates");
    VorlaneTexMap* bricks = MapOn("brick_wall", L"bricks");
    VorlaneTexMap* brushed = MapOn("metal_plates", L"brushed");
    // The second graph, chosen as the package-and-graph rollup chooses it.
    brushed->GetVorlaneInput().GetSelection().mSelectedGraph = MSTR(L"Brushed Metal");
    brushed->SelectedGraphChanged();
    SetSeed(brushed, 5);
    SetSeed(plates, 11);
    const FPValue grime(TYPE_FLOAT, 0.25f);
    bricks->GetVorlaneInput().SetInputByIdentifier(L"grime", &grime);
    bricks->SetLockResolutionRatio(false);
    // Characters beyond ASCII come back as they were.
    bricks->GetVorlaneInput().GetSelection().mSelectedOutput = MSTR(L"\x03A9\x00E9");
    bricks->GetVorlaneInput().GetSelection().mSelectedPreset = MSTR(L"Mine");
    Quendra::Preset mine;
    mine.captureFrom(*bricks->GetSelectedGraphInstance());
    mine.mLabel = "Mine";
    Quendra::Preset other = mine;
    other.mLabel = "Other";
    auto& presets = bricks->GetVorlaneInput().GetSelection().mPresetsByGraph;
    presets[MSTR(L"pkg://materials/brick_wall")] = {{MSTR(L"Mine"), mine}, {MSTR(L"Other"), other}};
    presets[MSTR(L"pkg://elsewhere")] = {};
    // The brushed metal map, rendered, is plugged into the plates' image input (its only sub-texture slot),
    // which renders it into the input's image.
    Settle();
    ASSERT_EQ(plates->NumSubTexmaps(), 1);
    plates->SetSubTexmap(0, brushed);
    Settle();

    struct Expected
    {
        std::wstring name;
        VorlaneTexMap* map;
        std::string values;
    };
    std::vector<Expected> expected;
    for (auto [name, map] : {std::pair{L"plates", plates}, {L"bricks", bricks}, {L"brushed", brushed}})
        expected.push_back({name, map, ValuesText(map->GetSelectedGraphInstance())});

    EXPECT_EQ(SaveAndOpen(), std::vector<std::string>());
    for (const Expected& original : expected) {
        SCOPED_TRACE(std::string(original.name.begin(), original.name.end()));
        VorlaneTexMap* loaded = Loaded(original.name);
        ASSERT_NE(loaded, nullptr);
        ASSERT_NE(loaded, original.map);
        // The original still holds the saved GUID and renders into its folder: the loaded map, which
        // rendered as it loaded, took a folder of its own (below, opened alone, it keeps the saved GUID).
        EXPECT_NE(GuidBytes(loaded->GetGuid()), GuidBytes(original.map->GetGuid()));
        EXPECT_EQ(loaded->GetPackagePath(), original.map->GetPackagePath());
        EXPECT_EQ(loaded->GetPackageName(), original.map->GetPackageName());
        EXPECT_EQ(loaded->GetLockResolutionRatio(), original.map->GetLockResolutionRatio());
        EXPECT_EQ(loaded->GetPackage()->getDescriptionXml(), original.map->GetPackage()->getDescriptionXml());
        EXPECT_EQ(*loaded->GetPackage()->getAssemblyData(), *original.map->GetPackage()->getAssemblyData());
        EXPECT_EQ(loaded->GetGraphInstances().size(), original.map->GetGraphInstances().size());
        const auto& selection = loaded->GetVorlaneInput().GetSelection();
        const auto& before = original.map->GetVorlaneInput().GetSelection();
        EXPECT_EQ(selection.mSelectedGraph, before.mSelectedGraph);
        EXPECT_EQ(selection.mSelectedPreset, before.mSelectedPreset);
        EXPECT_EQ(ValuesText(loaded->GetSelectedGraphInstance()), original.values);
        // The dynamic block was made again from the loaded values.
        EXPECT_NE(loaded->GetReference(VorlaneTexMap::kDynamicBlockRef), nullptr);
    }
    VorlaneTexMap* loadedBricks = Loaded(L"bricks");
    EXPECT_EQ(loadedBricks->GetVorlaneInput().GetSelection().mSelectedOutput.ToStdWString(),
              std::wstring(L"\x03A9\x00E9"));
    const auto& loadedPresets = loadedBricks->GetVorlaneInput().GetSelection().mPresetsByGraph;
    ASSERT_EQ(loadedPresets.size(), 2u);
    const auto& brickPresets = loadedPresets.at(MSTR(L"pkg://materials/brick_wall"));
    ASSERT_EQ(brickPresets.size(), 2u);
    EXPECT_EQ(brickPresets.at(MSTR(L"Other")).mLabel, "Other");
    EXPECT_EQ(brickPresets.at(MSTR(L"Mine")).mInputValues.size(), mine.mInputValues.size());
    EXPECT_TRUE(loadedPresets.at(MSTR(L"pkg://elsewhere")).empty());
    EXPECT_EQ(Loaded(L"brushed")->GetVorlaneInput().GetSelection().mSelectedGraph, MSTR(L"Brushed Metal"));

    VorlaneTexMap* loadedPlates = Loaded(L"plates");
    const auto& plugged = loadedPlates->GetImageInputMaps();
    ASSERT_EQ(plugged.size(), 1u);
    EXPECT_EQ(plugged.begin()->first->getDesc().mUid, kGrimeMaskUid);
    EXPECT_EQ(plugged.begin()->second, Loaded(L"brushed"));

    // The loaded maps rendered their selected graphs as they loaded, and the plates again once the brushed
    // metal was back in its image input: the outputs the originals show.
    Settle();
    for (const Expected& original : expected) {
        const auto pixels = OutputPixels(Loaded(original.name));
        EXPECT_FALSE(pixels.empty());
        EXPECT_TRUE(pixels == OutputPixels(original.map))
            << std::string(original.name.begin(), original.name.end());
    }

    // What a loaded map saves is what was saved, once it is opened with no other map holding its GUID.
    std::map<std::wstring, MapChunks> saved;
    for (const Expected& original : expected)
        saved[original.name] = SavedChunks(original.map);
    mLoaded.Clear();
    mScene.Clear();
    Settle();
    EXPECT_EQ(Open(mFiles.File("saved.scene")), std::vector<std::string>());
    for (const wchar_t* name : {L"bricks", L"brushed"}) {
        SCOPED_TRACE(std::string(name, name + std::wcslen(name)));
        ASSERT_NE(Loaded(name), nullptr);
        const MapChunks again = SavedChunks(Loaded(name)), &first = saved[name];
        ASSERT_EQ(again.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(again[i].id, first[i].id);
            EXPECT_EQ(again[i].bytes, first[i].bytes) << again[i].id;
        }
    }
}

// Preset names beyond ASCII come back as the presets component names them everywhere: the store, the
// selection, the exported file and the next unique name are those of the map that was saved.
TEST_F(SceneTest, PresetNamesBeyondAsciiSurviveASceneSaveAndLoad)
{
    VorlaneTexMap* map = MapOn("wood_planks", L"planks");
    VorlaneInput& input = map->GetVorlaneInput();
    SetSeed(map, 4);
    input.CreateNewPreset(L"Caf\u00E9");
    input.CreateNewPreset(L"\u03A9 \u7816"); // beyond U+00FF
    SetSeed(map, 6);
    input.CreateNewPreset(L"Caf\u00E9"); // "Café(1)", selected
    ASSERT_EQ(input.GetSelection().mSelectedPreset, MSTR(L"Caf\u00E9(1)"));
    auto exported = [&](VorlaneTexMap* of, const std::string& name) {
        EXPECT_TRUE(of->GetVorlaneInput().ExportSelectedVorlanePreset(HostPath(mFiles.File(name)).c_str()));
        return ReadFile(mFiles.File(name));
    };
    const std::string before = exported(map, "before.vrlprs");
    auto names = [](VorlaneTexMap* of) {
        std::vector<std::wstring> listed;
        for (const auto& named : *of->GetVorlaneInput().GetSelectedGraphPresets())
            listed.push_back(named.first.ToStdWString());
        return listed;
    };
    // The selected name is kept as its UTF-8, in the layout of a wide string of that many characters.
    const std::string selection = SavedChunks(map)[2].bytes, name = Str("Caf\xC3\xA9(1)");
    ASSERT_GT(selection.size(), name.size());
    EXPECT_EQ(selection.substr(selection.size() - name.size()), name);

    EXPECT_EQ(SaveAndOpen(), std::vector<std::string>());
    VorlaneTexMap* loaded = Loaded(L"planks");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(names(loaded), names(map));
    EXPECT_EQ(loaded->GetVorlaneInput().GetSelection().mSelectedPreset.ToStdWString(), L"Caf\u00E9(1)");
    EXPECT_EQ(exported(loaded, "after.vrlprs"), before);
    loaded->GetVorlaneInput().CreateNewPreset(L"Caf\u00E9");
    EXPECT_EQ(loaded->GetVorlaneInput().GetSelection().mSelectedPreset.ToStdWString(), L"Caf\u00E9(2)");
    loaded->GetVorlaneInput().CreateNewPreset(L"\u03A9 \u7816");
    EXPECT_EQ(loaded->GetVorlaneInput().GetSelection().mSelectedPreset.ToStdWString(), L"\u03A9 \u7816(1)");
    Settle();
}

// The selected preset's name as chunk 2502 holds it: UTF-8, which is the bytes of an ASCII name as ever;
// a scene that kept one byte per character (names up to U+00FF) still names its preset.
TEST_F(SceneTest, TheSelectedPresetNameIsReadInThePresetsNameForm)
{
    VorlaneTexMap* source = MapOn("wood_planks", L"source");
    source->GetVorlaneInput().CreateNewPreset(L"Caf\u00E9");
    const MapChunks good = SavedChunks(source);
    ASSERT_EQ(good[2].id, 2502);
    const std::string head = good[2].bytes.substr(0, good[2].bytes.size() - Str("Caf\xC3\xA9").size());
    const std::pair<std::string, std::wstring> rows[] = {
        {"Mine", L"Mine"},
        {"Caf\xC3\xA9", L"Caf\u00E9"},
        {"\xCE\xA9 \xE7\xA0\x96", L"\u03A9 \u7816"},
        {"Caf\xE9", L"Caf\u00E9"},
        {"", L""},
    };
    for (const auto& [bytes, name] : rows) {
        SCOPED_TRACE(bytes);
        MapChunks chunks = good;
        chunks[2].bytes = head + Str(bytes);
        EXPECT_EQ(Open(WriteMapScene({chunks})), std::vector<std::string>());
        VorlaneTexMap* map = Loaded(L"m0");
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetVorlaneInput().GetSelection().mSelectedPreset.ToStdWString(), name);
        // Saved again as UTF-8.
        EXPECT_EQ(SavedChunks(map)[2].bytes, head + Str(EncodeUtf8(name)));
        Settle();
        mLoaded.Clear();
    }
    Settle();
}

// The selected output's and graph's labels and the package path are texts: saved as UTF-8 (the bytes of an
// ASCII text as ever, and of a graph's label as every save wrote them), and read from UTF-8 or, as earlier
// saves wrote an output's label or a path, from one byte per character.
TEST_F(SceneTest, TheSelectedLabelsAndThePackagePathAreReadAndSavedAsTexts)
{
    VorlaneTexMap* source = NewMap(L"source");
    SetPackagePath(source, std::string(VORLANE_TEST_PACKAGES_DIR) + "/texts_beyond_ascii.vrlar");
    const MapChunks good = SavedChunks(source);
    ASSERT_EQ(good[2].id, 2502);
    ASSERT_EQ(good[3].id, 2503);
    const std::string metal = "M\xC3\xA9tal bross\xC3\xA9",
                      bolt = "\xE9\x87\x91\xE5\xB1\x9E \xF0\x9F\x94\xA9";
    struct Row
    {
        const char* name;
        std::string graph, output, path; // as the scene holds them
        std::wstring outputText, pathText;
        std::string outputSaved, pathSaved;
    };
    const Row rows[] = {
        {"as saved now", bolt, "\xE8\x89\xB2", "\\data\\" + bolt + ".vrlar", L"\u8272",
         L"\\data\\\u91D1\u5C5E \xD83D\xDD29.vrlar", "\xE8\x89\xB2", "\\data\\" + bolt + ".vrlar"},
        {"as earlier saves wrote them", metal, "Rugosit\xE9", "\\data\\caf\xE9.vrlar", L"Rugosit\u00E9",
         L"\\data\\caf\u00E9.vrlar", "Rugosit\xC3\xA9", "\\data\\caf\xC3\xA9.vrlar"},
        {"ASCII", metal, "Couleur de base", "\\data\\plates.vrlar", L"Couleur de base",
         L"\\data\\plates.vrlar", "Couleur de base", "\\data\\plates.vrlar"},
    };
    const std::string lock = good[2].bytes.substr(0, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MapChunks chunks = good;
        chunks[2].bytes = lock + Str(row.output) + Str(row.graph) + Str("");
        chunks[3].bytes = Str(row.path);
        EXPECT_EQ(Open(WriteMapScene({chunks})), std::vector<std::string>());
        VorlaneTexMap* map = Loaded(L"m0");
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetVorlaneInput().GetSelection().mSelectedOutput.ToStdWString(), row.outputText);
        EXPECT_EQ(map->GetPreviewOutputName(), row.outputText);
        ASSERT_NE(map->FindSelectedGraphInstance(), nullptr);
        EXPECT_EQ(std::string(map->FindSelectedGraphInstance()->getDesc().mLabel), row.graph);
        EXPECT_EQ(std::wstring(map->GetPackagePath().GetCStr()), row.pathText);
        const MapChunks saved = SavedChunks(map);
        EXPECT_EQ(saved[2].bytes, lock + Str(row.outputSaved) + Str(row.graph) + Str(""));
        EXPECT_EQ(saved[3].bytes, Str(row.pathSaved));
        Settle();
        mLoaded.Clear();
    }
    Settle();
}

TEST_F(SceneTest, APackageFileGoneSinceTheSaveIsNotNeeded)
{
    const std::string copy = mFiles.File("plates.vrlar");
    std::filesystem::copy_file(SamplePath("metal_plates"), copy);
    VorlaneTexMap* map = NewMap(L"plates");
    SetPackagePath(map, copy);
    SetSeed(map, 9);
    Settle();
    const std::string values = ValuesText(map->GetSelectedGraphInstance());
    std::string error;
    ASSERT_TRUE(HostCore::SaveSceneFile(mFiles.File("saved.scene"), mScene, error)) << error;
    std::filesystem::remove(copy);
    mScene.Clear();

    EXPECT_EQ(Open(mFiles.File("saved.scene")), std::vector<std::string>());
    VorlaneTexMap* loaded = Loaded(L"plates");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(ValuesText(loaded->GetSelectedGraphInstance()), values);
    EXPECT_EQ(loaded->GetPackagePath().GetString(), HostPath(copy));
    EXPECT_FALSE(OutputPixels(loaded).empty());
    // Cloned without its file, the map is made from the package it holds, without a report.
    ReferenceTarget* clone = CloneRefHierarchy(loaded);
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(mLoaded.Add(L"clone", clone));
    auto* cloned = static_cast<VorlaneTexMap*>(clone);
    EXPECT_TRUE(cloned->HasPackage());
    EXPECT_EQ(ValuesText(cloned->GetSelectedGraphInstance()), values);
    EXPECT_EQ(cloned->GetPackagePath(), loaded->GetPackagePath());
}

// Each row: the chunks of one map in a scene file; whether the map's Load answers damage (a loader warning);
// the host assertion reports; and what the loaded map then holds.
TEST_F(SceneTest, DamagedOrStrangeChunksAreSkippedAndTheRestLoads)
{
    VorlaneTexMap* source = MapOn("brick_wall", L"source");
    SetSeed(source, 3);
    const std::string values = ValuesText(source->GetSelectedGraphInstance());
    const MapChunks good = SavedChunks(source);
    ASSERT_EQ(good.size(), 7u);
    auto with = [&](USHORT id, const std::string& bytes) {
        MapChunks chunks = good;
        for (MapChunk& chunk : chunks)
            if (chunk.id == id)
                chunk.bytes = bytes;
        return chunks;
    };
    auto without = [&](USHORT id) {
        MapChunks chunks;
        for (const MapChunk& chunk : good)
            if (chunk.id != id)
                chunks.push_back(chunk);
        return chunks;
    };
    const std::string package = good[0].bytes;
    const std::string guid = good[5].bytes;
    const std::string assembly(source->GetPackage()->getAssemblyData()->begin(),
                               source->GetPackage()->getAssemblyData()->end());
    const std::string description(source->GetPackage()->getDescriptionXml().begin(),
                                  source->GetPackage()->getDescriptionXml().end());
    // The source renders into another folder from now on: a map opened with the saved GUID keeps it.
    source->GenerateNewGuid();
    // A package its chunk does not give comes from the package file the scene names, which is there.
    const std::string fromFile = "; the package file \"" + EncodeUtf8(HostPath(SamplePath("brick_wall"))) +
                                 "\" is loaded in its place";
    const std::string damaged2500 = "map \"m0\": the package saved in the scene is damaged" + fromFile;

    enum Holds { kEmpty, kWhole, kWholeOtherValues, kNoGraph };
    struct Row
    {
        const char* name;
        MapChunks chunks;
        bool warned;
        std::vector<std::string> reports;
        Holds holds;
    };
    MapChunks reversed(good.rbegin(), good.rend());
    MapChunks withUnknown = good;
    withUnknown.insert(withUnknown.begin() + 2, MapChunk{2501, "\xFF\xFF\xFF\xFF"});
    withUnknown.push_back({2600, std::string(3, '\0')});
    const std::vector<Row> rows = {
        {"no chunk at all", {}, false, {}, kEmpty},
        {"in reverse order", reversed, false, {}, kWhole},
        {"unknown chunks between", withUnknown, false, {}, kWhole},
        {"package cut short", with(2500, package.substr(0, package.size() / 2)), true, {damaged2500}, kWhole},
        {"package length past the chunk",
         with(2500, U32(0xFFFFFFF0) + package.substr(4)),
         true,
         {damaged2500},
         kWhole},
        {"package with a byte left over", with(2500, package + "x"), true, {damaged2500}, kWhole},
        {"package chunk empty", with(2500, ""), true, {damaged2500}, kWhole},
        {"presets: graphs in the billions",
         with(2506, Str("") + U32(3000000000u)),
         true,
         {"scene chunk 2506 is damaged; it is skipped"},
         kWholeOtherValues},
        {"presets: presets in the billions",
         with(2506, Str("") + U32(1) + Str("k") + U32(0x7FFFFFFF)),
         true,
         {"scene chunk 2506 is damaged; it is skipped"},
         kWholeOtherValues},
        {"presets: values not XML", with(2506, Str("<vrlpreset") + U32(0)), false, {}, kWholeOtherValues},
        {"selection cut inside a text",
         with(2502, std::string(1, '\1') + U32(40) + "Base"),
         true,
         {"scene chunk 2502 is damaged; it is skipped"},
         kWhole},
        {"selection names no graph",
         with(2502, std::string(1, '\1') + Str("") + Str("Nope") + Str("")),
         false,
         {"false"},
         kNoGraph},
        {"GUID one byte short",
         with(2505, guid.substr(0, 15)),
         true,
         {"scene chunk 2505 is damaged; it is skipped"},
         kWhole},
        {"image inputs in the billions",
         with(2507, U32(2000000000u) + U32(1) + U32(0)),
         true,
         {"scene chunk 2507 is damaged; it is skipped"},
         kWhole},
        {"image inputs: a negative count holds none", with(2507, U32(0x80000000u)), false, {}, kWhole},
        {"output count missing", without(2504), false, {}, kWhole},
        {"description not XML",
         with(2500, Str(*source->GetPackage()->getAssemblyData()) + Str("<vrl")),
         true,
         {"map \"m0\": the package saved in the scene cannot be read (it gives no graph)" + fromFile},
         kWhole},
        {"engine data the linker refuses",
         with(2500, Str(WithBytesFlipped(assembly, assembly.size() / 3)) + Str(description)),
         true,
         {"map \"m0\": the package saved in the scene has engine data the linker refuses" + fromFile},
         kWhole},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> warnings = Open(WriteMapScene({row.chunks}));
        EXPECT_EQ(warnings.size(), row.warned ? 1u : 0u);
        EXPECT_EQ(TakeReports(), row.reports);
        VorlaneTexMap* map = Loaded(L"m0");
        ASSERT_NE(map, nullptr);
        switch (row.holds) {
        case kEmpty:
            EXPECT_FALSE(map->HasPackage());
            EXPECT_TRUE(map->GetGraphInstances().empty());
            EXPECT_TRUE(SavedChunks(map).empty());
            break;
        case kWhole:
        case kWholeOtherValues:
            ASSERT_TRUE(map->HasPackage());
            ASSERT_NE(map->GetSelectedGraphInstance(), nullptr);
            EXPECT_EQ(ValuesText(map->GetSelectedGraphInstance()) == values, row.holds == kWhole);
            EXPECT_NE(map->GetReference(VorlaneTexMap::kDynamicBlockRef), nullptr);
            break;
        case kNoGraph:
            EXPECT_TRUE(map->HasPackage());
            EXPECT_EQ(map->FindSelectedGraphInstance(), nullptr);
            TakeReports();
            break;
        }
        // The GUID of a row that kept its chunk 2505 is the saved one.
        if (row.holds != kEmpty && row.chunks.size() == good.size()) {
            EXPECT_EQ(GuidBytes(map->GetGuid()) == guid, row.name != std::string("GUID one byte short"));
        }
        Settle();
        mLoaded.Clear();
    }
}

// A metal-plates map with a value, a preset of its own and the brick-wall map plugged into its image input,
// saved as "m0" beside the bricks ("m1"), its package chunk then spoiled.
class LostPackageTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mPackageFile = mFiles.File("plates.vrlar");
        std::filesystem::copy_file(SamplePath("metal_plates"), mPackageFile);
        VorlaneTexMap* plates = NewMap(L"plates");
        SetPackagePath(plates, mPackageFile);
        VorlaneTexMap* bricks = MapOn("brick_wall", L"bricks");
        SetSeed(plates, 13);
        plates->GetVorlaneInput().CreateNewPreset(L"Mine");
        Settle();
        ASSERT_EQ(plates->NumSubTexmaps(), 1);
        plates->SetSubTexmap(0, bricks);
        Settle();
        mValues = ValuesText(plates->GetSelectedGraphInstance());
        mPlates = SavedChunks(plates, {{bricks, 1}});
        mBricks = SavedChunks(bricks);
        ASSERT_EQ(mPlates.size(), 7u);
        // One byte of the description changed: it holds no "graphs" element any more.
        const auto& xml = plates->GetPackage()->getDescriptionXml();
        std::string description(xml.begin(), xml.end());
        description.replace(description.find("<graphs "), 3, "<gR");
        mUnreadable = Str(*plates->GetPackage()->getAssemblyData()) + Str(description);
        const std::string assembly(plates->GetPackage()->getAssemblyData()->begin(),
                                   plates->GetPackage()->getAssemblyData()->end());
        mRefused = Str(WithBytesFlipped(assembly, assembly.size() / 3)) + Str(xml);
        mScene.Clear();
        Settle();
    }

    // The saved plates with another package chunk.
    MapChunks WithPackage(const std::string& bytes) const
    {
        MapChunks chunks = mPlates;
        chunks[0].bytes = bytes;
        return chunks;
    }

    // What the loaded "m0" holds of what was saved: values, its preset, the plugged map.
    void ExpectTheScenesValues()
    {
        VorlaneTexMap* map = Loaded(L"m0");
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->HasPackage());
        EXPECT_EQ(ValuesText(map->GetSelectedGraphInstance()), mValues);
        EXPECT_EQ(map->GetVorlaneInput().GetSelection().mSelectedPreset, MSTR(L"Mine"));
        const VorlaneInput::PresetMap* presets = map->GetVorlaneInput().GetSelectedGraphPresets();
        ASSERT_NE(presets, nullptr);
        EXPECT_EQ(presets->count(MSTR(L"Mine")), 1u);
        const auto plugged = map->GetImageInputMaps();
        ASSERT_EQ(plugged.size(), 1u);
        EXPECT_EQ(plugged[0].first->getDesc().mUid, kGrimeMaskUid);
        EXPECT_EQ(plugged[0].second, Loaded(L"m1"));
        // Saved again, the scene holds the package whole.
        EXPECT_EQ(SavedChunks(map)[0].bytes, mPlates[0].bytes);
    }

    std::string Lost(const std::string& why) const
    {
        return "map \"m0\": the package saved in the scene " + why;
    }
    std::string FromFile() const
    {
        return "; the package file \"" + EncodeUtf8(HostPath(mPackageFile)) + "\" is loaded in its place";
    }

    std::string mPackageFile, mValues, mUnreadable;
    std::string mRefused; // engine data the linker refuses beside a whole description
    MapChunks mPlates, mBricks;
};

// The package the scene holds cannot be made (one changed byte of its description, a damaged chunk, or
// engine data the linker refuses): the
// map says so and takes the package file the scene names, with the scene's values, presets and image plugs.
TEST_F(LostPackageTest, APackageTheSceneCannotGiveComesFromItsFileWithTheScenesValues)
{
    const std::pair<std::string, std::string> rows[] = {
        {mUnreadable, Lost("cannot be read (it gives no graph)")},
        {mPlates[0].bytes.substr(0, mPlates[0].bytes.size() / 2), Lost("is damaged")},
        {mRefused, Lost("has engine data the linker refuses")},
    };
    for (const auto& [package, lost] : rows) {
        SCOPED_TRACE(lost);
        EXPECT_EQ(Open(WriteMapScene({WithPackage(package), mBricks})).size(), 1u);
        EXPECT_EQ(TakeReports(), std::vector<std::string>{lost + FromFile()});
        ExpectTheScenesValues();
        Settle();
        mLoaded.Clear();
    }
}

// Without a package file to take it from, the map stays without a package and says why. Saved, it keeps what
// the scene held, so that the scene opens whole once the file is there again; a package given to it loads
// as to a new map.
TEST_F(LostPackageTest, AMapLeftWithoutItsPackageSavesWhatTheSceneHeld)
{
    const std::string notAPackage = mFiles.File("not a package.vrlar");
    WriteFile(notAPackage, "not a package");
    auto pathChunk = [](const std::string& path) {
        return MapChunk{2503, Str(HostText::Narrow(HostPath(path)))};
    };
    auto withPath = [&](const MapChunk& path) {
        MapChunks chunks = WithPackage(mUnreadable);
        chunks[3] = path;
        return chunks;
    };
    const std::string quoted = "\"" + EncodeUtf8(HostPath(mPackageFile)) + "\"";
    struct Row
    {
        const char* name;
        MapChunks chunks;
        std::string why;
        std::string lost = "cannot be read (it gives no graph)";
    };
    const Row rows[] = {
        {"the file is gone", WithPackage(mUnreadable), "the package file " + quoted + " does not exist"},
        {"engine data refused, the file is gone", WithPackage(mRefused),
         "the package file " + quoted + " does not exist", "has engine data the linker refuses"},
        {"the file is no package", withPath(pathChunk(notAPackage)),
         "the package file \"" + EncodeUtf8(HostPath(notAPackage)) + "\" is damaged: the linker refuses it"},
        {"a folder", withPath(pathChunk(mFiles.Path())),
         "\"" + EncodeUtf8(HostPath(mFiles.Path())) + "\" is not a file"},
        {"no path", withPath({2503, Str("")}), "the scene names no package file"},
    };
    std::filesystem::remove(mPackageFile);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Open(WriteMapScene({row.chunks, mBricks})).size(), 1u);
        EXPECT_EQ(TakeReports(), std::vector<std::string>{Lost(row.lost) + ", and " + row.why +
                                                          ": the map stays without a package"});
        VorlaneTexMap* map = Loaded(L"m0");
        ASSERT_NE(map, nullptr);
        EXPECT_FALSE(map->HasPackage());
        EXPECT_TRUE(map->GetGraphInstances().empty());
        // Saved: what was read, but for the count of outputs, of which it has none.
        const MapChunks again = SavedChunks(map, {{Loaded(L"m1"), 1}});
        ASSERT_EQ(again.size(), row.chunks.size());
        for (std::size_t i = 0; i < again.size(); ++i) {
            EXPECT_EQ(again[i].id, row.chunks[i].id);
            if (again[i].id != 2504) {
                EXPECT_EQ(again[i].bytes, row.chunks[i].bytes) << again[i].id;
            }
        }
        // A copy of it saves the same, under a GUID of its own.
        auto* copy = static_cast<VorlaneTexMap*>(CloneRefHierarchy(map));
        ASSERT_TRUE(mLoaded.Add(L"copy", copy));
        const MapChunks copied = SavedChunks(copy, {{Loaded(L"m1"), 1}});
        ASSERT_EQ(copied.size(), again.size());
        for (std::size_t i = 0; i < again.size(); ++i) {
            if (again[i].id != 2505) {
                EXPECT_EQ(copied[i].bytes, again[i].bytes) << again[i].id;
            }
        }
        Settle();
        mLoaded.Clear();
    }

    Open(WriteMapScene({rows[0].chunks, mBricks}));
    TakeReports();
    VorlaneTexMap* map = Loaded(L"m0");
    SetPackagePath(map, SamplePath("wood_planks"));
    EXPECT_NE(map->GetSelectedGraphInstance(), nullptr);
    EXPECT_EQ(SavedChunks(map)[0].bytes,
              Str(*map->GetPackage()->getAssemblyData()) + Str(map->GetPackage()->getDescriptionXml()));
    Settle();

    Open(WriteMapScene({rows[0].chunks, mBricks}));
    TakeReports();
    std::string error;
    ASSERT_TRUE(HostCore::SaveSceneFile(mFiles.File("kept.scene"), mLoaded, error)) << error;
    std::filesystem::copy_file(SamplePath("metal_plates"), mPackageFile);
    EXPECT_EQ(Open(mFiles.File("kept.scene")).size(), 1u);
    EXPECT_EQ(TakeReports(),
              std::vector<std::string>{Lost("cannot be read (it gives no graph)") + FromFile()});
    ExpectTheScenesValues();
    Settle();
}

// Chunk 2507: entries with no saved map (0xFFFFFFFF) are skipped, a later entry for an input replaces an
// earlier one, an id the scene does not hold patches nothing in, and only image inputs take a map.
TEST_F(SceneTest, ImageInputEntriesArePatchedToTheLoadedMaps)
{
    VorlaneTexMap* plates = MapOn("metal_plates", L"plates");
    const MapChunks good = SavedChunks(plates);
    auto withEntries = [&](const std::vector<std::pair<std::uint32_t, std::uint32_t>>& entries) {
        std::string bytes = U32(std::uint32_t(entries.size()));
        for (auto [uid, refId] : entries)
            bytes += U32(uid) + U32(refId);
        MapChunks chunks = good;
        chunks.back().bytes = bytes;
        return std::vector<MapChunks>{{}, {}, chunks};
    };
    struct Row
    {
        const char* name;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
        std::size_t entryCount;
        const wchar_t* plugged; // the loaded map patched into grime_mask, or null
    };
    const std::vector<Row> rows = {
        {"one entry", {{kGrimeMaskUid, 1}}, 1, L"m1"},
        {"the later entry wins", {{kGrimeMaskUid, 0}, {kGrimeMaskUid, 1}}, 1, L"m1"},
        {"no saved map is skipped", {{kGrimeMaskUid, 0}, {kGrimeMaskUid, 0xFFFFFFFF}}, 1, L"m0"},
        {"an id the scene lacks", {{kGrimeMaskUid, 7}}, 0, nullptr},
        {"not an image input", {{kSeamUid, 0}}, 0, nullptr},
        {"no such input", {{99, 0}}, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Open(WriteMapScene(withEntries(row.entries))), std::vector<std::string>());
        VorlaneTexMap* map = Loaded(L"m2");
        ASSERT_NE(map, nullptr);
        const auto& plugged = map->GetImageInputMaps();
        ASSERT_EQ(plugged.size(), row.entryCount);
        if (row.entryCount == 1) {
            EXPECT_EQ(plugged.begin()->first->getDesc().mUid, kGrimeMaskUid);
            EXPECT_EQ(plugged.begin()->second, row.plugged ? Loaded(row.plugged) : nullptr);
        }
        // Saved again, an entry without a map says so.
        const std::string entries = SavedChunks(map, {{Loaded(L"m1"), 1}, {Loaded(L"m0"), 0}}).back().bytes;
        EXPECT_EQ(entries.size(), 4 + 8 * row.entryCount);
        Settle();
        mLoaded.Clear();
    }
}

TEST_F(SceneTest, ThePackageFileIsTrackedAndRepathedAsAnAsset)
{
    const std::string file = mFiles.File("plates.vrlar");
    std::filesystem::copy_file(SamplePath("metal_plates"), file);
    VorlaneTexMap* map = NewMap(L"plates");
    SetPackagePath(map, file);
    Settle();
    // Recorded once although the walk is given the map twice.
    std::vector<HostCore::TrackedAsset> assets = HostCore::TrackedAssets({map, map});
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_EQ(assets[0].asset.GetFileName().ToStdWString(), HostPath(file));
    EXPECT_TRUE(assets[0].found);
    EXPECT_TRUE(HostCore::TrackedAssets({map}, FILE_ENUM_MISSING_ONLY).empty());
    std::filesystem::remove(file);
    assets = HostCore::TrackedAssets({map}, FILE_ENUM_MISSING_ONLY);
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_FALSE(assets[0].found);

    // Pointed at another file through its accessor, the map loads that package under a new GUID.
    const GUID before = map->GetGuid();
    const std::wstring other = HostPath(SamplePath("wood_planks"));
    int visited = 0;
    HostCore::VisitAssetAccessors({map}, [&](MaxSDK::AssetManagement::IAssetAccessor& accessor) {
        ++visited;
        EXPECT_EQ(accessor.GetAsset().GetFileName().ToStdWString(), HostPath(file));
        EXPECT_EQ(accessor.GetAssetType(), MaxSDK::AssetManagement::kBitmapAsset);
        EXPECT_STREQ(accessor.GetAssetDesc(), L"Orvantic Vorlane File");
        EXPECT_TRUE(accessor.IsInputAsset());
        EXPECT_TRUE(accessor.IsAssetPathWritable());
        EXPECT_TRUE(accessor.SetAsset(
            MaxSDK::AssetManagement::AssetUser(MSTR(other), MaxSDK::AssetManagement::kBitmapAsset)));
    });
    EXPECT_EQ(visited, 1);
    EXPECT_EQ(map->GetPackageName(), MSTR(L"wood_planks.vrlar"));
    EXPECT_NE(GuidBytes(map->GetGuid()), GuidBytes(before));
    EXPECT_EQ(map->GetMap().GetFileName().ToStdWString(), other);
    EXPECT_NE(map->GetSelectedGraphInstance(), nullptr);
    Settle();
}
} // namespace
