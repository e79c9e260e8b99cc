// host_stress SEED STEPS [KEEP_FOLDER]: a seeded stress of the plug-in in the host application. It learns
// the sample packages' graphs and parameters from one host run, generates a script of STEPS actions of a
// busy user and scripts on several maps at once (edits of every input type while renders run, graph
// switches, reloads, resets, clones, deletes, output sizes, presets with names beyond ASCII, scenes saved
// and opened, bakes), runs it, and checks afterwards that every parameter reads what its input holds, that
// the values last set are held, that the saved scene opens in a new host with every value and every
// output's pixels, and that every map's pixels equal a fresh render of its values, copies included (an
// unnamed copy of a plugged map rendered from the values its map had when it was copied). Exit status 0 when
// all holds; the faults found are printed, with the script kept in KEEP_FOLDER (or a temporary folder).
#include "HostListing.h"
#include "StressScript.h"
#include "host_process.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>

namespace {
using namespace Stress;

const char* const kPackages[] = {"brick_wall", "metal_plates", "wood_planks"};

class StressRun
{
public:
    StressRun(std::uint32_t seed, int steps, const std::string& folder)
        : mSeed(seed), mSteps(steps), mFolder(folder)
    {
    }

    int Run()
    {
        std::filesystem::create_directories(mFolder + "/packages");
        WriteFile(mFolder + "/packages/none.vrlar", "no package");
        for (const char* package : kPackages)
            std::filesystem::copy_file(std::string(VORLANE_SAMPLES_DIR) + "/" + package + ".vrlar",
                                       Package(package), std::filesystem::copy_options::overwrite_existing);
        if (!Discover())
            return Report();
        StressScript script(mGraphs, mFolder, mSeed);
        script.Generate(mSteps);
        const std::vector<std::string> listing = Listing(script.Maps(), true);
        std::vector<std::string> commands = script.Commands();
        commands.push_back(kWait);
        commands.insert(commands.end(), listing.begin(), listing.end());
        commands.push_back("save " + Quoted(Scene()));
        const HostRun busy = Host("busy", commands);
        const std::vector<std::string> lines = Lines(busy.out);
        CheckRun("the busy run", busy);
        CheckValues(script, lines);
        CheckAgreement(script.Maps(), lines);

        std::vector<std::string> reopen = {"load " + Quoted(Scene()), kWait};
        const std::vector<std::string> plain = Listing(script.Maps(), false);
        reopen.insert(reopen.end(), plain.begin(), plain.end());
        const HostRun opened = Host("opened", reopen);
        CheckRun("the scene opened again", opened);
        Compare(script.Maps(), lines, Lines(opened.out), true, "the scene opened again");

        const HostRun freshRun = Host("fresh", FreshRender(script, lines));
        CheckRun("the fresh render", freshRun);
        Compare(script.Maps(), lines, Lines(freshRun.out), false, "a fresh render of the same values");
        return Report();
    }

private:
    std::string Package(const std::string& name) const { return mFolder + "/packages/" + name + ".vrlar"; }
    std::string Scene() const { return mFolder + "/final.scene"; }
    static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

    void Fault(const std::string& what)
    {
        if (mFaults.size() < 50)
            std::cout << "FAULT: " << what << "\n";
        mFaults.push_back(what);
    }

    int Report()
    {
        std::cout << "seed " << mSeed << ", " << mSteps << " steps: " << mFaults.size()
                  << " faults; script in " << mFolder << "\n";
        return mFaults.empty() ? 0 : 1;
    }

    // Runs a script in a host of its own (the same host folder each time, as one machine would).
    HostRun Host(const std::string& name, const std::vector<std::string>& commands)
    {
        std::string text;
        for (const std::string& command : commands)
            text += command + "\n";
        const std::string file = mFolder + "/" + name + ".txt";
        WriteFile(file, text);
        HostRun run = RunHost(VORLANE_HOST_PATH,
                              {"--host-dir", mFolder + "/host", "--plugin", PLUGIN_2019_PATH, "-f", file});
        WriteFile(mFolder + "/" + name + ".out", run.out);
        WriteFile(mFolder + "/" + name + ".err", run.err);
        return run;
    }

