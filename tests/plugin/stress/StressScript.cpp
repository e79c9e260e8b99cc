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

std::string StressScript::MapWithPackage()
{
    std::vector<std::string> loaded;
    for (const auto& [name, state] : mMaps)
        if (!state.package.empty())
            loaded.push_back(name);
    return loaded.empty() ? std::string()
                          : loaded[static_cast<std::size_t>(Pick(static_cast<int>(loaded.size())))];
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
    Unplug(map); // the maps plugged into the old graph's image inputs go with it
    NewOutputs(map);
    RendersOwn(map);
    state.package = package;
    state.graph = graph;
    state.values.clear();
    state.presets.clear();
    state.selectedPreset.clear();
    // Small outputs keep the renders short.
    const std::string key = map + " 2.outputsize";
    const int side = 32 << Pick(3);
    state.size = std::to_string(side) + "," + std::to_string(side);
    Emit("set " + key + " " + state.size);
    state.values["outputsize"] = Expected{std::string(), key, mEchoes[key]++};
}

bool StressScript::FeedsInto(const std::string& from, const std::string& into) const
{
    // Whether the pixels of `into` reach `from`: `from` is `into`, a map plugged into `from` is reached, or
    // `from` is the clone of a reached map (a copy that follows its map, or may, shows the results the map
    // renders). Plugging `from` into `into` would then make a loop.
    if (from == into)
        return true;
    for (const auto& [name, state] : mMaps)
        if (state.clone == from && FeedsInto(name, into))
            return true;
    const auto found = mMaps.find(from);
    if (found == mMaps.end())
        return false;
    for (const auto& [param, expected] : found->second.values)
        if (const Graph* graph = FindGraph(found->second.package, found->second.graph))
            for (const ParamLine& p : graph->params)
                if (p.name == param && p.type == "texturemap" && expected.text != "none" &&
                    !expected.text.empty() && FeedsInto(expected.text, into))
                    return true;
    return false;
}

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
                RendersOwn(name);
            }
        }
    }
}

// An edit that queues a render of the map: it renders its own values from now on, and the map it followed
// (or may have followed) lets it go, so that cloning that map makes a new copy.
void StressScript::RendersOwn(const std::string& map)
{
    for (auto& [name, state] : mMaps)
        if (state.clone == map)
            state.clone.clear();
    MapState& state = mMaps[map];
    state.pixels = Pixels::Own;
    state.followed.clear();
}

// A step that may render the map or not: a following copy may have stopped following. Its map still names
// it as its clone, since it may follow still.
void StressScript::MayRender(const std::string& map)
{
    MapState& state = mMaps[map];
    if (state.pixels == Pixels::Follows) {
        state.pixels = Pixels::Unknown;
        state.followed.clear();
    }
}

// The map's outputs are made anew, or the map goes: its copy stops following and keeps what it showed.
void StressScript::NewOutputs(const std::string& map)
{
    MapState& state = mMaps[map];
    const auto copy = mMaps.find(state.clone);
    if (copy != mMaps.end() && copy->second.pixels == Pixels::Follows) {
        copy->second.pixels = Pixels::Unknown;
        copy->second.followed.clear();
    }
    state.clone.clear();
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
    const std::string key = map + " 2." + param.name;
    Emit("set " + key + " " + Quote(Value(param)));
    mMaps[map].values[param.name] = Expected{std::string(), key, mEchoes[key]++};
    RendersOwn(map); // also when the value is the one held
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
    if (param.type == "int") {
        // A list's number that none of its items has is refused, and the listing does not tell a list from
        // a number: what the input holds then is read back.
        const std::string key = map + " 2." + param.name;
        Emit("get " + key);
        mMaps[map].values[param.name] = Expected{std::string(), key, mEchoes[key]++};
    } else {
        mMaps[map].values[param.name] = Expected{value, std::string(), -1};
    }
    RendersOwn(map);
}

