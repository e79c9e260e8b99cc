// Copies of a map, as the host makes them when a material is copied: each is a map of its own from the
// moment it is made, showing the pixels of the values it holds, and nothing of either map reaches the other.
#include "map_fixture.h"

#include "module/VorlaneTexMapClassDesc.h"
#include "scene/GraphValues.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/outputinstance.h>
#include <vorlane/framework/preset.h>

#include <hostcore/ClassDirectory.h>
#include <hostcore/SceneFile.h>
#include <hostsdk/ClassDesc.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/IParamBlock2.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>

namespace {
using Pixels = std::vector<std::pair<std::uint32_t, std::vector<std::uint16_t>>>;

std::string MapName(const std::wstring& name)
{
    return std::string(name.begin(), name.end());
}

class CopyTest : public MapTest
{
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        static const bool listed = HostCore::AddClass(GetVorlaneTexMapClassDesc());
        (void)listed;
        Settings().mGlobalX = Settings().mGlobalY = 32;
    }
    void TearDown() override
    {
        mScene.Clear();
        Settle();
        MapTest::TearDown();
    }

    VorlaneTexMap* Map(const std::wstring& name) { return dynamic_cast<VorlaneTexMap*>(mScene.Find(name)); }
    VorlaneTexMap* MapOn(const std::string& path, const std::wstring& name)
    {
        VorlaneTexMap* map = NewMap(name);
        SetPackagePath(map, path);
        return map;
    }
    VorlaneTexMap* Copy(VorlaneTexMap* map, const std::wstring& name)
    {
        auto* copy = static_cast<VorlaneTexMap*>(CloneRefHierarchy(map));
        EXPECT_TRUE(mScene.Add(name, copy));
        return copy;
    }
    static void SetFloat(VorlaneTexMap* map, const wchar_t* identifier, float value)
    {
        const FPValue wrapped(TYPE_FLOAT, value);
        map->GetVorlaneInput().SetInputByIdentifier(identifier, &wrapped);
    }
    // Plugs source into the map's image input grime_mask, as `set map 2.grime_mask source` does.
    static void Plug(VorlaneTexMap* map, Texmap* source)
    {
        const ParamID id = map->GetVorlaneInput().GetParamIdForInput(map->GetInputByIdentifier("grime_mask"));
        EXPECT_TRUE(map->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId)->SetValue(id, 0, source));
    }

    // What a new map shows once given the map's package (as the map holds it), selected graph, values and
    // plugged maps, its renders settled.
    Pixels FreshPixels(VorlaneTexMap* map)
    {
        VorlaneTexMap* fresh = NewMap(L"fresh");
        const Quendra::PackageDesc* package = map->GetPackage();
        if (!package)
            return {};
        const auto* assembly = package->getAssemblyData();
        fresh->ReplacePackage(Quendra::make_unique_aligned<Quendra::PackageDesc>(
            assembly->data(), assembly->size(), package->getDescriptionXml().c_str()));
        fresh->GetVorlaneInput().GetSelection().mSelectedGraph =
            map->GetVorlaneInput().GetSelection().mSelectedGraph;
        const Quendra::Preset values = Vorlane::CaptureGraphValues(map->FindSelectedGraphInstance());
        fresh->LoadVorlanePackage(MaxSDK::Util::Path(), false, false, &values);
        for (const auto& [input, plugged] : map->GetImageInputMaps())
            Plug(fresh, dynamic_cast<Texmap*>(plugged));
        Settle();
        const Pixels pixels = OutputPixels(fresh);
        DeleteMap(L"fresh");
        return pixels;
    }

    // The Vorlane2 maps of the scene by name.
    std::map<std::wstring, VorlaneTexMap*> Maps()
    {
        std::map<std::wstring, VorlaneTexMap*> maps;
        for (const std::wstring& name : mScene.Names())
            if (VorlaneTexMap* map = Map(name))
                maps[name] = map;
        return maps;
    }

    // Saves the scene, lets its maps go (and the cache folder unless keepCache), and opens the file in its
    // place: every map shows what it showed before.
    void SaveAndReopen(bool keepCache)
    {
        std::map<std::wstring, Pixels> shown;
        for (const auto& [name, map] : Maps())
            shown[name] = OutputPixels(map);
        const std::string path = mFiles.File("copies.scene");
        std::string error;
        ASSERT_TRUE(HostCore::SaveSceneFile(path, mScene, error)) << error;
        mScene.Clear();
        Settle();
        Vorlane::CacheWriter::WaitForAllWrites();
        if (!keepCache)
            std::filesystem::remove_all(
                Win32::LinuxPathFromWindows(GetCOREInterface()->GetDir(APP_CACHE_DIR)) + "/VorlaneCache");
        std::vector<std::string> warnings;
        ASSERT_TRUE(HostCore::LoadSceneFile(path, mScene, warnings, error)) << error;
        EXPECT_EQ(warnings, std::vector<std::string>());
        Settle();
        for (const auto& [name, pixels] : shown) {
            ASSERT_NE(Map(name), nullptr) << MapName(name);
            EXPECT_TRUE(OutputPixels(Map(name)) == pixels) << MapName(name) << " shows what it showed";
        }
    }

    TempFolder mFiles;
};