    void CheckRun(const std::string& what, const HostRun& run)
    {
        if (run.status != 0)
            Fault(what + ": the host's exit status is " + std::to_string(run.status));
        for (const std::string& line : Lines(run.out))
            if (line.rfind("error: ", 0) == 0 || line.find("runtime error") != std::string::npos ||
                line.find("assertion") != std::string::npos || line.rfind("warning", 0) == 0)
                Fault(what + ": " + line);
        // Qt's offscreen platform says this when a window is shown, and a map given a file that holds no
        // package reports it, naming the file, as documented (also when a scene holds such a map): no faults.
        static const char* const kExpected[] = {
            "This plugin does not support propagateSizeHints()",
            "assertion: \"mVorlanePackage->isValid()\" in VorlaneTexMap::LoadVorlanePackage ",
            "assertion: \"the package file \"",
            "assertion: \"AssemData.size()\" in VorlaneTexMap::Load ",
            "assertion: \"mVorlanePackage->isValid()\" in VorlaneTexMap::Load ",
        };
        std::string err;
        for (const std::string& line : Lines(run.err))
            if (std::none_of(std::begin(kExpected), std::end(kExpected),
                             [&line](const char* expected) { return line.rfind(expected, 0) == 0; }))
                err += line + "\n";
        if (!err.empty())
            Fault(what + ": stderr: " + err.substr(0, 2000));
    }

    // One map per package lists the parameters of each of its graphs.
    bool Discover()
    {
        std::vector<std::string> commands;
        for (const char* package : kPackages) {
            commands.push_back(std::string("create Vorlane2 ") + package);
            commands.push_back(std::string("set ") + package + " params.VorlaneFilePath " +
                               Quoted(Package(package)));
            commands.push_back(std::string("foreach g ") + package + ".IVorlaneTexMap.getGraphNames");
            commands.push_back(std::string("call ") + package + ".IVorlaneTexMap.setPackageAndGraphNames " +
                               Quoted(Package(package)) + " \"${g}\"");
            commands.push_back(std::string("call ") + package + ".IVorlaneTexMap.getCurrentGraphName");
            commands.push_back(std::string("params ") + package);
            commands.push_back("end");
        }
        const HostRun run = Host("discover", commands);
        CheckRun("the discovery", run);
        const std::vector<std::string> lines = Lines(run.out);
        for (const char* package : kPackages) {
            const std::string prefix = std::string(package) + ".IVorlaneTexMap.getCurrentGraphName = \"";
            for (std::size_t at = FindLine(lines, prefix); at != std::string::npos;
                 at = FindLine(lines, prefix, at + 1)) {
                Graph graph{Package(package),
                            lines[at].substr(prefix.size(), lines[at].size() - prefix.size() - 1),
                            {},
                            {}};
                for (const ParamLine& param : ParseParams(lines, FindLine(lines, "block #0", at)))
                    if (param.block == "2")
                        graph.params.push_back(param);
                mGraphs.push_back(graph);
            }
        }
        if (mGraphs.size() < 4)
            Fault("the discovery found " + std::to_string(mGraphs.size()) + " graphs");
        if (mFaults.empty())
            ProbeRefusals();
        return mFaults.empty();
    }

