// The package-and-graph rollup driven as a user drives it: the host makes the rollup of the map's
// package-file block from dialog 102 when the map's panel opens, and the test clicks its buttons and
// chooses its combo box items, answering the file dialog through the host's prompt service.
#include "map_fixture.h"

#include "browser/PackageBrowserParamDlg.h"
#include "module/VorlaneModule.h"
#include "module/VorlaneText.h"

#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>

#include <PackageArchive.h>
#include <PackageSource.h>
#include <hostcore/ParamMaps.h>
#include <hostcore/Prompts.h>
#include <hostsdk/ParamDlg.h>
#include <win32/WindowModel.h>

#include <chrono>
#include <filesystem>
#include <utility>

namespace {
using Dlg = PackageBrowserParamDlg;

// The outputs of the metal plates package's two graphs, in the sorted order of the output list.
const std::vector<std::wstring> kPlateOutputs{L"Base Color", L"Height", L"Metallic", L"Normal", L"Roughness"};
const std::vector<std::wstring> kBrushedOutputs{L"Base Color", L"Metallic", L"Normal", L"Roughness"};

std::wstring Text(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)), L'\0');
    GetWindowTextW(window, text.data(), static_cast<int>(text.size()) + 1);
    return text;
}

std::vector<std::wstring> Items(HWND combo)
{
    std::vector<std::wstring> items;
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring item(static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)), L'\0');
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        items.push_back(item);
    }
    return items;
}

// The selected item's text, or "(none)".
std::wstring Selected(HWND combo)
{
    const LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return selected == CB_ERR ? L"(none)" : Items(combo)[static_cast<std::size_t>(selected)];
}

std::wstring SelectedGraph(VorlaneTexMap* map)
{
    return map->GetVorlaneInput().GetSelection().mSelectedGraph.ToStdWString();
}

int Seed(VorlaneTexMap* map)
{
    auto* seed = dynamic_cast<Quendra::InputInstanceInt*>(map->GetInputByIdentifier("$randomseed"));
    return seed ? seed->mValue : -1;
}

class PackageBrowserTest : public MapTest
{
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        // The dialog and the strings are linked into this executable, whose handle is the module's.
        gModuleInstance = GetModuleHandleW(nullptr);
        HostCore::ClearAnswers();
    }
    void TearDown() override
    {
        ClosePanels();
        EXPECT_EQ(HostCore::QueuedAnswers(), 0u);
        HostCore::ClearAnswers();
        Settle();
        gModuleInstance = nullptr;
        MapTest::TearDown();
    }

    // The material editor opens the map's panel: the map makes it, and the host makes the rollup of its
    // package-file block. The rollup's dialog.
    HWND OpenPanel(VorlaneTexMap* map)
    {
        mPanels.push_back(map->CreateParamDlg(nullptr, nullptr));
        IParamMap2* rollup =
            HostCore::CreateAutoParamMap(*map->GetParamBlockByID(VorlaneTexMap::kParamsBlockId));
        EXPECT_NE(rollup, nullptr);
        return rollup ? rollup->GetHWnd() : nullptr;
    }

    // The editor closes every panel: the maps' dialogs and the rollups go.
    void ClosePanels()
    {
        for (ParamDlg* panel : std::exchange(mPanels, {}))
            if (panel)
                panel->DeleteThis();
        for (IParamMap2* rollup : HostCore::ParamMaps())
            HostCore::DestroyParamMap(rollup);
    }

    // The user loads the package file at path through the Load button.
    static void Load(HWND dialog, const std::string& path)
    {
        HostCore::QueueAnswer(HostCore::PromptKind::File, {true, HostPath(path)});
        SendMessageW(GetDlgItem(dialog, Dlg::kLoadButton), BM_CLICK, 0, 0);
    }

    static bool Choose(HWND dialog, int combo, const std::wstring& item)
    {
        const std::vector<std::wstring> items = Items(GetDlgItem(dialog, combo));
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == item)
                return Win32::ChooseComboItem(GetDlgItem(dialog, combo), static_cast<int>(i));
        return false;
    }

    static void Click(HWND dialog, int button) { SendMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0); }

    // A copy of the sample in the host folder, whose time the test may change.
    std::string CopyOfSample(const std::string& sample)
    {
        const std::string path = mHost.File(sample + ".vrlar");
        WriteFile(path, ReadFile(SamplePath(sample)));
        return path;
    }

    // The metal plates package with the first occurrence of each text replaced, written as name.
    std::string EditedPlates(const std::string& name,
                             const std::vector<std::pair<std::string, std::string>>& edits)
    {
        std::string source = ReadFile(std::string(VORLANE_SOURCE_DIR) + "/samples/metal_plates.xml");
        for (const auto& [from, to] : edits) {
            const std::size_t at = source.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos)
                source.replace(at, from.size(), to);
        }
        Vrl::PackageArchive archive;
        std::string error;
        EXPECT_TRUE(Vrl::buildPackage(source, archive, error)) << error;
        const std::string path = mHost.File(name + ".vrlar");
        WriteFile(path, Vrl::writePackageArchive(archive));
        return path;
    }

    // The metal plates package with its two graphs relabelled.
    std::string RelabelledPlates(const std::string& first, const std::string& second)
    {
        return EditedPlates(first + "_" + second, {{"label=\"Metal Plate\"", "label=\"" + first + "\""},
                                                   {"label=\"Brushed Metal\"", "label=\"" + second + "\""}});
    }

    static void Touch(const std::string& path)
    {
        std::filesystem::last_write_time(path,
                                         std::filesystem::last_write_time(path) + std::chrono::hours(1));
    }

    std::vector<ParamDlg*> mPanels;
};