// Each row runs its steps on "a", a map on a copy of the metal-plates sample (whose first graph has the
// image input grime_mask), and "x", a map on the brick-wall sample. Steps settle the renders unless marked:
// an unsettled edit leaves its render running or its results undelivered. Every map then shows the pixels
// a new map given its package, graph, values and plugs shows, no two maps share a GUID, and the pairs named
// show the same pixels.
TEST_F(CopyTest, EveryCopyIsAMapOfItsOwn)
{
    struct Step
    {
        const char* verb; // copy, seed, wear, grime, plug, rebuild (of the block, as a panel opening does),
                          // reload, graph, package, rewrite, delete, reopen, share (the map takes the
                          // other's GUID, as copies did before)
        const wchar_t* map = L"a";
        const wchar_t* other = nullptr;
        float value = 0;
        bool settle = true;
    };
    struct Row
    {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> same; // maps that show the same pixels
    };
    const Row rows[] = {
        {"a copy of a map that shows its values shows its pixels",
         {{"seed", L"a", nullptr, 5}, {"copy", L"a", L"b"}},
         {{L"b", L"a"}}},
        {"each copy is a new map",
         {{"copy", L"a", L"b"}, {"copy", L"a", L"c"}, {"seed", L"b", nullptr, 3}},
         {}},
        {"an edit of the map leaves the copy", {{"copy", L"a", L"b"}, {"seed", L"a", nullptr, 5}}, {}},
        {"an edit of the copy leaves the map", {{"copy", L"a", L"b"}, {"wear", L"b", nullptr, 0.3f}}, {}},
        {"a copy of a copy outlives the copy",
         {{"copy", L"a", L"b"},
          {"copy", L"b", L"c"},
          {"seed", L"a", nullptr, 5},
          {"delete", L"b"},
          {"seed", L"a", nullptr, 7}},
         {}},
        {"a copy made while the map renders renders its own values",
         {{"seed", L"a", nullptr, 5, false}, {"copy", L"a", L"b", 0, false}, {"seed", L"a", nullptr, 6}},
         {}},
        {"a render of the map running when a copy in the chain goes reaches no other map",
         {{"copy", L"a", L"b"},
          {"copy", L"b", L"c"},
          {"seed", L"a", nullptr, 5, false},
          {"delete", L"b"},
          {"copy", L"c", L"d"}},
         {{L"d", L"c"}}},
        {"a copy with a plugged map made while the map renders holds one set of values",
         {{"plug", L"a", L"x"},
          {"wear", L"a", nullptr, 0.1f, false},
          {"copy", L"a", L"b", 0, false},
          {"wear", L"a", nullptr, 0.2f, false},
          {"grime", L"a", nullptr, 0.1f}},
         {}},
        {"a copy of a map with a plugged map shows its pixels and plugs a copy",
         {{"plug", L"a", L"x"}, {"copy", L"a", L"b"}, {"seed", L"x", nullptr, 4}},
         {}},
        {"a copy's plug, which its block alone holds, outlives the block made again (its panel opened)",
         {{"plug", L"a", L"x"}, {"copy", L"a", L"b"}, {"rebuild", L"b"}, {"seed", L"x", nullptr, 4}},
         {}},
        {"a reload, another graph or package and a delete of the map leave the copy",
         {{"copy", L"a", L"b"}, {"seed", L"b", nullptr, 2}, {"reload"}, {"graph"}, {"package"}, {"delete"}},
         {}},
        {"a copy holds the package the map holds, not the file changed since",
         {{"seed", L"a", nullptr, 5}, {"rewrite"}, {"copy", L"a", L"b"}},
         {{L"b", L"a"}}},
        {"a scene with copies opens as it was saved, with its cache",
         {{"copy", L"x", L"y"},
          {"plug", L"a", L"y"},
          {"seed", L"x", nullptr, 5},
          {"copy", L"y", L"z"},
          {"reopen", nullptr, nullptr, 1}},
         {{L"z", L"y"}}},
        {"a scene with copies opens as it was saved, without its cache",
         {{"copy", L"x", L"y"},
          {"plug", L"a", L"y"},
          {"seed", L"x", nullptr, 5},
          {"reopen", nullptr, nullptr, 0}},
         {}},
        {"a scene in which a copy shares its map's GUID opens with each map its own",
         {{"copy", L"a", L"b"},
          {"seed", L"b", nullptr, 4},
          {"share", L"b", L"a"},
          {"reopen", nullptr, nullptr, 1}},
         {}},
    };
    const std::string plates = mFiles.File("plates.vrlar");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::copy_file(SamplePath("metal_plates"), plates,
                                   std::filesystem::copy_options::overwrite_existing);
        MapOn(plates, L"a");
        MapOn(SamplePath("brick_wall"), L"x");
        Settle();
        for (const Step& step : row.steps) {
            const std::string verb = step.verb;
            SCOPED_TRACE(verb);
            VorlaneTexMap* map = step.map ? Map(step.map) : nullptr;
            ASSERT_TRUE(map || verb == "reopen");
            if (verb == "copy")
                Copy(map, step.other);
            else if (verb == "seed")
                SetSeed(map, static_cast<int>(step.value));
            else if (verb == "wear" || verb == "grime")
                SetFloat(map, verb == "wear" ? L"wear" : L"grime", step.value);
            else if (verb == "plug")
                Plug(map, Map(step.other));
            else if (verb == "rebuild")
                map->RebuildRollouts();
            else if (verb == "reload")
                SetPackagePath(map, plates);
            else if (verb == "graph") {
                map->GetVorlaneInput().GetSelection().mSelectedGraph = MSTR(L"Brushed Metal");
                map->SelectedGraphChanged();
            } else if (verb == "package")
                SetPackagePath(map, SamplePath("wood_planks"));
            else if (verb == "rewrite")
                std::filesystem::copy_file(SamplePath("wood_planks"), plates,
                                           std::filesystem::copy_options::overwrite_existing);
            else if (verb == "delete")
                DeleteMap(step.map);
            else if (verb == "share")
                map->SetGuid(Map(step.other)->GetGuid());
            else if (verb == "reopen")
                SaveAndReopen(step.value != 0);
            if (step.settle)
                Settle();
        }
        Settle();

        std::set<std::string> guids;
        for (const auto& [name, map] : Maps()) {
            SCOPED_TRACE(MapName(name));
            EXPECT_TRUE(guids.insert(GuidBytes(map->GetGuid())).second) << "a GUID of its own";
            const Pixels pixels = OutputPixels(map);
            EXPECT_FALSE(pixels.empty());
            EXPECT_TRUE(pixels == FreshPixels(map)) << "the pixels of its values";
        }
        for (const auto& [one, other] : row.same)
            EXPECT_TRUE(OutputPixels(Map(one)) == OutputPixels(Map(other)))
                << MapName(one) << " shows " << MapName(other) << "'s pixels";
        mScene.Clear();
        Settle();
    }
}