    // Which values each integer input refuses, a combo box taking its items only: each is set to 0 to 3 (the
    // values the script sets where the block lists no usable range, as for a combo box) on a map whose panel
    // is open (its widget refuses them), and a value the echo does not show was refused.
    void ProbeRefusals()
    {
        static const char* const kValues[] = {"0", "1", "2", "3"};
        std::vector<std::string> commands;
        for (std::size_t g = 0; g < mGraphs.size(); ++g) {
            const std::string map = "probe" + std::to_string(g);
            commands.push_back("create Vorlane2 " + map);
            commands.push_back("set " + map + " params.VorlaneFilePath " + Quoted(mGraphs[g].package));
            commands.push_back("call " + map + ".IVorlaneTexMap.setPackageAndGraphNames " +
                               Quoted(mGraphs[g].package) + " " + Quoted(mGraphs[g].label));
            commands.push_back("set " + map + " 2.outputsize 16,16");
            commands.push_back("panel " + map);
            for (const ParamLine& p : mGraphs[g].params)
                for (const char* value : kValues)
                    if (p.type == "int")
                        commands.push_back("set " + map + " 2." + p.name + " " + value);
        }
        const HostRun run = Host("probe", commands);
        CheckRun("the probe", run);
        const std::vector<std::string> lines = Lines(run.out);
        std::size_t at = 0;
        for (std::size_t g = 0; g < mGraphs.size(); ++g)
            for (const ParamLine& p : mGraphs[g].params)
                for (const char* value : kValues) {
                    if (p.type != "int")
                        continue;
                    const std::string echo = "probe" + std::to_string(g) + " 2." + p.name + " = ";
                    at = FindLine(lines, echo, at);
                    if (at == std::string::npos) {
                        Fault("the probe: no echo of " + echo + value);
                        return;
                    }
                    if (lines[at++].substr(echo.size()) != value)
                        mGraphs[g].refused[p.name].insert(value);
                }
    }

    // What is printed of each map at the end: its parameters, its channels and, with `inputs`, each input
    // read through the script interface.
    std::vector<std::string> Listing(const Model& maps, bool inputs) const
    {
        std::vector<std::string> commands;
        for (const auto& [name, state] : maps) {
            commands.push_back("params " + name);
            commands.push_back("channels " + name);
            const Graph* graph = FindGraph(state);
            for (const ParamLine& p : graph&& inputs ? graph->params : std::vector<ParamLine>()) {
                const std::string function = Getter(p);
                if (!function.empty())
                    commands.push_back("call " + name + ".IVorlaneTexMap." + function + " " + Identifier(p));
            }
        }
        return commands;
    }

    const Graph* FindGraph(const MapState& state) const
    {
        for (const Graph& graph : mGraphs)
            if (graph.package == state.package && graph.label == state.graph)
                return &graph;
        return nullptr;
    }

    // The output size as base-2 logarithms: the block may show it in pixels, as it was set.
    static std::string SizeLogs(const std::string& value)
    {
        const auto sides = Numbers(value);
        if (!sides || sides->size() != 2)
            return value;
        std::string logs;
        for (double side : *sides) {
            int log = static_cast<int>(side);
            if (side >= 16)
                for (log = 0; (1 << log) < side && log < 30; ++log) {
                }
            logs += (logs.empty() ? "" : ",") + std::to_string(log);
        }
        return logs;
    }

    static std::string Shown(const ParamLine& p)
    {
        return p.name == "outputsize" ? SizeLogs(p.value) : p.value;
    }

    // Whether an image input's value is a map that the scene does not name, as a copy of a plugged map is.
    // The name the host lists it by is the host's own (a scene it opens keeps none): a copy is known here by
    // being unnamed, and by its pixels in the fresh render.
    static bool Unnamed(const std::string& value)
    {
        return value.size() > 2 && value.front() == '(' && value.back() == ')';
    }

    static std::string Identifier(const ParamLine& p)
    {
        return p.name == "randomseed" || p.name == "outputsize" ? "$" + p.name : p.name;
    }

    static std::string Getter(const ParamLine& p)
    {
        if (p.type == "float")
            return "getInputFloat";
        if (p.type == "int")
            return "getInputInt";
        if (p.type == "bool")
            return "getInputBool";
        if (p.type == "point2")
            return "getInputVec2";
        if (p.type == "point3")
            return "getInputVec3";
        if (p.type == "point4")
            return "getInputVec4";
        if (p.type == "frgba")
            return "getInputColor";
        return std::string();
    }

    // The parameters of the first listing after the line `from`, or none.
    static std::vector<ParamLine> ParamsOf(const std::vector<std::string>& lines, std::size_t from)
    {
        const std::size_t at = FindLine(lines, "block #0", from);
        return at == std::string::npos ? std::vector<ParamLine>() : ParseParams(lines, at);
    }