TEST_F(PackageBrowserTest, LoadThroughTheFileButtonFillsTheSortedGraphList)
{
    VorlaneTexMap* map = NewMap();
    HWND dialog = OpenPanel(map);
    ASSERT_NE(dialog, nullptr);
    // Without a package only the Load button can be used.
    for (int id : {Dlg::kReloadButton, Dlg::kResetButton, Dlg::kGraphCombo, Dlg::kOutputCombo})
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, Dlg::kLoadButton)));

    HostCore::QueueAnswer(HostCore::PromptKind::File, {false, L""});
    Click(dialog, Dlg::kLoadButton);
    EXPECT_FALSE(map->HasPackage());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, Dlg::kGraphCombo)));
    EXPECT_EQ(Text(GetDlgItem(dialog, Dlg::kLoadButton)), L"Load Vorlane...");

    Load(dialog, SamplePath("metal_plates"));
    ASSERT_TRUE(map->HasPackage());
    const std::vector<HostCore::AskedPrompt> asked = HostCore::TakeAskedPrompts();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].answered);
    for (int id : {Dlg::kReloadButton, Dlg::kResetButton, Dlg::kGraphCombo, Dlg::kOutputCombo})
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
    EXPECT_EQ(Text(GetDlgItem(dialog, Dlg::kLoadButton)), L"metal_plates.vrlar");
    // The package's first graph sorts last and stays the selected one.
    HWND graphs = GetDlgItem(dialog, Dlg::kGraphCombo);
    EXPECT_EQ(Items(graphs), (std::vector<std::wstring>{L"Brushed Metal", L"Metal Plate"}));
    EXPECT_EQ(Selected(graphs), L"Metal Plate");
    HWND outputs = GetDlgItem(dialog, Dlg::kOutputCombo);
    EXPECT_EQ(Items(outputs), kPlateOutputs);
    EXPECT_EQ(Selected(outputs), L"Base Color");

    // Another package through the same button replaces the lists.
    Load(dialog, SamplePath("brick_wall"));
    EXPECT_EQ(Items(graphs), (std::vector<std::wstring>{L"Brick Wall"}));
    EXPECT_EQ(Selected(graphs), L"Brick Wall");
    EXPECT_EQ(Text(GetDlgItem(dialog, Dlg::kLoadButton)), L"brick_wall.vrlar");
    EXPECT_EQ(Items(outputs), (std::vector<std::wstring>{L"Ambient Occlusion", L"Base Color", L"Height",
                                                         L"Normal", L"Roughness"}));

    // A file that cannot be read is refused: the map keeps its package, and the lists show it still.
    const std::string folder = mHost.File("folder.vrlar");
    std::filesystem::create_directory(folder);
    Load(dialog, folder);
    EXPECT_TRUE(map->HasPackage());
    EXPECT_FALSE(TakeReports().empty());
    EXPECT_EQ(Items(graphs), (std::vector<std::wstring>{L"Brick Wall"}));
    EXPECT_EQ(Text(GetDlgItem(dialog, Dlg::kLoadButton)), L"brick_wall.vrlar");
    for (int id : {Dlg::kReloadButton, Dlg::kResetButton, Dlg::kGraphCombo, Dlg::kOutputCombo})
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
    HostCore::TakeAskedPrompts();
}

