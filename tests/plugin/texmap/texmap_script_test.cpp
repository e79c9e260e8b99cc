// The sample script of the texture map (samples/texture-map.txt), run by the host application as a user
// runs it from the build folder.
#include "host_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

namespace {
TEST(TexMapScript, TheSampleScriptDrivesAMapThroughItsPackages)
{
    TempFolder host;
    const std::string hold = host.File("engine-hold");
    const HostRun run = RunHost(VORLANE_HOST_PATH,
                                {"--host-dir", host.Path(), "--plugin", PLUGIN_2019_PATH, "-D",
                                 "HOLD=" + hold, "-f", VORLANE_SOURCE_DIR "/samples/texture-map.txt"},
                                VORLANE_BUILD_DIR, {"VORLANE_ENGINE_HOLD=" + hold});
    SCOPED_TRACE(run.out + run.err);
    EXPECT_EQ(run.status, 1); // the one command that fails on purpose
    EXPECT_NE(run.out.find("created Vorlane2 \"map\""), std::string::npos);

    // The dynamic parameters of each package's first graph, with types, defaults and ranges.
    for (const char* parameter :
         {"  9 serial string default=\"AX-1042\" value=\"AX-1042\"", "  10 grime_mask texturemap value=none",
          "  7 paint_color point3 default=46,84,61 range=0,0,0 .. 255,255,255",
          "  1 outputsize point2 default=512,512", "  2 randomseed int default=0 range=0 .. 100",
          "  3 tiles point2 default=4,10 range=1,2 .. 16,40",
          "  5 brick_color frgba default=0.55,0.22,0.14,1", "  12 weathering bool default=true"})
        EXPECT_NE(run.out.find(parameter), std::string::npos) << parameter;
    EXPECT_NE(run.out.find("map 2.stain = 0.42,0.25,0.12,0"), std::string::npos);
    EXPECT_EQ(LinesHolding(run.out, "map 2.bond = 2").size(), 1u);

    // The bad size is refused with its message; nothing else fails.
    EXPECT_EQ(
        LinesHolding(run.out, "error"),
        std::vector<std::string>{"map 2.outputsize: runtime error: Invalid width value passed to ouputsize "
                                 "property - Values must be a power of two."});
    EXPECT_EQ(LinesHolding(run.out, "map 2.outputsize = ").size(), 3u);
    // Files that are no package: clear reports, and the next package loads.
    EXPECT_EQ(LinesHolding(run.err, "\"samples\" is not a file").size(), 1u);
    EXPECT_EQ(LinesHolding(run.err, "brick_wall.xml\" is damaged: the linker refuses it").size(), 1u);
    EXPECT_EQ(LinesHolding(run.err, "assertion").size(), 2u);

    // Every wait ends idle; the three edits made while the engine holds the first run give two runs of the
    // five outputs: the last two merge into one.
    const std::vector<std::string> waits = LinesHolding(run.out, "idle; ran ");
    ASSERT_EQ(waits.size(), 5u);
    EXPECT_EQ(waits[2], "idle; ran 10 tasks");
    // wood_planks after the bad files: the synchronous renders that made the outputs of the reloaded brick
    // wall (5) and of wood planks (4) post their outputs too, and the edit's run 4 more.
    EXPECT_EQ(waits[3], "idle; ran 13 tasks");
}
} // namespace

namespace {
// Opening the panel leaves the size as it is, the ratio lock on (32 x 256 stays 32 x 256): the parameter
// reads the size the map renders at, with the panel open and after a scene reload.
TEST(TexMapScript, TheOutputSizeParameterReadsTheSizeTheMapRendersAt)
{
    TempFolder host;
    const std::string scene = host.File("s.scene");
    std::vector<std::string> arguments = {"--host-dir", host.File("host"), "--plugin", PLUGIN_2019_PATH};
    for (const std::string& command : std::vector<std::string>{
             "create Vorlane2 m", "set m params.VorlaneFilePath " VORLANE_SAMPLES_DIR "/brick_wall.vrlar",
             "set m 2.outputsize 32,256", "get m 2.outputsize", "panel m", "get m 2.outputsize",
             "call m.IVorlaneTexMap.getInputVec2 $outputsize", "wait", "channels m", "save " + scene,
             "load " + scene, "get m 2.outputsize"}) {
        arguments.push_back("-e");
        arguments.push_back(command);
    }
    const HostRun run = RunHost(VORLANE_HOST_PATH, arguments);
    SCOPED_TRACE(run.out + run.err);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(LinesHolding(run.out, "m 2.outputsize = "),
              std::vector<std::string>(4, "m 2.outputsize = 32,256"));
    EXPECT_EQ(LinesHolding(run.out, "getInputVec2 = "),
              std::vector<std::string>{"m.IVorlaneTexMap.getInputVec2 = 5,8"});
    EXPECT_EQ(LinesHolding(run.out, "bitmap=32x256").size(), 5u);
}
} // namespace