    // The start of the final listing in the busy run's output: after the last "wait" of the script.
    static std::size_t FinalListing(const std::vector<std::string>& lines, const Model& maps)
    {
        if (maps.empty())
            return lines.size();
        std::size_t at = lines.size();
        const std::string first = "map \"" + maps.begin()->first + "\" channels=";
        for (std::size_t i = lines.size(); i-- > 0;)
            if (lines[i].rfind(first, 0) == 0) {
                at = i;
                break;
            }
        while (at > 0 && (lines[at - 1].rfind("  ", 0) == 0 || lines[at - 1].rfind("block #", 0) == 0))
            --at;
        return at;
    }

    // The values the parameters show at the end are the ones last set.
    void CheckValues(const StressScript& script, const std::vector<std::string>& lines)
    {
        const std::size_t final = FinalListing(lines, script.Maps());
        std::map<std::string, std::vector<std::string>> echoes;
        for (std::size_t i = 0; i < final; ++i) {
            const std::size_t equals = lines[i].find(" = ");
            if (equals != std::string::npos && lines[i].find(" 2.") != std::string::npos &&
                lines[i].find(" 2.") < equals)
                echoes[lines[i].substr(0, equals)].push_back(lines[i].substr(equals + 3));
        }
        std::size_t from = final;
        for (const auto& [name, state] : script.Maps()) {
            const std::vector<ParamLine> params = ParamsOf(lines, from);
            from = FindLine(lines, "map \"" + name + "\" channels=", from);
            if (from == std::string::npos) {
                Fault(name + ": not listed at the end");
                return;
            }
            for (const auto& [param, expected] : state.values) {
                std::string want = expected.text;
                if (!expected.echoKey.empty()) {
                    const auto& echoed = echoes[expected.echoKey];
                    if (expected.echoOrdinal >= static_cast<int>(echoed.size())) {
                        Fault(expected.echoKey + ": set " + std::to_string(expected.echoOrdinal + 1) +
                              " was not echoed");
                        continue;
                    }
                    want = echoed[static_cast<std::size_t>(expected.echoOrdinal)];
                }
                bool found = false;
                for (const ParamLine& p : params)
                    if (p.block == "2" && p.name == param) {
                        found = true;
                        if (expected.copy >= 0
                                ? !Unnamed(p.value)
                                : !SameValue(Shown(p), param == "outputsize" ? SizeLogs(want) : want))
                            Fault(name + " 2." + param + " shows " + p.value + ", last set " + want);
                    }
                if (!found)
                    Fault(name + " 2." + param + " is not listed");
            }
        }
    }

    // Every parameter reads what its input holds (through the script interface).
    void CheckAgreement(const Model& maps, const std::vector<std::string>& lines)
    {
        std::size_t from = FinalListing(lines, maps);
        for (const auto& [name, state] : maps) {
            const std::vector<ParamLine> params = ParamsOf(lines, from);
            from = FindLine(lines, "map \"" + name + "\" channels=", from);
            const Graph* graph = FindGraph(state);
            if (!graph || from == std::string::npos)
                continue;
            // The readings follow the channels, in the order of the graph's parameters.
            std::map<std::string, std::string> held;
            std::size_t at = from + 1;
            for (const ParamLine& listed : graph->params) {
                if (Getter(listed).empty())
                    continue;
                at = FindLine(lines, name + ".IVorlaneTexMap.", at);
                if (at == std::string::npos)
                    break;
                const std::string prefix = name + ".IVorlaneTexMap." + Getter(listed) + " = ";
                if (lines[at].rfind(prefix, 0) == 0)
                    held[listed.name] = lines[at].substr(prefix.size());
                ++at;
            }
            for (const ParamLine& p : params) {
                if (p.block != "2" || Getter(p).empty())
                    continue;
                const auto reading = held.find(p.name);
                if (reading == held.end()) {
                    Fault(name + ": no reading of input " + Identifier(p));
                    continue;
                }
                std::string shown = Shown(p);
                if (p.type == "frgba" && std::count(shown.begin(), shown.end(), ',') == 3)
                    shown = shown.substr(0, shown.rfind(','));
                if (p.type == "bool" ? reading->second != shown : !SameValue(reading->second, shown))
                    Fault(name + " 2." + p.name + " shows " + p.value + ", its input holds " +
                          reading->second);
            }
            ++from;
        }
    }