TEST_F(PackageBrowserTest, ChoosingAGraphSelectsItAndRebuildsTheInputs)
{
    VorlaneTexMap* map = NewMap();
    HWND dialog = OpenPanel(map);
    Load(dialog, SamplePath("metal_plates"));
    const std::pair<const wchar_t*, const std::vector<std::wstring>*> graphs[] = {
        {L"Brushed Metal", &kBrushedOutputs},
        {L"Metal Plate", &kPlateOutputs},
        {L"Brushed Metal", &kBrushedOutputs}};
    for (const auto& [graph, outputs] : graphs) {
        SCOPED_TRACE(testing::Message() << EncodeUtf8(graph));
        ASSERT_TRUE(Choose(dialog, Dlg::kGraphCombo, graph));
        EXPECT_EQ(SelectedGraph(map), graph);
        ASSERT_NE(map->GetSelectedGraphInstance(), nullptr);
        EXPECT_EQ(DecodeUtf8(map->GetSelectedGraphInstance()->getDesc().mLabel), graph);
        // The dynamic block holds the chosen graph's inputs.
        EXPECT_NE(map->GetVorlaneInput().GetParamIdForInput(map->GetInputByIdentifier("$randomseed")), -1);
        EXPECT_EQ(Selected(GetDlgItem(dialog, Dlg::kGraphCombo)), graph);
        // The output list holds the chosen graph's outputs, and the map previews its base colour.
        EXPECT_EQ(Items(GetDlgItem(dialog, Dlg::kOutputCombo)), *outputs);
        EXPECT_EQ(Selected(GetDlgItem(dialog, Dlg::kOutputCombo)), L"Base Color");
        EXPECT_EQ(map->GetPreviewOutputName(), L"Base Color");
    }
    HostCore::TakeAskedPrompts();
}

// Labels beyond ASCII are listed as the package writes them, and the item the user chooses selects its graph
// or output.
TEST_F(PackageBrowserTest, LabelsBeyondAsciiAreListedAndChosenAsWritten)
{
    const std::wstring metal = L"M\u00E9tal bross\u00E9", bolt = L"\u91D1\u5C5E \xD83D\xDD29";
    VorlaneTexMap* map = NewMap();
    HWND dialog = OpenPanel(map);
    Load(dialog, std::string(VORLANE_TEST_PACKAGES_DIR) + "/texts_beyond_ascii.vrlar");
    HWND graphs = GetDlgItem(dialog, Dlg::kGraphCombo), outputs = GetDlgItem(dialog, Dlg::kOutputCombo);
    EXPECT_EQ(Items(graphs), (std::vector<std::wstring>{metal, bolt}));
    EXPECT_EQ(Selected(graphs), metal);
    EXPECT_EQ(Items(outputs), (std::vector<std::wstring>{L"Couleur de base", L"Rugosit\u00E9"}));

    ASSERT_TRUE(Choose(dialog, Dlg::kOutputCombo, L"Rugosit\u00E9"));
    EXPECT_EQ(map->GetPreviewOutputName(), L"Rugosit\u00E9");
    ASSERT_TRUE(Choose(dialog, Dlg::kGraphCombo, bolt));
    ASSERT_NE(map->GetSelectedGraphInstance(), nullptr);
    EXPECT_EQ(map->GetSelectedGraphInstance()->getDesc().mLabel, "\xE9\x87\x91\xE5\xB1\x9E \xF0\x9F\x94\xA9");
    EXPECT_EQ(Selected(graphs), bolt);
    EXPECT_EQ(Items(outputs), (std::vector<std::wstring>{L"\u8272"}));
    HostCore::TakeAskedPrompts();
}