// A copy holds what its map holds when it is made: the package (and no file is read), every graph's values
// exactly, the selection and the presets, the bitmap-texture settings; it has blocks of its own, and a copy
// asked for again is another map.
TEST_F(CopyTest, ACopyHoldsWhatItsMapHolds)
{
    const std::string plates = mFiles.File("plates.vrlar");
    std::filesystem::copy_file(SamplePath("metal_plates"), plates);
    VorlaneTexMap* map = MapOn(plates, L"plates");
    map->GetVorlaneInput().GetSelection().mSelectedGraph = MSTR(L"Brushed Metal");
    map->SelectedGraphChanged();
    SetSeed(map, 21);
    SetFloat(map, L"roughness", 0.123456789f); // beyond what a value's text keeps
    map->GetVorlaneInput().CreateNewPreset(L"Caf\u00E9");
    map->SetFilterType(2);
    map->SetLockResolutionRatio(false);
    Settle();
    std::filesystem::resize_file(plates, 10); // no package any more: a copy never reads it

    VorlaneTexMap* copy = Copy(map, L"copy");
    VorlaneTexMap* second = Copy(map, L"second");
    EXPECT_EQ(TakeReports(), std::vector<std::string>());
    EXPECT_NE(second, copy);
    EXPECT_NE(GuidBytes(copy->GetGuid()), GuidBytes(map->GetGuid()));
    EXPECT_NE(GuidBytes(second->GetGuid()), GuidBytes(copy->GetGuid()));
    EXPECT_EQ(copy->GetPackage()->getDescriptionXml(), map->GetPackage()->getDescriptionXml());
    EXPECT_EQ(copy->GetPackagePath(), map->GetPackagePath());
    EXPECT_EQ(copy->GetPackageName(), map->GetPackageName());
    EXPECT_FALSE(copy->GetLockResolutionRatio());
    EXPECT_EQ(copy->GetFilterType(), 2);
    ASSERT_EQ(copy->GetGraphInstances().size(), map->GetGraphInstances().size());
    for (std::size_t g = 0; g < map->GetGraphInstances().size(); ++g) {
        const auto& from = map->GetGraphInstances()[g]->getInputs();
        const auto& to = copy->GetGraphInstances()[g]->getInputs();
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (const auto* number =
                    dynamic_cast<const Quendra::InputInstanceNumericalBase*>(from[i].get())) {
                EXPECT_EQ(dynamic_cast<const Quendra::InputInstanceNumericalBase&>(*to[i]).rawValueBytes(),
                          number->rawValueBytes())
                    << from[i]->getDesc().mIdentifier.c_str();
            }
        }
    }
    const VorlaneInput::Selection& selection = copy->GetVorlaneInput().GetSelection();
    EXPECT_EQ(selection.mSelectedGraph, MSTR(L"Brushed Metal"));
    EXPECT_EQ(selection.mSelectedPreset, MSTR(L"Caf\u00E9"));
    EXPECT_EQ(selection.mPresetsByGraph.size(), map->GetVorlaneInput().GetSelection().mPresetsByGraph.size());
    EXPECT_EQ(copy->GetVorlaneInput().GetSelectedGraphPresets()->count(MSTR(L"Caf\u00E9")), 1u);
    for (int ref : {VorlaneTexMap::kParamsBlockRef, VorlaneTexMap::kDynamicBlockRef,
                    VorlaneTexMap::kPresetsBlockRef, VorlaneTexMap::kUVGenRef})
        EXPECT_NE(copy->GetReference(ref), map->GetReference(ref)) << ref;
    EXPECT_NE(copy->GetDynamicBlockDesc(), map->GetDynamicBlockDesc());
    // Its pixels were taken, not rendered: nothing is owed.
    EXPECT_TRUE(OutputPixels(copy) == OutputPixels(map));
    for (const auto& output : copy->GetSelectedGraphInstance()->getOutputs())
        EXPECT_FALSE(output->isDirty());

    // The map goes; the copy is whole and takes another package.
    DeleteMap(L"plates");
    EXPECT_NE(copy->GetReference(VorlaneTexMap::kDynamicBlockRef), nullptr);
    SetPackagePath(copy, SamplePath("wood_planks"));
    EXPECT_NE(copy->GetSelectedGraphInstance(), nullptr);
    Settle();
}