    // A fault for each channel in which two listings of channels differ.
    void ChannelFaults(const std::string& prefix, const std::string& other,
                       const std::vector<std::string>& la, const std::vector<std::string>& lb)
    {
        if (la != lb)
            for (std::size_t i = 0; i < std::max(la.size(), lb.size()); ++i)
                if (i >= la.size() || i >= lb.size() || la[i] != lb[i])
                    Fault(prefix + (i < la.size() ? la[i] : " -") + other + (i < lb.size() ? lb[i] : " -"));
    }

    // The listings of two runs agree: every map's pixels and (with `values`) every parameter's value.
    void Compare(const Model& maps, const std::vector<std::string>& first,
                 const std::vector<std::string>& second, bool values, const std::string& what)
    {
        std::size_t a = FinalListing(first, maps), b = 0;
        for (const auto& [name, state] : maps) {
            const std::size_t ca = FindLine(first, "map \"" + name + "\" channels=", a);
            const std::size_t cb = FindLine(second, "map \"" + name + "\" channels=", b);
            if (ca == std::string::npos || cb == std::string::npos) {
                Fault(what + ": " + name + " is not listed");
                return;
            }
            if (values) {
                std::vector<ParamLine> pa = ParamsOf(first, a), pb = ParamsOf(second, b);
                std::vector<std::string> ta, tb;
                const auto text = [](const ParamLine& p) {
                    return p.block + "." + p.name + "=" + (Unnamed(p.value) ? "(unnamed)" : Shown(p));
                };
                for (const ParamLine& p : pa)
                    ta.push_back(text(p));
                for (const ParamLine& p : pb)
                    tb.push_back(text(p));
                if (ta != tb)
                    for (std::size_t i = 0; i < std::max(ta.size(), tb.size()); ++i)
                        if (i >= ta.size() || i >= tb.size() || ta[i] != tb[i])
                            Fault(what + ": " + name + " " + (i < ta.size() ? ta[i] : "-") + " became " +
                                  (i < tb.size() ? tb[i] : "-"));
            }
            ChannelFaults(what + ": " + name, " became", ParseChannels(first, ca), ParseChannels(second, cb));
            a = ca + 1;
            b = cb + 1;
        }
    }

    // Whether a new map of the graph holds the parameter's value already. Such values are not set: a
    // colour set through the block takes alpha 1, so a colour input that kept its graph's alpha (say 0)
    // could not be given it again, and the fresh render would not be of the same values.
    static bool HoldsAlready(const Graph* graph, const ParamLine& p)
    {
        if (!graph || p.type == "texturemap")
            return false;
        for (const ParamLine& fresh : graph->params)
            if (fresh.name == p.name)
                return fresh.type == p.type && SameValue(fresh.value, p.value);
        return false;
    }

    static std::string CopyName(int copy) { return "copy" + std::to_string(copy); }

    // What a fresh map plugs where the listing shows the map `p`: the same named map, or for an unnamed copy
    // the fresh map of that copy, which is added to `copies`.
    std::string FreshPlug(const std::string& name, const MapState& state, const ParamLine& p,
                          std::vector<int>& copies)
    {
        if (p.value.empty() || p.value == "none")
            return "none";
        const auto held = state.values.find(p.name);
        if (held != state.values.end() && held->second.copy >= 0) {
            copies.push_back(held->second.copy);
            return CopyName(held->second.copy);
        }
        if (Unnamed(p.value)) {
            Fault(name + " 2." + p.name + " holds " + p.value + ", a copy that no clone made");
            return "none";
        }
        return p.value;
    }