TEST_F(PackageBrowserTest, ReloadOnlyWhenTheFileChangedAndResetRestoresDefaults)
{
    const std::string path = CopyOfSample("metal_plates");
    VorlaneTexMap* map = NewMap();
    HWND dialog = OpenPanel(map);
    Load(dialog, path);
    SetSeed(map, 42);
    ASSERT_TRUE(Choose(dialog, Dlg::kGraphCombo, L"Brushed Metal"));
    const Quendra::GraphInstance* loaded = map->GetGraphInstances().front().get();

    // Twice without touching the file: nothing is reloaded.
    Click(dialog, Dlg::kReloadButton);
    Click(dialog, Dlg::kReloadButton);
    EXPECT_EQ(map->GetGraphInstances().front().get(), loaded);
    EXPECT_EQ(SelectedGraph(map), L"Brushed Metal");

    // Changed on disk: the package is loaded again, with the first graph and its values, once.
    Touch(path);
    Click(dialog, Dlg::kReloadButton);
    EXPECT_NE(map->GetGraphInstances().front().get(), loaded);
    EXPECT_EQ(SelectedGraph(map), L"Metal Plate");
    EXPECT_EQ(Selected(GetDlgItem(dialog, Dlg::kGraphCombo)), L"Metal Plate");
    EXPECT_EQ(Seed(map), 42);
    EXPECT_FALSE(map->IsPackageFileModified());
    const Quendra::GraphInstance* reloaded = map->GetGraphInstances().front().get();
    Click(dialog, Dlg::kReloadButton);
    EXPECT_EQ(map->GetGraphInstances().front().get(), reloaded);

    Click(dialog, Dlg::kResetButton);
    EXPECT_EQ(Seed(map), 0);
    HostCore::TakeAskedPrompts();
}

// A reload of a file cut short since it loaded is refused, naming the file, and leaves the map as it was:
// graph, values, block and outputs. Once the file is whole again, Reload loads it with the map's values.
TEST_F(PackageBrowserTest, AFailedReloadLosesNothingAndTheNextOneLoads)
{
    const std::string path = CopyOfSample("brick_wall");
    const std::string whole = ReadFile(path);
    VorlaneTexMap* map = NewMap();
    HWND dialog = OpenPanel(map);
    Load(dialog, path);
    SetSeed(map, 42);
    const std::size_t outputs = map->GetVorlaneOutputs().size();
    ASSERT_GT(outputs, 0u);

    WriteFile(path, whole.substr(0, 3000));
    Touch(path);
    Click(dialog, Dlg::kReloadButton);
    const std::vector<std::string> reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("is damaged: the linker refuses it"), std::string::npos) << reports[0];
    EXPECT_EQ(SelectedGraph(map), L"Brick Wall");
    EXPECT_EQ(Seed(map), 42);
    EXPECT_NE(map->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId), nullptr);
    EXPECT_EQ(map->GetVorlaneOutputs().size(), outputs);

    WriteFile(path, whole);
    Touch(path);
    Click(dialog, Dlg::kReloadButton);
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_EQ(SelectedGraph(map), L"Brick Wall");
    EXPECT_EQ(Selected(GetDlgItem(dialog, Dlg::kGraphCombo)), L"Brick Wall");
    EXPECT_EQ(Seed(map), 42);
    EXPECT_EQ(map->GetVorlaneOutputs().size(), outputs);
    EXPECT_FALSE(map->IsPackageFileModified());
    HostCore::TakeAskedPrompts();
}

// A reload keeps the map plugged into an image input, as it keeps the values, when the reloaded graph still
// has an image input of that identifier (under whatever uid); a map that only the plug holds lives on
// meanwhile. Each row is the package the file holds when the user reloads.
TEST_F(PackageBrowserTest, ReloadKeepsEachImagePlugWhoseInputTheGraphStillHas)
{
    const std::string grimeMask = "identifier=\"grime_mask\" uid=\"2217\" type=\"5\"";
    struct Row
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> edits;
        bool kept;
    };
    const Row rows[] = {
        {"same", {}, true},
        {"another_uid",
         {{grimeMask, "identifier=\"grime_mask\" uid=\"2299\" type=\"5\""},
          {"input=\"2217\"", "input=\"2299\""}},
         true},
        {"renamed", {{grimeMask, "identifier=\"dirt_mask\" uid=\"2217\" type=\"5\""}}, false},
        {"no_image",
         {{grimeMask, "identifier=\"grime_mask\" uid=\"2217\" type=\"0\""},
          {"<param name=\"image\" input=\"2217\"/>", ""}},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = CopyOfSample("metal_plates");
        VorlaneTexMap* map = NewMap(L"plates");
        HWND dialog = OpenPanel(map);
        Load(dialog, path);
        VorlaneTexMap* bricks = NewMap(L"bricks");
        SetPackagePath(bricks, SamplePath("brick_wall"));
        Settle();
        ASSERT_EQ(map->NumSubTexmaps(), 1);
        map->SetSubTexmap(0, bricks);
        DeleteMap(L"bricks");
        SetSeed(map, 42);
        Settle();

        WriteFile(path, ReadFile(EditedPlates(row.name, row.edits)));
        Touch(path);
        Click(dialog, Dlg::kReloadButton);
        EXPECT_EQ(Seed(map), 42);
        const auto plugged = map->GetImageInputMaps();
        if (row.kept) {
            auto* input = dynamic_cast<Quendra::InputInstanceImage*>(map->GetInputByIdentifier("grime_mask"));
            ASSERT_NE(input, nullptr);
            ASSERT_EQ(plugged.size(), 1u);
            EXPECT_EQ(plugged[0].first, input);
            EXPECT_EQ(plugged[0].second, bricks);
            EXPECT_EQ(map->GetSubTexmap(0), bricks);
            EXPECT_NE(input->getImage(), nullptr);
        } else {
            EXPECT_TRUE(plugged.empty());
        }
        ClosePanels();
        DeleteMap(L"plates");
        Settle();
    }
    HostCore::TakeAskedPrompts();
}

