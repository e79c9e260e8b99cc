// The sample script of the texture map (samples/texture-map.txt), run by the host application as a user
// runs it from the build folder.
#include "host_process.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {
std::vector<std::string> Lines(const std::string& text, const std::string& holding)
{
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find(holding) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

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
          "  1 outputsize point2 default=9,9", "  2 randomseed int default=0 range=0 .. 100",
          "  3 tiles point2 default=4,10 range=1,2 .. 16,40",
          "  5 brick_color frgba default=0.55,0.22,0.14,1", "  12 weathering bool default=true"})
        EXPECT_NE(run.out.find(parameter), std::string::npos) << parameter;
    EXPECT_NE(run.out.find("map 2.stain = 0.42,0.25,0.12,0"), std::string::npos);
    EXPECT_EQ(Lines(run.out, "map 2.bond = 2").size(), 1u);

    // The bad size is refused with its message; nothing else fails.
    EXPECT_EQ(
        Lines(run.out, "error"),
        std::vector<std::string>{"map 2.outputsize: runtime error: Invalid width value passed to ouputsize "
                                 "property - Values must be a power of two."});
    EXPECT_EQ(Lines(run.out, "map 2.outputsize = ").size(), 3u);
    // Files that are no package: clear reports, and the next package loads.
    EXPECT_EQ(Lines(run.err, "\"samples\" is not a file").size(), 1u);
    EXPECT_EQ(Lines(run.err, "mVorlanePackage->isValid()").size(), 1u);
    EXPECT_EQ(Lines(run.err, "VorlaneLoaded").size(), 2u);

    // Every wait ends idle; the three edits made while the engine holds the first run give two runs of the
    // five outputs: the last two merge into one.
    const std::vector<std::string> waits = Lines(run.out, "idle; ran ");
    ASSERT_EQ(waits.size(), 5u);
    EXPECT_EQ(waits[2], "idle; ran 10 tasks");
    // wood_planks after the bad files: the synchronous renders that made the outputs of the reloaded brick
    // wall (5) and of wood planks (4) post their outputs too, and the edit's run 4 more.
    EXPECT_EQ(waits[3], "idle; ran 13 tasks");
}
} // namespace