    // Commands that make a new map named `name` on the package and graph of `state`, with the values the
    // listing `params` shows; its plugs go to `plugs`, to be set once every map is made.
    void FreshMap(const std::string& name, const MapState& state, const std::vector<ParamLine>& params,
                  std::vector<std::string>& commands, std::vector<std::string>& plugs,
                  std::vector<int>& copies)
    {
        commands.push_back("create Vorlane2 " + name);
        if (!state.package.empty()) {
            commands.push_back("set " + name + " params.VorlaneFilePath " + Quoted(state.package));
            commands.push_back("call " + name + ".IVorlaneTexMap.setPackageAndGraphNames " +
                               Quoted(state.package) + " " + Quoted(state.graph));
        }
        const Graph* graph = FindGraph(state);
        for (const ParamLine& p : params) {
            if (p.block != "2" || HoldsAlready(graph, p))
                continue;
            std::string value = p.value;
            if (p.type == "texturemap") {
                plugs.push_back("set " + name + " 2." + p.name + " " + FreshPlug(name, state, p, copies));
                continue;
            }
            if (p.name == "outputsize") {
                const auto logs = Numbers(SizeLogs(value));
                if (!logs || logs->size() != 2)
                    continue;
                value = std::to_string(1 << static_cast<int>((*logs)[0])) + "," +
                        std::to_string(1 << static_cast<int>((*logs)[1]));
            }
            if (p.type == "string")
                value = value.size() >= 2 ? value.substr(1, value.size() - 2) : value;
            commands.push_back("set " + name + " 2." + p.name + " " + Quoted(value));
        }
    }

    // New maps given the values the busy run ended with, and one for each unnamed copy they plug, given the
    // values its map held when it was copied (listed right after the clone); then the plugs.
    std::vector<std::string> FreshRender(const StressScript& script, const std::vector<std::string>& lines)
    {
        std::vector<std::string> commands, plugs;
        std::vector<int> copies;
        std::size_t from = FinalListing(lines, script.Maps());
        for (const auto& [name, state] : script.Maps()) {
            FreshMap(name, state, ParamsOf(lines, from), commands, plugs, copies);
            from = FindLine(lines, "map \"" + name + "\" channels=", from) + 1;
        }
        for (std::set<int> made; !copies.empty();) {
            const int copy = copies.back();
            copies.pop_back();
            if (!made.insert(copy).second)
                continue;
            const Copy& held = script.Copies()[static_cast<std::size_t>(copy)];
            const std::size_t listed =
                FindLine(lines, "map \"" + held.map + "\" channels=", FindLine(lines, held.clone));
            if (listed == std::string::npos)
                Fault("the busy run: " + held.map + " is not listed after " + held.clone);
            else
                FreshMap(CopyName(copy), held.state, ParamsOf(lines, listed), commands, plugs, copies);
        }
        commands.push_back(kWait);
        commands.insert(commands.end(), plugs.begin(), plugs.end());
        commands.push_back(kWait);
        for (const auto& [name, state] : script.Maps())
            commands.push_back("channels " + name);
        return commands;
    }

    std::uint32_t mSeed;
    int mSteps;
    std::string mFolder;
    std::vector<Graph> mGraphs;
    std::vector<std::string> mFaults;
};
} // namespace

int main(int argc, char** argv)
{
    std::uint32_t seed = 0;
    int steps = 0;
    if (argc < 3 || std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), seed).ec != std::errc() ||
        std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), steps).ec != std::errc() || steps < 0) {
        std::cerr << "usage: host_stress SEED STEPS [KEEP_FOLDER]\n";
        return 2;
    }
    if (argc > 3)
        return StressRun(seed, steps, argv[3]).Run();
    TempFolder folder;
    const int status = StressRun(seed, steps, folder.Path()).Run();
    if (status != 0) {
        // The failing run's files outlive the temporary folder.
        const std::string kept =
            std::filesystem::temp_directory_path().string() + "/vorlane-stress-" + std::to_string(seed);
        std::filesystem::remove_all(kept);
        std::filesystem::copy(folder.Path(), kept, std::filesystem::copy_options::recursive);
        std::cout << "kept in " << kept << "\n";
    }
    return status;
}