// The graph list shows the selected graph exactly, whatever the other labels begin with or how their case
// differs; the list is in the system's sorted order.
TEST_F(PackageBrowserTest, TheSelectedGraphIsShownExactly)
{
    struct Case
    {
        const char* first; // the package's first graph, the one selected
        const char* second;
        std::vector<std::wstring> items;
    };
    const Case cases[] = {
        {"Metal", "Metal Brushed", {L"Metal", L"Metal Brushed"}}, // a prefix search would find the second
        {"METAL", "metal", {L"metal", L"METAL"}},                 // a search that folds case finds the first
        {"Zinc", "Alloy", {L"Alloy", L"Zinc"}},
    };
    VorlaneTexMap* map = NewMap();
    HWND dialog = OpenPanel(map);
    HWND graphs = GetDlgItem(dialog, Dlg::kGraphCombo);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Load(dialog, RelabelledPlates(c.first, c.second));
        ASSERT_TRUE(map->HasPackage());
        EXPECT_EQ(Items(graphs), c.items);
        EXPECT_EQ(Selected(graphs), Win32::WideFromUtf8(c.first));

        // Chosen, the second graph is selected, and shown again when the rollup opens anew.
        ASSERT_TRUE(Choose(dialog, Dlg::kGraphCombo, Win32::WideFromUtf8(c.second)));
        EXPECT_EQ(SelectedGraph(map), Win32::WideFromUtf8(c.second));
    }
    ClosePanels();
    dialog = OpenPanel(map);
    EXPECT_EQ(Selected(GetDlgItem(dialog, Dlg::kGraphCombo)), L"Alloy");
    HostCore::TakeAskedPrompts();
}

// A package or graph changed by other means than the rollup (a script, a scene) shows in it; a list left
// showing graphs the map lost (its package unloaded) offers none of them.
TEST_F(PackageBrowserTest, TheRollupShowsChangesMadeElsewhereAndNoGraphTheMapLost)
{
    VorlaneTexMap* map = NewMap();
    HWND dialog = OpenPanel(map);
    HWND graphs = GetDlgItem(dialog, Dlg::kGraphCombo);
    Load(dialog, SamplePath("metal_plates"));
    SetPackagePath(map, SamplePath("brick_wall"));
    EXPECT_EQ(Items(graphs), (std::vector<std::wstring>{L"Brick Wall"}));
    EXPECT_EQ(Selected(GetDlgItem(dialog, Dlg::kOutputCombo)), L"Base Color");
    EXPECT_EQ(Text(GetDlgItem(dialog, Dlg::kLoadButton)), L"brick_wall.vrlar");

    SetPackagePath(map, SamplePath("metal_plates"));
    map->GetVorlaneInput().GetSelection().mSelectedGraph = MSTR(L"Brushed Metal");
    map->SelectedGraphChanged();
    EXPECT_EQ(Selected(graphs), L"Brushed Metal");
    EXPECT_EQ(Items(GetDlgItem(dialog, Dlg::kOutputCombo)), kBrushedOutputs);

    map->UnloadPackage();
    ASSERT_FALSE(map->HasPackage());
    ASSERT_TRUE(Choose(dialog, Dlg::kGraphCombo, L"Metal Plate"));
    EXPECT_EQ(SelectedGraph(map), L"");
    EXPECT_TRUE(Items(graphs).empty());
    EXPECT_FALSE(IsWindowEnabled(graphs));
    HostCore::TakeAskedPrompts();
}