namespace {
// Each listing of a map's channels in the host's output (the command channels MAP): name and digest per
// channel, in order.
std::vector<std::vector<std::pair<std::string, std::string>>> ChannelListings(const std::string& out,
                                                                              const std::string& map)
{
    std::vector<std::vector<std::pair<std::string, std::string>>> listings;
    bool inListing = false;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("map ", 0) == 0) {
            inListing = line.rfind("map \"" + map + "\" channels=", 0) == 0;
            if (inListing)
                listings.emplace_back();
        } else if (inListing && line.rfind("  channel ", 0) == 0) {
            const std::size_t name = line.find('"') + 1;
            const std::size_t digest = line.find(" digest=");
            listings.back().emplace_back(line.substr(name, line.find('"', name) - name),
                                         digest == std::string::npos ? std::string()
                                                                     : line.substr(digest + 8));
        } else {
            inListing = false;
        }
    }
    return listings;
}

// A graph or package chosen for map p while a render is in flight (the stand-in engine holds it) stops that
// render and renders p's new graph at once; a render of another map (q) that the stop cut short is made
// afterwards. The host is bounded: a switch that waits for the held render would wait for ever.
TEST(TexMapScript, ASwitchStopsTheRenderInFlightAndRendersTheNewGraph)
{
    struct Case
    {
        const char* name;
        std::string edited; // the map whose render is in flight
        std::string switchCommand;
        std::vector<std::string> channels; // of p's new graph
    };
    const std::vector<std::string> brushedMetal = {"Base Color", "Metallic", "Roughness", "Normal"};
    const Case cases[] = {
        {"GraphChosenInTheRollup", "p", "choose p 1005 \"Brushed Metal\"", brushedMetal},
        {"PackageFileParameter",
         "p",
         "set p params.VorlaneFilePath " VORLANE_SAMPLES_DIR "/wood_planks.vrlar",
         {"Base Color", "Normal", "Roughness", "Height"}},
        {"ScriptPackageAndGraph", "p",
         "call p.IVorlaneTexMap.setPackageAndGraphNames " VORLANE_SAMPLES_DIR "/metal_plates.vrlar \"Brushed "
         "Metal\"",
         brushedMetal},
        {"GraphChosenWhileAnotherMapRenders", "q", "choose p 1005 \"Brushed Metal\"", brushedMetal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder host;
        const std::string hold = host.File("engine-hold");
        std::vector<std::string> arguments = {"--host-dir", host.Path(), "--plugin", PLUGIN_2019_PATH};
        for (const std::string& command : std::vector<std::string>{
                 "create Vorlane2 p",
                 "set p params.VorlaneFilePath " VORLANE_SAMPLES_DIR "/metal_plates.vrlar",
                 "create Vorlane2 q",
                 "set q params.VorlaneFilePath " VORLANE_SAMPLES_DIR "/wood_planks.vrlar", "panel p", "wait",
                 "channels q", "copy " VORLANE_SAMPLES_DIR "/metal_plates.vrlar " + hold,
                 "call " + c.edited + ".IVorlaneTexMap.setInputInt 3 randomseed", c.switchCommand, "wait",
                 "channels p", "channels q"}) {
            arguments.push_back("-e");
            arguments.push_back(command);
        }
        const HostRun run = RunHost(VORLANE_HOST_PATH, arguments, std::string(),
                                    {"VORLANE_ENGINE_HOLD=" + hold}, std::chrono::minutes(3));
        SCOPED_TRACE(run.out + run.err);
        EXPECT_FALSE(run.outlived) << "the switch waited for the render it made obsolete";
        EXPECT_EQ(run.status, 0);

        const auto p = ChannelListings(run.out, "p");
        const auto q = ChannelListings(run.out, "q");
        if (p.size() != 1u || q.size() != 2u) {
            ADD_FAILURE() << "channels listed: p " << p.size() << ", q " << q.size();
            continue;
        }
        std::vector<std::string> shown;
        for (const auto& [name, digest] : p[0]) {
            shown.push_back(name);
            EXPECT_FALSE(digest.empty()) << name;
        }
        EXPECT_EQ(shown, c.channels);
        // q shows its edit, rendered after the stop; unedited, it keeps its pixels.
        EXPECT_EQ(q[0].size(), q[1].size());
        for (std::size_t i = 0; i < std::min(q[0].size(), q[1].size()); ++i)
            EXPECT_EQ(q[0][i].second != q[1][i].second, c.edited == "q") << q[0][i].first;
    }
}
} // namespace
