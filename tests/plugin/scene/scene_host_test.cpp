// A scene saved by one host process and opened by another.
#include "host_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {
// The parameters "params" printed for a map: each line's parameter and value (a dynamic parameter's
// default is the value its input had when the block was made, so it is left out).
std::vector<std::string> ParameterValues(const std::string& out)
{
    std::vector<std::string> values;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("block ", 0) == 0) {
            values.push_back(line);
            continue;
        }
        const std::size_t value = line.find(" value=");
        if (line.rfind("  ", 0) != 0 || value == std::string::npos)
            continue;
        const std::size_t type = line.find(' ', line.find(' ', 2) + 1);
        values.push_back(line.substr(0, type) + line.substr(value));
    }
    return values;
}

TEST(SceneHost, ASceneSavedByOneHostOpensInAnotherWithEveryValue)
{
    TempFolder host;
    const std::string scene = host.File("two maps.scene");
    const std::string samples = VORLANE_SAMPLES_DIR;
    const std::vector<std::string> edits = {
        "create Vorlane2 plates",
        "set plates params.VorlaneFilePath " + samples + "/metal_plates.vrlar",
        "set plates 2.randomseed 7",
        "set plates 2.seam 0.02",
        "set plates 2.paint_color 10,20,30",
        "create Vorlane2 bricks",
        "set bricks params.VorlaneFilePath " + samples + "/brick_wall.vrlar",
        "set bricks 2.tiles 6,12",
        "set bricks 2.weathering false",
        "set bricks 2.brick_color 0.6,0.25,0.15,1",
        "set bricks 2.outputsize 256,128",
        "wait",
    };
    auto run = [&](const std::vector<std::string>& commands) {
        std::vector<std::string> arguments = {"--host-dir", host.File("host"), "--plugin", PLUGIN_2019_PATH};
        for (const std::string& command : commands) {
            arguments.push_back("-e");
            arguments.push_back(command);
        }
        return RunHost(VORLANE_HOST_PATH, arguments);
    };
    std::vector<std::string> first = edits;
    for (const char* command : {"params plates", "params bricks"})
        first.push_back(command);
    first.push_back("save \"" + scene + "\"");
    const HostRun saved = run(first);
    ASSERT_EQ(saved.status, 0) << saved.out << saved.err;

    const HostRun opened = run({"load \"" + scene + "\"", "wait", "params plates", "params bricks"});
    ASSERT_EQ(opened.status, 0) << opened.out << opened.err;
    EXPECT_EQ(opened.out.find("warning"), std::string::npos) << opened.out;
    EXPECT_EQ(opened.err, "");
    // The loaded maps rendered their graphs again.
    EXPECT_EQ(opened.out.find("idle; ran 0 tasks"), std::string::npos) << opened.out;
    std::vector<std::string> before = ParameterValues(saved.out);
    ASSERT_GT(before.size(), 40u);
    // The output size set in pixels is held by the input as base-2 logarithms, which the rebuilt block shows.
    const auto size = std::find(before.begin(), before.end(), "  1 outputsize value=256,128");
    ASSERT_NE(size, before.end());
    *size = "  1 outputsize value=8,7";
    EXPECT_EQ(ParameterValues(opened.out), before);
}
} // namespace
