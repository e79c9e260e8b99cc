#include "StressScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

namespace Stress {
namespace {
const int kMaxMaps = 5;

std::string Quote(const std::string& text)
{
    return "\"" + text + "\"";
}

// A float as the host prints it (shortest text that reads back).
std::string FloatText(float value)
{
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

// The low and high ends of each component of a listed range "LOW .. HIGH", or the fallback.
std::pair<std::vector<double>, std::vector<double>> Range(const ParamLine& param, std::size_t components,
                                                          double low, double high)
{
    const std::size_t dots = param.range.find(" .. ");
    if (dots != std::string::npos) {
        const auto a = Numbers(param.range.substr(0, dots)), b = Numbers(param.range.substr(dots + 4));
        bool usable = a && b && a->size() == components && b->size() == components;
        for (std::size_t i = 0; usable && i < components; ++i)
            usable = (*a)[i] < (*b)[i];
        if (usable)
            return {*a, *b};
    }
    return {std::vector<double>(components, low), std::vector<double>(components, high)};
}
} // namespace

StressScript::StressScript(std::vector<Graph> graphs, std::string folder, std::uint32_t seed)
    : mGraphs(std::move(graphs)), mFolder(std::move(folder)), mRandom(seed)
{
    for (const Graph& graph : mGraphs)
        if (std::find(mPackages.begin(), mPackages.end(), graph.package) == mPackages.end())
            mPackages.push_back(graph.package);
}

const Graph* StressScript::FindGraph(const std::string& package, const std::string& label) const
{
    for (const Graph& graph : mGraphs)
        if (graph.package == package && graph.label == label)
            return &graph;
    return nullptr;
}

int StressScript::Pick(int count)
{
    return count > 0 ? static_cast<int>(mRandom() % static_cast<std::uint32_t>(count)) : 0;
}

bool StressScript::Chance(int percent)
{
    return Pick(100) < percent;
}

std::string StressScript::AnyMap()
{
    if (mMaps.empty())
        return std::string();
    auto it = mMaps.begin();
    std::advance(it, Pick(static_cast<int>(mMaps.size())));
    return it->first;
}

std::string StressScript::PickMap(const std::function<bool(const MapState&)>& fits)
{
    std::vector<std::string> fitting;
    for (const auto& [name, state] : mMaps)
        if (fits(state))
            fitting.push_back(name);
    return fitting.empty() ? std::string()
                           : fitting[static_cast<std::size_t>(Pick(static_cast<int>(fitting.size())))];
}

std::string StressScript::MapWithPackage()
{
    return PickMap([](const MapState& state) { return !state.package.empty(); });
}

// The first image input of the map's graph, or null.
const ParamLine* StressScript::ImageInput(const MapState& state) const
{
    if (const Graph* graph = FindGraph(state.package, state.graph))
        for (const ParamLine& p : graph->params)
            if (p.type == "texturemap")
                return &p;
    return nullptr;
}

// Whether a map (or a copy) is plugged into an image input of the map.
bool StressScript::Plugs(const MapState& state) const
{
    const Graph* graph = FindGraph(state.package, state.graph);
    for (const ParamLine& p : graph ? graph->params : std::vector<ParamLine>()) {
        const auto value = state.values.find(p.name);
        if (p.type == "texturemap" && value != state.values.end() && !value->second.text.empty() &&
            value->second.text != "none")
            return true;
    }
    return false;
}

bool StressScript::Refuses(const Graph& graph, const ParamLine& param, const std::string& value)
{
    const auto refused = graph.refused.find(param.name);
    return refused != graph.refused.end() && refused->second.count(value) != 0;
}

std::string StressScript::NewName()
{
    return "m" + std::to_string(mNames++);
}

std::string StressScript::PresetName()
{
    static const char* const kNames[] = {"Caf\xC3\xA9",
                                         "Gr\xC3\xB6\xC3\x9F"
                                         "e",
                                         "\xE6\x97\xA5\xE6\x9C\xAC", "Rost \xE2\x80\x93 alt", "Preset"};
    return kNames[Pick(5)];
}

std::string StressScript::Value(const ParamLine& param)
{
    if (param.type == "bool")
        return Chance(50) ? "true" : "false";
    if (param.type == "string") {
        static const char* const kTexts[] = {"ABC-9", "HULL 7", "\xC3\xA9t\xC3\xA9", "", "x"};
        return kTexts[Pick(5)];
    }
    const std::size_t components = param.type == "point2" ? 2
                                   : param.type == "point3" || param.type == "rgb" || param.type == "color"
                                       ? 3
                                   : param.type == "point4" || param.type == "frgba" ? 4
                                                                                     : 1;
    if (param.type != "float" && param.type != "int" && components == 1)
        return std::string();
    const auto [low, high] = Range(param, components, 0.0, param.type == "int" ? 3.0 : 1.0);
    std::string text;
    for (std::size_t i = 0; i < components; ++i) {
        const bool whole = param.type == "int" || (high[i] - low[i] >= 4 && low[i] == std::floor(low[i]));
        const double span = std::min(high[i] - low[i], 1000.0);
        const double value =
            whole ? low[i] + Pick(static_cast<int>(span) + 1) : low[i] + span * Pick(9) / 8.0;
        text += (i ? "," : "") + (whole ? std::to_string(static_cast<long long>(value))
                                        : FloatText(static_cast<float>(value)));
    }
    return text;
}

void StressScript::Load(const std::string& map, const std::string& package, const std::string& graph)
{
    MapState& state = mMaps[map];
    Unplug(map);
    state.package = package;
    state.graph = graph;
    state.values.clear();
    state.presets.clear();
    state.selectedPreset.clear();
    // Small outputs keep the renders short.
    const std::string key = map + " 2.outputsize";
    const int side = 32 << Pick(3);
    Emit("set " + key + " " + std::to_string(side) + "," + std::to_string(side));
    state.values["outputsize"] = Expected{std::string(), key, mEchoes[key]++};
}

bool StressScript::FeedsInto(const std::string& from, const std::string& into) const
{
    // Whether the pixels of `into` reach `from`: `from` is `into`, or a named map plugged into `from` is
    // reached (a copy plugs copies only, which no named map reaches). Plugging `from` into `into` would then
    // make a loop.
    if (from == into)
        return true;
    const auto found = mMaps.find(from);
    const Graph* graph =
        found == mMaps.end() ? nullptr : FindGraph(found->second.package, found->second.graph);
    if (!graph)
        return false;
    for (const auto& [param, expected] : found->second.values)
        for (const ParamLine& p : graph->params)
            if (p.name == param && p.type == "texturemap" && expected.copy < 0 && expected.text != "none" &&
                !expected.text.empty() && FeedsInto(expected.text, into))
                return true;
    return false;
}

// The maps that plug the map let it go: before it is deleted (they would keep it, unnamed), and before its
// outputs are made anew by a package loaded or reloaded (the new outputs would put the host's channel
// selector in their slots in its place, as in a material's).
void StressScript::Unplug(const std::string& map)
{
    for (auto& [name, state] : mMaps) {
        const Graph* graph = FindGraph(state.package, state.graph);
        if (!graph)
            continue;
        for (const ParamLine& p : graph->params) {
            const auto value = state.values.find(p.name);
            if (p.type == "texturemap" && value != state.values.end() && value->second.text == map &&
                name != map) {
                const std::string key = name + " 2." + p.name;
                Emit("set " + key + " none");
                ++mEchoes[key]; // later sets of the key are read from the echoes after this one
                value->second = Expected{"none", std::string(), -1};
            }
        }
    }
}

// The plugs of a map's copy: the clone plugs an unnamed copy of each named map plugged in (one copy of it
// within one clone, however often the tree plugs it), and the script lists that map's values right after
// the clone, for the fresh render of the copy. A copy plugged in is copied as it is: the new copy holds the
// same.
void StressScript::CopyPlugs(MapState& state, const std::string& clone, std::map<std::string, int>& made)
{
    const Graph* graph = FindGraph(state.package, state.graph);
    for (const ParamLine& p : graph ? graph->params : std::vector<ParamLine>()) {
        const auto value = state.values.find(p.name);
        if (p.type != "texturemap" || value == state.values.end() || value->second.copy >= 0 ||
            value->second.text.empty() || value->second.text == "none")
            continue;
        const std::string map = value->second.text;
        const auto source = mMaps.find(map);
        if (source == mMaps.end())
            continue;
        const auto [copy, first] = made.emplace(map, static_cast<int>(mCopies.size()));
        if (first) {
            Copy held{map, clone, source->second};
            held.state.panelOpen = false;
            mCopies.push_back(held);
            Emit("channels " + map);
            Emit("params " + map);
            CopyPlugs(held.state, clone, made);
            mCopies[static_cast<std::size_t>(copy->second)].state = held.state;
        }
        value->second = Expected{"(" + map + ")", std::string(), -1, copy->second};
    }
}

void StressScript::Generate(int steps)
{
    if (mMaps.empty())
        for (int i = 0; i < 3; ++i)
            Create();
    using Action = void (StressScript::*)();
    const std::pair<int, Action> actions[] = {
        {30, &StressScript::SetParameter}, {8, &StressScript::ScriptSet},
        {4, &StressScript::TogglePanel},   {4, &StressScript::SwitchGraph},
        {2, &StressScript::ChangePackage}, {4, &StressScript::ReloadOrReset},
        {3, &StressScript::Clone},         {2, &StressScript::Delete},
        {2, &StressScript::Create},        {4, &StressScript::OutputSize},
        {8, &StressScript::Presets},       {5, &StressScript::PlugImage},
        {3, &StressScript::SaveOrLoad},    {1, &StressScript::Bake},
    };
    int total = 8; // waits and pumps
    for (const auto& action : actions)
        total += action.first;
    for (int step = 0; step < steps; ++step) {
        int pick = Pick(total);
        bool done = false;
        for (const auto& [weight, action] : actions) {
            if (pick < weight) {
                (this->*action)();
                done = true;
                break;
            }
            pick -= weight;
        }
        if (!done)
            Emit(Chance(50) ? kWait : "pump");
    }
}

void StressScript::SetParameter()
{
    const std::string map = MapWithPackage();
    const Graph* graph = map.empty() ? nullptr : FindGraph(mMaps[map].package, mMaps[map].graph);
    if (!graph || graph->params.empty())
        return;
    const ParamLine& param =
        graph->params[static_cast<std::size_t>(Pick(static_cast<int>(graph->params.size())))];
    if (param.type == "texturemap" || param.name == "outputsize")
        return;
    const std::string key = map + " 2." + param.name, value = Value(param);
    Emit("set " + key + " " + Quote(value));
    const int ordinal = mEchoes[key]++;
    if (!Refuses(*graph, param, value)) // else the input keeps the value it held
        mMaps[map].values[param.name] = Expected{std::string(), key, ordinal};
}

// A value set by identifier, as scripts set it: numbers whose range the block lists.
void StressScript::ScriptSet()
{
    const std::string map = MapWithPackage();
    const Graph* graph = map.empty() ? nullptr : FindGraph(mMaps[map].package, mMaps[map].graph);
    if (!graph)
        return;
    std::vector<const ParamLine*> settable;
    for (const ParamLine& p : graph->params)
        if ((p.type == "float" && !p.range.empty()) || (p.type == "int" && !p.range.empty()) ||
            p.type == "bool")
            settable.push_back(&p);
    if (settable.empty())
        return;
    const ParamLine& param = *settable[static_cast<std::size_t>(Pick(static_cast<int>(settable.size())))];
    const std::string value = Value(param);
    const std::string function = param.type == "float" ? "setInputFloat"
                                 : param.type == "int" ? "setInputInt"
                                                       : "setInputBool";
    Emit("call " + map + ".IVorlaneTexMap." + function + " " + value + " " + param.name);
    if (!Refuses(*graph, param, value))
        mMaps[map].values[param.name] = Expected{value, std::string(), -1};
}

void StressScript::TogglePanel()
{
    const std::string map = AnyMap();
    if (map.empty())
        return;
    MapState& state = mMaps[map];
    Emit((state.panelOpen ? "panel-close " : "panel ") + map);
    state.panelOpen = !state.panelOpen;
}

void StressScript::SwitchGraph()
{
    const std::string map = AnyMap();
    if (map.empty())
        return;
    const Graph& graph = mGraphs[static_cast<std::size_t>(Pick(static_cast<int>(mGraphs.size())))];
    Emit("call " + map + ".IVorlaneTexMap.setPackageAndGraphNames " + Quote(graph.package) + " " +
         Quote(graph.label));
    Load(map, graph.package, graph.label);
}

void StressScript::ChangePackage()
{
    const std::string map = AnyMap();
    if (map.empty())
        return;
    const std::string& package =
        mPackages[static_cast<std::size_t>(Pick(static_cast<int>(mPackages.size())))];
    Emit("set " + map + " params.VorlaneFilePath " + Quote(package));
    for (const Graph& graph : mGraphs)
        if (graph.package == package) {
            Load(map, package, graph.label);
            break;
        }
}

// The package browser's Reload (after the file changed) keeps the values; Reset takes them back to the
// defaults. Both need the open panel.
void StressScript::ReloadOrReset()
{
    const auto open = [](const MapState& state) { return !state.package.empty() && state.panelOpen; };
    std::string map = Chance(50) ? PickMap([&](const MapState& state) { return open(state) && Plugs(state); })
                                 : std::string();
    if (map.empty())
        map = PickMap(open);
    if (map.empty())
        return;
    if (Chance(50)) {
        Unplug(map);
        Emit("touch " + Quote(mMaps[map].package));
        Emit("click " + map + " 1002");
        // A reload selects the package's first graph, with the values that graph had: the maps plugged into
        // it stay too, as the file's graph still has their inputs. The presets made since the load go with
        // the package unloaded.
        MapState& state = mMaps[map];
        state.presets.clear();
        state.selectedPreset.clear();
        for (const Graph& graph : mGraphs)
            if (graph.package == state.package) {
                if (graph.label != state.graph) {
                    state.graph = graph.label;
                    state.values.clear();
                }
                break;
            }
    } else {
        Emit("click " + map + " 1028");
        // The values go back to their defaults; an image input's is no map.
        const Graph* graph = FindGraph(mMaps[map].package, mMaps[map].graph);
        auto& values = mMaps[map].values;
        for (const ParamLine& p : graph->params) {
            if (p.type == "texturemap")
                values[p.name] = Expected{"none", std::string(), -1};
            else
                values.erase(p.name);
        }
    }
}

// Every clone makes a map of its own that holds what its map holds now, with copies of the maps plugged in.
void StressScript::Clone()
{
    if (mMaps.size() >= kMaxMaps)
        return;
    std::string map =
        Chance(50) ? PickMap([this](const MapState& state) { return Plugs(state); }) : std::string();
    if (map.empty())
        map = MapWithPackage();
    if (map.empty())
        return;
    const std::string copy = NewName();
    Emit("clone " + map + " " + copy);
    MapState state = mMaps[map];
    state.panelOpen = false;
    std::map<std::string, int> made;
    CopyPlugs(state, "cloned " + map + " as " + Quote(copy), made);
    mMaps[copy] = state;
}

void StressScript::Delete()
{
    if (mMaps.size() <= 2)
        return;
    const std::string map = AnyMap();
    Unplug(map);
    // An open panel would keep the map after the name goes.
    if (mMaps[map].panelOpen)
        Emit("panel-close " + map);
    Emit("delete " + map);
    mMaps.erase(map);
}

void StressScript::Create()
{
    if (mMaps.size() >= kMaxMaps)
        return;
    const std::string map = NewName();
    const std::string& package =
        mPackages[static_cast<std::size_t>(Pick(static_cast<int>(mPackages.size())))];
    Emit("create Vorlane2 " + map);
    Emit("set " + map + " params.VorlaneFilePath " + Quote(package));
    mMaps[map];
    for (const Graph& graph : mGraphs)
        if (graph.package == package) {
            Load(map, package, graph.label);
            break;
        }
}

void StressScript::OutputSize()
{
    const std::string map = MapWithPackage();
    if (map.empty())
        return;
    const int width = 16 << Pick(4), height = 16 << Pick(4);
    const std::string key = map + " 2.outputsize",
                      size = std::to_string(width) + "," + std::to_string(height);
    Emit("set " + key + " " + size);
    mMaps[map].values["outputsize"] = Expected{std::string(), key, mEchoes[key]++};
}

// A preset's values applied to the map: a preset holds no maps, so each image input keeps what it holds.
void StressScript::ApplyValues(MapState& state, std::map<std::string, Expected> values) const
{
    const Graph* graph = FindGraph(state.package, state.graph);
    for (const ParamLine& p : graph ? graph->params : std::vector<ParamLine>()) {
        if (p.type != "texturemap")
            continue;
        const auto held = state.values.find(p.name);
        if (held != state.values.end())
            values[p.name] = held->second;
        else
            values.erase(p.name);
    }
    state.values = std::move(values);
}

// Presets with names beyond ASCII: created (named uniquely), exported and imported, applied from the
// panel's list.
void StressScript::Presets()
{
    const std::string map = MapWithPackage();
    if (map.empty())
        return;
    MapState& state = mMaps[map];
    const int what = Pick(3);
    if (what == 0 || state.presets.empty()) {
        const std::string name = PresetName();
        std::string unique = name;
        for (int n = 1; state.presets.count(unique); ++n)
            unique = name + "(" + std::to_string(n) + ")";
        Emit("call " + map + ".IVorlaneTexMap.CreatePreset " + Quote(name));
        state.presets[unique] = PresetState{state.graph, state.values};
        state.selectedPreset = unique;
        return;
    }
    auto it = state.presets.begin();
    std::advance(it, Pick(static_cast<int>(state.presets.size())));
    if (what == 1 && state.panelOpen) {
        Emit("ui-set " + map + " listWidget " + Quote("double-click " + it->first));
        Emit("pump");
        state.selectedPreset = it->first;
        if (it->second.graph == state.graph)
            ApplyValues(state, it->second.values);
        else
            state.values.clear();
        return;
    }
    if (what == 2 && state.presets.count(state.selectedPreset)) {
        const std::string file = mFolder + "/preset" + std::to_string(mCommands.size()) + ".vrlprs";
        Emit("call " + map + ".IVorlaneTexMap.ExprtPreset " + Quote(file));
        Emit("call " + map + ".IVorlaneTexMap.ImportPreset " + Quote(file));
        std::string unique = state.selectedPreset;
        for (int n = 1; state.presets.count(unique); ++n)
            unique = state.selectedPreset + "(" + std::to_string(n) + ")";
        state.presets[unique] = state.presets[state.selectedPreset];
    }
}

void StressScript::PlugImage()
{
    const std::string map = PickMap([this](const MapState& state) { return ImageInput(state) != nullptr; });
    if (map.empty())
        return;
    const std::string input = ImageInput(mMaps[map])->name;
    const std::string source = Chance(25) ? std::string("none") : MapWithPackage();
    if (source != "none" && FeedsInto(source, map))
        return; // the plug would make a loop
    const std::string key = map + " 2." + input;
    Emit("set " + key + " " + source);
    mMaps[map].values[input] = Expected{source, key, mEchoes[key]++};
}

void StressScript::SaveOrLoad()
{
    const std::string scene = mFolder + "/mid.scene";
    if (!mHaveSaved || Chance(60)) {
        Emit("save " + Quote(scene));
        mSaved = mMaps;
        mHaveSaved = true;
        return;
    }
    Emit("load " + Quote(scene));
    mMaps = mSaved;
    for (auto& [name, state] : mMaps)
        state.panelOpen = false;
}

void StressScript::Bake()
{
    const std::string map = MapWithPackage();
    if (map.empty())
        return;
    const std::string folder = mFolder + "/bake";
    Emit("mkdir " + Quote(folder));
    Emit("call " + map + ".IVorlaneTexMap.BakeOutputsOfSelectedGraph " + Quote(folder) + " .PNG");
}
} // namespace Stress