// A combo box that notifies a choice with no item selected (its edit field typed into) changes nothing.
TEST_F(PackageBrowserTest, AChoiceWithoutASelectedItemChangesNothing)
{
    VorlaneTexMap* map = NewMap();
    HWND dialog = OpenPanel(map);
    Load(dialog, SamplePath("metal_plates"));
    ASSERT_TRUE(Choose(dialog, Dlg::kGraphCombo, L"Brushed Metal")); // not the graph an empty label selects
    VorlaneInput::Selection& selection = map->GetVorlaneInput().GetSelection();
    selection.mSelectedOutput = MSTR(L"Normal");
    const Quendra::GraphInstance* selected = map->GetSelectedGraphInstance();
    for (int id : {Dlg::kGraphCombo, Dlg::kOutputCombo}) {
        HWND combo = GetDlgItem(dialog, id);
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SetWindowTextW(combo, L"Brushed");
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
    }
    EXPECT_EQ(SelectedGraph(map), L"Brushed Metal");
    EXPECT_EQ(map->GetSelectedGraphInstance(), selected);
    EXPECT_EQ(selection.mSelectedOutput.ToStdWString(), L"Normal");
    HostCore::TakeAskedPrompts();
}

// One procedure serves every open rollup: each acts on its own map, whichever panel opened last.
TEST_F(PackageBrowserTest, TwoPanelsEachActOnTheirOwnMap)
{
    const std::string platesPath = CopyOfSample("metal_plates");
    VorlaneTexMap* plates = NewMap(L"plates");
    HWND platesDialog = OpenPanel(plates);
    Load(platesDialog, platesPath);
    VorlaneTexMap* bricks = NewMap(L"bricks");
    HWND bricksDialog = OpenPanel(bricks);
    Load(bricksDialog, SamplePath("brick_wall"));
    ASSERT_EQ(HostCore::ParamMaps().size(), 2u);

    // The first rollup, initialised again as the second panel opened, still shows its own map.
    EXPECT_EQ(Items(GetDlgItem(platesDialog, Dlg::kGraphCombo)),
              (std::vector<std::wstring>{L"Brushed Metal", L"Metal Plate"}));
    EXPECT_EQ(Text(GetDlgItem(platesDialog, Dlg::kLoadButton)), L"metal_plates.vrlar");

    ASSERT_TRUE(Choose(platesDialog, Dlg::kGraphCombo, L"Brushed Metal"));
    EXPECT_EQ(SelectedGraph(plates), L"Brushed Metal");
    EXPECT_EQ(SelectedGraph(bricks), L"Brick Wall");
    EXPECT_EQ(Items(GetDlgItem(bricksDialog, Dlg::kGraphCombo)), (std::vector<std::wstring>{L"Brick Wall"}));

    SetSeed(plates, 5);
    SetSeed(bricks, 6);
    Click(platesDialog, Dlg::kResetButton);
    EXPECT_EQ(Seed(plates), 0);
    EXPECT_EQ(Seed(bricks), 6);

    Touch(platesPath);
    const Quendra::GraphInstance* bricksGraph = bricks->GetGraphInstances().front().get();
    Click(platesDialog, Dlg::kReloadButton);
    EXPECT_EQ(SelectedGraph(plates), L"Metal Plate");
    EXPECT_EQ(bricks->GetGraphInstances().front().get(), bricksGraph);
    HostCore::TakeAskedPrompts();
}

