#pragma once
// A seeded host script of what a busy user and scripts do at once to several maps on the sample packages,
// with the model of what each map must hold afterwards: its package, graph, the values last set and the
// maps plugged into its image inputs.
#include "HostListing.h"

#include <cstdint>
#include <map>
#include <random>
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
};

// A value a parameter must show: a text known when the script is made, or the one the host echoed for the
// n-th "set" of that key.
struct Expected
{
    std::string text;
    std::string echoKey; // "MAP 2.PARAM"
    int echoOrdinal = -1;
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
    // A map is cloned once: while its clone lives, cloning it gives that clone again, and the clone's
    // outputs show the results the map receives.
    std::string clone;
    bool linked = false; // a clone whose outputs follow another map's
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
    const Graph* FindGraph(const std::string& package, const std::string& label) const;

private:
    int Pick(int count);
    bool Chance(int percent);
    std::string AnyMap();
    std::string MapWithPackage();
    std::string NewName();
    std::string Value(const ParamLine& param);
    std::string PresetName();
    void Emit(const std::string& command) { mCommands.push_back(command); }
    void Load(const std::string& map, const std::string& package, const std::string& graph);
    bool FeedsInto(const std::string& from, const std::string& into) const;
    void Unplug(const std::string& map);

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
    std::map<std::string, int> mEchoes;
    Model mSaved;
    bool mHaveSaved = false;
    int mNames = 0;
};
} // namespace Stress