// The host asks for a new map every time a material that uses it is copied: two copies of a material hold
// two maps of their own, and a map the material holds in two slots is one copy in both.
TEST_F(CopyTest, EachCopyOfAMaterialHoldsACopyOfItsOwn)
{
    VorlaneTexMap* map = MapOn(SamplePath("brick_wall"), L"a");
    Settle();
    auto* material = dynamic_cast<Mtl*>(
        static_cast<Animatable*>(CreateInstance(MATERIAL_CLASS_ID, Class_ID(0x7a3c0003, 1))));
    ASSERT_NE(material, nullptr);
    ASSERT_TRUE(mScene.Add(L"m1", material));
    material->SetSubTexmap(0, map);
    material->SetSubTexmap(2, map);
    std::vector<VorlaneTexMap*> copies;
    for (const wchar_t* name : {L"m2", L"m3"}) {
        auto* copy = dynamic_cast<Mtl*>(CloneRefHierarchy(material));
        ASSERT_NE(copy, nullptr);
        ASSERT_TRUE(mScene.Add(name, copy));
        auto* held = dynamic_cast<VorlaneTexMap*>(copy->GetSubTexmap(0));
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(copy->GetSubTexmap(2), held);
        copies.push_back(held);
    }
    EXPECT_NE(copies[0], map);
    EXPECT_NE(copies[1], map);
    EXPECT_NE(copies[0], copies[1]);
    SetSeed(copies[0], 3);
    Settle();
    EXPECT_TRUE(OutputPixels(copies[1]) == OutputPixels(map));
    EXPECT_TRUE(OutputPixels(copies[0]) == FreshPixels(copies[0]));
    EXPECT_FALSE(OutputPixels(copies[0]) == OutputPixels(map));
}
// The maps plugged into a graph the map does not show are copied with it, as the shown graph's are: the copy,
// once it shows that graph, holds the copy of the plugged map, and an edit of the map's plug leaves it.
TEST_F(CopyTest, ACopyHoldsCopiesOfThePlugsOfEveryGraph)
{
    VorlaneTexMap* map = MapOn(SamplePath("metal_plates"), L"a");
    VorlaneTexMap* plugged = MapOn(SamplePath("brick_wall"), L"x");
    Settle();
    Plug(map, plugged);
    const auto select = [this](VorlaneTexMap* on, const wchar_t* graph) {
        on->GetVorlaneInput().GetSelection().mSelectedGraph = MSTR(graph);
        on->SelectedGraphChanged();
        Settle();
    };
    select(map, L"Brushed Metal");
    VorlaneTexMap* copy = Copy(map, L"b");
    select(copy, L"Metal Plate");
    select(map, L"Metal Plate");
    const auto plugOf = [](VorlaneTexMap* on) {
        const auto maps = on->GetImageInputMaps();
        return maps.size() == 1 ? maps.front().second : nullptr;
    };
    EXPECT_EQ(plugOf(map), plugged);
    ASSERT_NE(plugOf(copy), nullptr);
    EXPECT_NE(plugOf(copy), plugged) << "the copy holds a copy";
    EXPECT_NE(dynamic_cast<VorlaneTexMap*>(plugOf(copy)), nullptr);

    const Pixels shown = OutputPixels(copy);
    EXPECT_TRUE(shown == OutputPixels(map));
    SetSeed(plugged, 4);
    Settle();
    EXPECT_TRUE(OutputPixels(copy) == shown) << "an edit of the map's plug leaves the copy";
    EXPECT_FALSE(OutputPixels(map) == shown);
    EXPECT_EQ(TakeReports(), std::vector<std::string>());
}
} // namespace