// Without the user's choice, a refill previews the first base colour output, else the first diffuse one,
// else the map's first output; each by its own label. The first graph's outputs are, in the map's order,
// Base Color, Normal, Metallic, Roughness, Height, each with the usage its label names.
TEST_F(PackageBrowserTest, ARefillPreviewsBaseColourThenDiffuseThenTheFirstOutput)
{
    using Edits = std::vector<std::pair<std::string, std::string>>;
    const std::string baseColour =
        "<outputgui label=\"Base Color\">\n              <channels><channel names=\"baseColor\"/>";
    const auto first = [&](const std::string& label, const std::string& usage) {
        return std::pair{baseColour, "<outputgui label=\"" + label +
                                         "\">\n              <channels><channel names=\"" + usage + "\"/>"};
    };
    struct Case
    {
        const char* name;
        Edits edits;
        std::wstring preview;
    };
    const Case cases[] = {
        {"as_is", {}, L"Base Color"},
        // A base colour output comes before an earlier diffuse one, by its own label.
        {"diffuse_then_base",
         {first("Albedo", "diffuse"),
          {"label=\"Height\">\n              <channels><channel names=\"height\"",
           "label=\"Tint\">\n              <channels><channel names=\"baseColor\""}},
         L"Tint"},
        {"diffuse", {first("Albedo", "diffuse")}, L"Albedo"},
        // Neither: the map's first output, not the first of the sorted list (Height).
        {"neither", {first("Zinc", "metallic")}, L"Zinc"},
    };
    VorlaneTexMap* map = NewMap();
    HWND dialog = OpenPanel(map);
    HWND outputs = GetDlgItem(dialog, Dlg::kOutputCombo);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(dialog, EditedPlates(c.name, c.edits));
        ASSERT_TRUE(map->HasPackage());
        EXPECT_EQ(Items(outputs).size(), 5u);
        EXPECT_EQ(Selected(outputs), c.preview);
        EXPECT_EQ(map->GetPreviewOutputName(), c.preview);
    }
    HostCore::TakeAskedPrompts();
}

// The output the user chooses is previewed, and wins over the usage rules in later refills: another graph,
// a reload.
TEST_F(PackageBrowserTest, TheChosenOutputIsPreviewedAndKeptAcrossRefills)
{
    const std::string path = CopyOfSample("metal_plates");
    VorlaneTexMap* map = NewMap();
    HWND dialog = OpenPanel(map);
    Load(dialog, path);
    HWND outputs = GetDlgItem(dialog, Dlg::kOutputCombo);
    ASSERT_TRUE(Choose(dialog, Dlg::kOutputCombo, L"Normal"));
    EXPECT_EQ(map->GetVorlaneInput().GetSelection().mSelectedOutput.ToStdWString(), L"Normal");
    EXPECT_EQ(map->GetPreviewOutputName(), L"Normal");

    ASSERT_TRUE(Choose(dialog, Dlg::kGraphCombo, L"Brushed Metal"));
    EXPECT_EQ(Items(outputs), kBrushedOutputs);
    EXPECT_EQ(Selected(outputs), L"Normal");
    EXPECT_EQ(map->GetPreviewOutputName(), L"Normal");

    ASSERT_TRUE(Choose(dialog, Dlg::kOutputCombo, L"Roughness"));
    Touch(path);
    Click(dialog, Dlg::kReloadButton);
    EXPECT_EQ(SelectedGraph(map), L"Metal Plate");
    EXPECT_EQ(Items(outputs), kPlateOutputs);
    EXPECT_EQ(Selected(outputs), L"Roughness");
    EXPECT_EQ(map->GetPreviewOutputName(), L"Roughness");
    HostCore::TakeAskedPrompts();
}
// A chosen output the newly chosen graph lacks: the map previews what it previews with no choice stored, and
// the list selects it; the choice comes back with a graph that has the output.
TEST_F(PackageBrowserTest, AChosenOutputTheGraphLacksGivesWayToTheDefaultPreview)
{
    VorlaneTexMap* map = NewMap();
    HWND dialog = OpenPanel(map);
    Load(dialog, CopyOfSample("metal_plates"));
    HWND outputs = GetDlgItem(dialog, Dlg::kOutputCombo);
    ASSERT_TRUE(Choose(dialog, Dlg::kOutputCombo, L"Height"));
    const auto shows = [map](const std::wstring& label) {
        for (VorlaneOutput* output : map->GetVorlaneOutputs())
            if (output->GetOutputLabel() == label)
                return map->GetBitmap(0) != nullptr && map->GetBitmap(0) == output->GetOutputBitmap();
        return false;
    };
    EXPECT_TRUE(shows(L"Height"));

    ASSERT_TRUE(Choose(dialog, Dlg::kGraphCombo, L"Brushed Metal"));
    EXPECT_EQ(map->GetPreviewOutputName(), L"Base Color");
    EXPECT_EQ(Selected(outputs), L"Base Color");
    EXPECT_TRUE(shows(L"Base Color"));

    ASSERT_TRUE(Choose(dialog, Dlg::kGraphCombo, L"Metal Plate"));
    EXPECT_EQ(Selected(outputs), L"Height");
    EXPECT_TRUE(shows(L"Height"));
    HostCore::TakeAskedPrompts();
}
} // namespace