void StressScript::TogglePanel()
{
    const std::string map = AnyMap();
    if (map.empty())
        return;
    MapState& state = mMaps[map];
    Emit((state.panelOpen ? "panel-close " : "panel ") + map);
    state.panelOpen = !state.panelOpen;
    if (state.panelOpen) {
        // The size lock may square it, which renders.
        state.values.erase("outputsize");
        state.size.clear();
        MayRender(map);
    }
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
    const std::string map = MapWithPackage();
    if (map.empty() || !mMaps[map].panelOpen)
        return;
    if (Chance(50)) {
        Emit("touch " + Quote(mMaps[map].package));
        Emit("click " + map + " 1002");
        NewOutputs(map);
        RendersOwn(map);
        // A reload selects the package's first graph, with the values that graph had; the presets made
        // since the load go with the package unloaded.
        MapState& state = mMaps[map];
        state.presets.clear();
        state.selectedPreset.clear();
        state.size.clear();
        for (const Graph& graph : mGraphs)
            if (graph.package == state.package) {
                if (graph.label != state.graph) {
                    Unplug(map);
                    state.graph = graph.label;
                    state.values.clear();
                }
                break;
            }
    } else {
        Emit("click " + map + " 1028");
        RendersOwn(map);
        mMaps[map].size.clear();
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

void StressScript::Clone()
{
    const std::string map = MapWithPackage();
    if (map.empty() || mMaps.size() >= kMaxMaps || !mMaps[map].clone.empty())
        return;
    const Graph* graph = FindGraph(mMaps[map].package, mMaps[map].graph);
    for (const ParamLine& p : graph->params)
        if (p.type == "texturemap") {
            const auto value = mMaps[map].values.find(p.name);
            if (value != mMaps[map].values.end() && value->second.text != "none")
                return; // a clone would copy the plugged map too, without a name
        }
    const std::string copy = NewName();
    Emit("clone " + map + " " + copy);
    MapState state = mMaps[map];
    state.panelOpen = false;
    state.clone.clear();
    state.pixels = Pixels::Follows;
    state.followed = map;
    mMaps[copy] = state;
    mMaps[map].clone = copy;
}

void StressScript::Delete()
{
    if (mMaps.size() <= 2)
        return;
    const std::string map = AnyMap();
    Unplug(map);
    // An open panel would keep the map (and its place as another map's clone) after the name goes.
    if (mMaps[map].panelOpen)
        Emit("panel-close " + map);
    Emit("delete " + map);
    NewOutputs(map);
    mMaps.erase(map);
    for (auto& [name, state] : mMaps)
        if (state.clone == map)
            state.clone.clear();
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
    const int ordinal = mEchoes[key]++;
    MapState& state = mMaps[map];
    if (state.panelOpen) {
        // The size rollup renders, and its lock may square the size.
        RendersOwn(map);
        state.values.erase("outputsize");
        state.size.clear();
        return;
    }
    // Without the panel, only a size that differs renders.
    if (state.size.empty())
        MayRender(map);
    else if (state.size != size)
        RendersOwn(map);
    state.values["outputsize"] = Expected{std::string(), key, ordinal};
    state.size = size;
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
        RendersOwn(map);
        state.selectedPreset = it->first;
        if (it->second.graph == state.graph)
            state.values = it->second.values;
        else
            state.values.clear();
        // The panel's size lock may square the preset's size.
        state.values.erase("outputsize");
        state.size.clear();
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
    const std::string map = MapWithPackage();
    if (map.empty())
        return;
    const Graph* graph = FindGraph(mMaps[map].package, mMaps[map].graph);
    for (const ParamLine& p : graph->params) {
        if (p.type != "texturemap")
            continue;
        std::string source = Chance(25) ? std::string("none") : MapWithPackage();
        if (source != "none" && FeedsInto(source, map))
            return; // the plug would make a loop
        const std::string key = map + " 2." + p.name;
        Emit("set " + key + " " + source);
        auto& value = mMaps[map].values[p.name];
        // Emptying an input that holds no map renders nothing.
        const bool rendered = source != "none" || (!value.text.empty() && value.text != "none");
        value = Expected{source, key, mEchoes[key]++};
        if (rendered)
            RendersOwn(map);
        return;
    }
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
    for (auto& [name, state] : mMaps) {
        // A scene keeps no copy following its map: each map renders its own values.
        state.panelOpen = false;
        state.clone.clear();
        state.pixels = Pixels::Own;
        state.followed.clear();
    }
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
