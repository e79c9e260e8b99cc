// A scene saved by one host process and opened by another.
#include "host_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

// The channel lines "channels" printed: each output's name, bitmap and a digest of its pixels.
std::vector<std::string> ChannelLines(const std::string& out)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("  channel ", 0) == 0)
            lines.push_back(line);
    return lines;
}

// Three maps on two packages and both graphs of one, a stored preset, and one map plugged into another's
// image input.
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
        "set plates 2.serial \"\"",
        "create Vorlane2 bricks",
        "set bricks params.VorlaneFilePath " + samples + "/brick_wall.vrlar",
        "set bricks 2.tiles 6,12",
        "set bricks 2.weathering false",
        "set bricks 2.brick_color 0.6,0.25,0.15,1",
        "set bricks 2.outputsize 256,128",
        "set bricks 2.tiles 3,5",
        "call bricks.IVorlaneTexMap.CreatePreset Mine",
        "set bricks 2.tiles 6,12",
        "create Vorlane2 brushed",
        "set brushed params.VorlaneFilePath " + samples + "/metal_plates.vrlar",
        "call brushed.IVorlaneTexMap.setPackageAndGraphNames " + samples +
            "/metal_plates.vrlar \"Brushed Metal\"",
        "set brushed 2.randomseed 5",
        "wait", // rendered before it is rendered into the plates' image input
        "set plates 2.grime_mask brushed",
        "wait",
    };
    const std::vector<std::string> listings = {
        "params plates",   "params bricks",
        "params brushed",  "call brushed.IVorlaneTexMap.getCurrentGraphName",
        "channels plates", "channels bricks",
        "channels brushed"};
    auto run = [&](const std::vector<std::string>& commands) {
        std::vector<std::string> arguments = {"--host-dir", host.File("host"), "--plugin", PLUGIN_2019_PATH};
        for (const std::string& command : commands) {
            arguments.push_back("-e");
            arguments.push_back(command);
        }
        return RunHost(VORLANE_HOST_PATH, arguments);
    };
    std::vector<std::string> first = edits;
    first.insert(first.end(), listings.begin(), listings.end());
    // The selected preset, made before the last edit, as a preset file.
    first.push_back("call bricks.IVorlaneTexMap.ExprtPreset \"" + host.File("saved.vrlprs") + "\"");
    first.push_back("save \"" + scene + "\"");
    const HostRun saved = run(first);
    ASSERT_EQ(saved.status, 0) << saved.out << saved.err;

    std::vector<std::string> second = {"load \"" + scene + "\"", "wait"};
    second.insert(second.end(), listings.begin(), listings.end());
    second.push_back("call bricks.IVorlaneTexMap.ExprtPreset \"" + host.File("opened.vrlprs") + "\"");
    const HostRun opened = run(second);
    ASSERT_EQ(opened.status, 0) << opened.out << opened.err;
    EXPECT_EQ(opened.out.find("warning"), std::string::npos) << opened.out;
    EXPECT_EQ(opened.err, "");
    // The loaded maps rendered their graphs again.
    EXPECT_EQ(opened.out.find("idle; ran 0 tasks"), std::string::npos) << opened.out;
    std::vector<std::string> before = ParameterValues(saved.out);
    ASSERT_GT(before.size(), 40u);
    // The output size reads in pixels, as it was set, before and after.
    EXPECT_NE(std::find(before.begin(), before.end(), "  1 outputsize value=256,128"), before.end());
    // A string emptied by the user stays empty: its default would render other pixels.
    EXPECT_NE(std::find(before.begin(), before.end(), "  9 serial value=\"\""), before.end());
    EXPECT_EQ(ParameterValues(opened.out), before);
    EXPECT_NE(before.end(), std::find(before.begin(), before.end(), "  10 grime_mask value=brushed"));
    EXPECT_NE(opened.out.find("brushed.IVorlaneTexMap.getCurrentGraphName = \"Brushed Metal\""),
              std::string::npos);
    // Every output shows the pixels it showed, the plates' rendered with the brushed metal in its image
    // input.
    EXPECT_EQ(ChannelLines(opened.out), ChannelLines(saved.out));
    EXPECT_EQ(ChannelLines(saved.out).size(), 14u);
    const std::string preset = ReadFile(host.File("saved.vrlprs"));
    EXPECT_NE(preset.find("Mine"), std::string::npos) << preset;
    EXPECT_NE(preset.find("3,5"), std::string::npos) << preset;
    EXPECT_EQ(ReadFile(host.File("opened.vrlprs")), preset);
}
} // namespace

