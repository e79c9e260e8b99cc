#pragma once
// A seeded host script of what a busy user and scripts do at once to several maps on the sample packages,
// with the model of what each map must hold afterwards: its package, graph, the values last set and the maps
// plugged into its image inputs. Every map, a copy as much as any, shows the render of the values it holds.
#include "HostListing.h"

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace Stress {
// Waits until the host is idle; the bound only ends a hang, never a slow run on a busy machine.
inline const std::string kWait = "wait 600";

struct Graph
{
    std::string package; // the package file
    std::string label;
    std::vector<ParamLine> params; // the dynamic block's parameters
    // By integer input: the values the script may set that it refuses (a combo box takes its items only).
    std::map<std::string, std::set<std::string>> refused;
};

// A value a parameter must show: a text known when the script is made, or the one the host echoed for the
// n-th "set" of that key. An image input that holds an unnamed copy of a map also names that copy.
struct Expected
{
    std::string text;
    std::string echoKey; // "MAP 2.PARAM"
    int echoOrdinal = -1;
    int copy = -1; // the index of the plugged copy in StressScript::Copies()
};

struct PresetState
{
    std::string graph;
    std::map<std::string, Expected> values;
};

struct MapState
{
    std::string package; // empty: no package
    std::string graph;
    std::map<std::string, Expected> values;
    std::map<std::string, PresetState> presets; // by name
    std::string selectedPreset;
    bool panelOpen = false;
};

// An unnamed copy that a clone made of a map plugged into the cloned map (or into such a map in turn). It
// holds what that map held at the clone step, and nothing reaches it afterwards: its plugs are copies too.
// The scene names no copy: listings show it as an unnamed map.
struct Copy
{
    std::string map;   // the named map copied
    std::string clone; // the host's line for the clone step, after which the script lists `map`
    MapState state;
};

using Model = std::map<std::string, MapState>;

class StressScript
{
public:
    StressScript(std::vector<Graph> graphs, std::string folder, std::uint32_t seed);

    // Adds `steps` actions to the script.
    void Generate(int steps);

    const std::vector<std::string>& Commands() const { return mCommands; }
    const Model& Maps() const { return mMaps; }
    const std::vector<Copy>& Copies() const { return mCopies; }
    const Graph* FindGraph(const std::string& package, const std::string& label) const;

private:
    int Pick(int count);
    bool Chance(int percent);
    std::string AnyMap();
    std::string PickMap(const std::function<bool(const MapState&)>& fits);
    std::string MapWithPackage();
    const ParamLine* ImageInput(const MapState& state) const;
    bool Plugs(const MapState& state) const;
    static bool Refuses(const Graph& graph, const ParamLine& param, const std::string& value);
    std::string NewName();
    std::string Value(const ParamLine& param);
    std::string PresetName();
    void Emit(const std::string& command) { mCommands.push_back(command); }
    void Load(const std::string& map, const std::string& package, const std::string& graph);
    bool FeedsInto(const std::string& from, const std::string& into) const;
    void Unplug(const std::string& map);
    void ApplyValues(MapState& state, std::map<std::string, Expected> values) const;
    void CopyPlugs(MapState& state, const std::string& clone, std::map<std::string, int>& made);

    void SetParameter();
    void ScriptSet();
    void TogglePanel();
    void SwitchGraph();
    void ChangePackage();
    void ReloadOrReset();
    void Clone();
    void Delete();
    void Create();
    void OutputSize();
    void Presets();
    void PlugImage();
    void SaveOrLoad();
    void Bake();

    std::vector<Graph> mGraphs;
    std::vector<std::string> mPackages;
    std::string mFolder;
    std::mt19937 mRandom;
    std::vector<std::string> mCommands;
    Model mMaps;
    std::vector<Copy> mCopies;
    std::map<std::string, int> mEchoes;
    Model mSaved;
    bool mHaveSaved = false;
    int mNames = 0;
};
} // namespace Stress
