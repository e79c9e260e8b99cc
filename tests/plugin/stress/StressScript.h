#pragma once
// A seeded host script of what a busy user and scripts do at once to several maps on the sample packages,
// with the model of what each map must hold afterwards: its package, graph, the values last set, the maps
// plugged into its image inputs and whose results its outputs show.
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

// What a map's outputs show: the renders of its own values, those of the map it follows (a copy, until it
// renders values of its own), or pixels the model cannot know: a following copy's panel was opened (which
// may render), or the map it followed made its outputs anew or went (the copy kept what it showed).
enum class Pixels {
    Own,
    Follows,
    Unknown,
};

struct MapState
{
    std::string package; // empty: no package
    std::string graph;
    std::map<std::string, Expected> values;
    std::map<std::string, PresetState> presets; // by name
    std::string selectedPreset;
    bool panelOpen = false;
    // A map is cloned once: while its copy follows it, cloning it gives that copy again. Named here also
    // while the copy may follow it (its panel was opened), so that the map is not cloned then.
    std::string clone;
    Pixels pixels = Pixels::Own;
    std::string followed; // with Pixels::Follows: the map whose clone this is
    std::string size;     // the output size "W,H" in pixels while known: setting it again renders nothing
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
    void RendersOwn(const std::string& map);
    void MayRender(const std::string& map);
    void NewOutputs(const std::string& map);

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