// A clone and a reload of the package carry the values as a scene does, a string emptied by the user too.
TEST(SceneHost, ACloneAndAReloadKeepAStringEmptiedByTheUser)
{
    TempFolder host;
    const std::string package = host.File("plates.vrlar");
    WriteFile(package, ReadFile(std::string(VORLANE_SAMPLES_DIR) + "/metal_plates.vrlar"));
    const HostRun run =
        RunHost(VORLANE_HOST_PATH, {"--host-dir", host.File("host"),
                                    "--plugin",   PLUGIN_2019_PATH,
                                    "-e",         "create Vorlane2 plates",
                                    "-e",         "set plates params.VorlaneFilePath \"" + package + "\"",
                                    "-e",         "set plates 2.outputsize 32,32",
                                    "-e",         "set plates 2.serial \"\"",
                                    "-e",         "wait",
                                    "-e",         "clone plates copy",
                                    "-e",         "panel plates",
                                    "-e",         "touch \"" + package + "\"",
                                    "-e",         "click plates 1002",
                                    "-e",         "wait",
                                    "-e",         "params copy",
                                    "-e",         "params plates"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::vector<std::string> values = ParameterValues(run.out);
    EXPECT_EQ(std::count(values.begin(), values.end(), "  9 serial value=\"\""), 2) << run.out;
}

namespace {
// The channel lines "channels" printed for the map named, in the last listing of it.
std::vector<std::string> ChannelsOf(const std::string& out, const std::string& name)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    bool inMap = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("map \"", 0) == 0) {
            inMap = line.rfind("map \"" + name + "\" channels=", 0) == 0;
            if (inMap)
                lines.clear();
        } else if (inMap && line.rfind("  channel ", 0) == 0) {
            lines.push_back(line);
        } else {
            inMap = false;
        }
    }
    return lines;
}

// Copies made as a user makes them (one while the engine holds its map's render, one whose panel is
// opened, one plugged into another map's image input) show the pixels of their own values, in the host
// that made them and in new hosts that open the scene, with the cache folder and without it. Each map is
// compared with a new map given the same package, values and plugs.
TEST(SceneHost, CopiesShowTheirOwnValuesInEveryHostThatOpensTheScene)
{
    TempFolder host;
    const std::string scene = host.File("copies.scene"), hold = host.File("engine-hold");
    const std::string bricks = std::string(VORLANE_SAMPLES_DIR) + "/brick_wall.vrlar";
    const std::string plates = std::string(VORLANE_SAMPLES_DIR) + "/metal_plates.vrlar";
    const std::vector<std::string> names = {"a", "b", "x", "p", "q"};
    auto run = [&](std::vector<std::string> commands) {
        std::vector<std::string> arguments = {"--host-dir", host.File("host"), "--plugin", PLUGIN_2019_PATH};
        for (const std::string& name : names)
            commands.push_back("channels " + name);
        for (const std::string& command : commands) {
            arguments.push_back("-e");
            arguments.push_back(command);
        }
        const HostRun done = RunHost(VORLANE_HOST_PATH, arguments, "", {"VORLANE_ENGINE_HOLD=" + hold});
        EXPECT_EQ(done.status, 0) << done.out << done.err;
        return done;
    };
    const HostRun made = run({"create Vorlane2 a",
                              "set a params.VorlaneFilePath \"" + bricks + "\"",
                              "create Vorlane2 p",
                              "set p params.VorlaneFilePath \"" + plates + "\"",
                              "set p 2.grime_mask a",
                              "wait",
                              "clone a b", // shows a's pixels
                              "create Vorlane2 x",
                              "set x params.VorlaneFilePath \"" + plates + "\"",
                              "set x 2.grime_mask b",
                              "set a 2.randomseed 5",
                              "wait",
                              "copy \"" + bricks + "\" \"" + hold + "\"", // the engine holds p's render
                              "set p 2.wear 0.1",
                              "clone p q",
                              "set p 2.wear 0.2",
                              "remove \"" + hold + "\"",
                              "wait",
                              "set p 2.grime 0.1",
                              "panel b",
                              "wait",
                              "panel q",
                              "wait",
                              "save \"" + scene + "\""});
    // The same values given to new maps; q plugs a copy of a made with seed 5.
    const HostRun fresh = run(
        {"create Vorlane2 a", "set a params.VorlaneFilePath \"" + bricks + "\"", "set a 2.randomseed 5",
         "create Vorlane2 b", "set b params.VorlaneFilePath \"" + bricks + "\"", "wait", "create Vorlane2 x",
         "set x params.VorlaneFilePath \"" + plates + "\"", "set x 2.grime_mask b", "create Vorlane2 p",
         "set p params.VorlaneFilePath \"" + plates + "\"", "set p 2.grime_mask a", "set p 2.wear 0.2",
         "set p 2.grime 0.1", "create Vorlane2 q", "set q params.VorlaneFilePath \"" + plates + "\"",
         "set q 2.grime_mask a", "set q 2.wear 0.1", "wait"});
    const HostRun opened = run({"load \"" + scene + "\"", "wait"});
    std::filesystem::remove_all(host.File("host") + "/cache/VorlaneCache");
    const HostRun withoutCache = run({"load \"" + scene + "\"", "wait"});
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::vector<std::string> expected = ChannelsOf(fresh.out, name);
        ASSERT_FALSE(expected.empty()) << fresh.out;
        EXPECT_EQ(ChannelsOf(made.out, name), expected) << made.out;
        EXPECT_EQ(ChannelsOf(opened.out, name), expected);
        EXPECT_EQ(ChannelsOf(withoutCache.out, name), expected);
    }
}
} // namespace
