// The package browser's sample script (samples/package-browser.txt), run by the host application as a user
// runs it from the build folder: the rollups of two maps' panels driven through their controls and widgets.
#include "host_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {
std::vector<std::string> LinesBeginningWith(const std::string& text, const std::string& beginning)
{
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(beginning, 0) == 0)
            found.push_back(line);
    return found;
}

TEST(PackageBrowserScript, TheSampleScriptDrivesTwoMapsRollups)
{
    TempFolder host;
    const HostRun run =
        RunHost(VORLANE_HOST_PATH,
                {"--host-dir", host.Path(), "--plugin", PLUGIN_2019_PATH, "-D", "work=" + host.File("work"),
                 "-f", VORLANE_SOURCE_DIR "/samples/package-browser.txt"},
                VORLANE_BUILD_DIR);
    SCOPED_TRACE(run.out + run.err);
    ASSERT_EQ(run.status, 0);

    const std::string plates = "items=[\"Brushed Metal\", \"Metal Plate\"]";
    const std::string plateOutputs =
        "items=[\"Base Color\", \"Height\", \"Metallic\", \"Normal\", \"Roughness\"]";
    const std::string brushedOutputs = "items=[\"Base Color\", \"Metallic\", \"Normal\", \"Roughness\"]";
    const std::string brickOutputs =
        "items=[\"Ambient Occlusion\", \"Base Color\", \"Height\", \"Normal\", \"Roughness\"]";
    // Each listing of the rollups in turn: before and after the load; each graph with an output chosen; a
    // reload of the unchanged file (nothing), of the changed one (the first graph, the output chosen
    // kept); the second map's rollup, the first one's after a choice in it, the second's after a choice
    // through its page.
    EXPECT_EQ(LinesBeginningWith(run.out, "  1005 "),
              (std::vector<std::string>{
                  "  1005 ComboBox \"\" disabled items=[] selected=none",
                  "  1005 ComboBox \"Metal Plate\" " + plates + " selected=#1",
                  "  1005 ComboBox \"Brushed Metal\" " + plates + " selected=#0",
                  "  1005 ComboBox \"Metal Plate\" " + plates + " selected=#1",
                  "  1005 ComboBox \"Brushed Metal\" " + plates + " selected=#0",
                  "  1005 ComboBox \"Metal Plate\" " + plates + " selected=#1",
                  "  1005 ComboBox \"Brick Wall\" items=[\"Brick Wall\"] selected=#0",
                  "  1005 ComboBox \"Brushed Metal\" " + plates + " selected=#0",
                  "  1005 ComboBox \"Brick Wall\" items=[\"Brick Wall\"] selected=#0",
              }));
    // Brushed metal has no height output: it previews its base colour, and the one chosen is kept by name
    // and shown again with the graph that has it.
    EXPECT_EQ(LinesBeginningWith(run.out, "  1007 "),
              (std::vector<std::string>{
                  "  1007 ComboBox \"\" disabled items=[] selected=none",
                  "  1007 ComboBox \"Base Color\" " + plateOutputs + " selected=#0",
                  "  1007 ComboBox \"Normal\" " + brushedOutputs + " selected=#2",
                  "  1007 ComboBox \"Height\" " + plateOutputs + " selected=#1",
                  "  1007 ComboBox \"Base Color\" " + brushedOutputs + " selected=#0",
                  "  1007 ComboBox \"Height\" " + plateOutputs + " selected=#1",
                  "  1007 ComboBox \"Base Color\" " + brickOutputs + " selected=#1",
                  "  1007 ComboBox \"Base Color\" " + brushedOutputs + " selected=#0",
                  "  1007 ComboBox \"Roughness\" " + brickOutputs + " selected=#4",
              }));
    EXPECT_EQ(LinesBeginningWith(run.out, "  1003 ").front(), "  1003 Button \"Load Vorlane...\"");
    EXPECT_EQ(LinesBeginningWith(run.out, "  1003 ").back(), "  1003 Button \"brick_wall.vrlar\"");
    EXPECT_EQ(LinesBeginningWith(run.out, "plates 2.randomseed = "),
              (std::vector<std::string>{"plates 2.randomseed = 7", "plates 2.randomseed = 0"}));
    EXPECT_EQ(LinesBeginningWith(run.out, "prompt file \"Browse for Vorlanes\"").size(), 2u);
    // The second panel shows the package browser above the input pages.
    EXPECT_EQ(LinesBeginningWith(run.out, "  page 0 "),
              (std::vector<std::string>{"  page 0 \"Vorlane Package Browser\"",
                                        "  page 0 \"Vorlane Package Browser\""}));
    EXPECT_TRUE(std::filesystem::is_regular_file(host.File("work/bricks-panel.png")));
}
} // namespace
