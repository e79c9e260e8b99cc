// The map's script interface IVorlaneTexMap called from the host application, as a script calls it: every
// function with right and wrong arguments, with its results and error texts.
#include "host_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {
struct Call
{
    std::string command; // after "call map.IVorlaneTexMap."
    std::string printed; // the line the host prints (after the same prefix)
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

const std::string kPrefix = "map.IVorlaneTexMap.";
const std::string kNoInput =
    ": runtime error: Function: %s - No input could be found using the given identifier";
const std::string kWrongType =
    ": runtime error: Function: %s - Requested input type does not match the requested input";
const std::string kArguments = ": runtime error: Argument count error: %s";
const std::string kSize =
    ": runtime error: Invalid %s value passed to ouputsize property - Values must be a power of two.";

std::string With(const std::string& pattern, const std::string& function)
{
    const std::size_t at = pattern.find("%s");
    return pattern.substr(0, at) + function + pattern.substr(at + 2);
}

TEST(TexMapInterface, EveryFunctionAnswersAsTheScriptExpects)
{
    TempFolder host, files;
    const std::string preset = files.File("mine.vrlprs");
    const std::vector<Call> calls = {
        // No package yet.
        {"getCurrentPackageName", "getCurrentPackageName = \"\""},
        {"getCurrentGraphName", "getCurrentGraphName = \"\""},
        {"getOutputsNamesFromCurrentGraph", "getOutputsNamesFromCurrentGraph = []"},
        {"getGraphNames", "getGraphNames = []"},
        {"getInputInt bevel", "getInputInt" + With(kNoInput, "iGetInputInt")},
        {"BakeOutputsOfSelectedGraph " + files.Path() + " png",
         "BakeOutputsOfSelectedGraph: runtime error: Function: iBakeSelectedGraphOutputs - Vorlane is not "
         "currently loaded. Load a Vorlane to export outputs."},
        {"selectGraph", "selectGraph = OK"},
        // A path that names no package, a folder, a file that is no package: refused, and the map is as
        // it was.
        {"setPackageAndGraphNames samples/none.vrlar \"\"", "setPackageAndGraphNames = false"},
        {"setPackageAndGraphNames samples \"\"", "setPackageAndGraphNames = false"},
        {"setPackageAndGraphNames " VORLANE_SOURCE_DIR "/samples/brick_wall.xml \"\"",
         "setPackageAndGraphNames = false"},
        {"getCurrentPackageName", "getCurrentPackageName = \"\""},
        {"setPackageAndGraphNames samples/metal_plates.vrlar",
         "setPackageAndGraphNames" + With(kArguments, "setPackageAndGraphNames wanted 2, got 1")},
        // The second graph by its name; an empty name selects the first.
        {"setPackageAndGraphNames samples/metal_plates.vrlar \"Brushed Metal\"",
         "setPackageAndGraphNames = true"},
        {"getCurrentPackageName", "getCurrentPackageName = \"metal_plates.vrlar\""},
        {"getCurrentGraphName", "getCurrentGraphName = \"Brushed Metal\""},
        {"getGraphNames", "getGraphNames = [\"Metal Plate\", \"Brushed Metal\"]"},
        {"getInputVec2 scale", "getInputVec2 = 1,24"},
        {"setInputVec2 2,32 scale", "setInputVec2 = OK"},
        {"getInputVec2 scale", "getInputVec2 = 2,32"},
        // A graph name the package lacks selects the first graph.
        {"setPackageAndGraphNames samples/metal_plates.vrlar \"No Such Graph\"",
         "setPackageAndGraphNames = true"},
        {"getCurrentGraphName", "getCurrentGraphName = \"Metal Plate\""},
        {"setPackageAndGraphNames samples/metal_plates.vrlar \"Brushed Metal\"",
         "setPackageAndGraphNames = true"},
        {"setPackageAndGraphNames samples/metal_plates.vrlar \"\"", "setPackageAndGraphNames = true"},
        {"getCurrentGraphName", "getCurrentGraphName = \"Metal Plate\""},
        // Integer vectors read as floats; a colour takes the first three components.
        {"getInputColor paint_color", "getInputColor = 46,84,61"},
        {"getInputVec3 paint_color", "getInputVec3 = 46,84,61"},
        {"setInputVec3 10,20,30 paint_color", "setInputVec3 = OK"},
        {"getInputColor paint_color", "getInputColor = 10,20,30"},
        {"setInputVec4 1,2,3,4 rivets", "setInputVec4 = OK"},
        {"getInputVec4 rivets", "getInputVec4 = 1,2,3,4"},
        {"getInputColor rivets", "getInputColor = 1,2,3"},
        // "randomseed" is set by its short name and read by its own.
        {"setInputInt 7 randomseed", "setInputInt = OK"},
        {"getInputInt randomseed", "getInputInt" + With(kNoInput, "iGetInputInt")},
        {"getInputInt $randomseed", "getInputInt = 7"},
        {"setInputInt 7 nothing", "setInputInt = OK"},
        // Inputs of every other kind.
        {"setPackageAndGraphNames samples/wood_planks.vrlar \"\"", "setPackageAndGraphNames = true"},
        {"getInputVec4 stain", "getInputVec4 = 0.42,0.25,0.12,0"},
        {"getInputColor stain", "getInputColor = 0.42,0.25,0.12"},
        {"setPackageAndGraphNames samples/brick_wall.vrlar \"\"", "setPackageAndGraphNames = true"},
        {"setInputFloat 0.25 bevel", "setInputFloat = OK"},
        {"getInputFloat bevel", "getInputFloat = 0.25"},
        {"setInputBool false weathering", "setInputBool = OK"},
        {"getInputBool weathering", "getInputBool = false"},
        {"setInputComboSelection 2 bond", "setInputComboSelection = OK"},
        {"getInputComboSelection bond", "getInputComboSelection = 2"},
        {"setInputColor 0.5,0.25,0.125 brick_color", "setInputColor = OK"},
        {"getInputColor brick_color", "getInputColor = 0.5,0.25,0.125"},
        {"setInputVec3 0.1,0.2,0.3 brick_color", "setInputVec3 = OK"},
        {"getInputVec3 brick_color", "getInputVec3 = 0.1,0.2,0.3"},
        {"setInputVec2 6,12 tiles", "setInputVec2 = OK"},
        {"getInputVec2 tiles", "getInputVec2 = 6,12"},
        // Wrong kinds, missing inputs and missing arguments.
        {"getInputFloat bond", "getInputFloat" + With(kWrongType, "iGetInputFloat")},
        {"getInputInt bevel", "getInputInt" + With(kWrongType, "iGetInputInt")},
        {"getInputBool bevel", "getInputBool" + With(kWrongType, "iGetInputBool")},
        {"getInputComboSelection bevel",
         "getInputComboSelection" + With(kWrongType, "iGetInputComboboxSelectedIndex")},
        {"getInputVec2 bevel", "getInputVec2" + With(kWrongType, "iGetInputVec2")},
        {"getInputVec3 tiles", "getInputVec3" + With(kWrongType, "iGetInputVec3")},
        {"getInputVec4 brick_color", "getInputVec4" + With(kWrongType, "iGetInputVec4")},
        {"getInputColor tiles", "getInputColor" + With(kWrongType, "iGetInputColor")},
        {"getInputColor nothing", "getInputColor" + With(kNoInput, "iGetInputColor")},
        {"getInputFloat", "getInputFloat" + With(kArguments, "getInputFloat wanted 1, got 0")},
        {"setInputFloat 0.5", "setInputFloat" + With(kArguments, "setInputFloat wanted 2, got 1")},
        {"getInputFloat bevel bond", "getInputFloat" + With(kArguments, "getInputFloat wanted 1, got 2")},
        {"CreatePreset", "CreatePreset" + With(kArguments, "CreatePreset wanted 1, got 0")},
        {"CreatePreset \"\"", "CreatePreset: runtime error: Function: CreatePreset - A preset needs a name: "
                              "the name given is empty"},
        // The output size, as base-2 logarithms: only sizes the engines render (1 to 8192 a side).
        {"getInputVec2 $outputsize", "getInputVec2 = 9,9"},
        {"setInputVec2 -1,3 $outputsize", "setInputVec2" + With(kSize, "width")},
        {"setInputVec2 20,20 outputsize", "setInputVec2" + With(kSize, "width")},
        {"setInputVec2 4,14 $outputsize", "setInputVec2" + With(kSize, "height")},
        {"getInputVec2 $outputsize", "getInputVec2 = 9,9"},
        {"setInputVec2 4,13 outputsize", "setInputVec2 = OK"},
        {"getInputVec2 $outputsize", "getInputVec2 = 4,13"},
        // Presets: the last one created is selected and exported; removing it leaves none selected.
        {"CreatePreset Mine", "CreatePreset = OK"},
        {"CreatePreset Mine", "CreatePreset = OK"},
        {"setInputFloat 0.5 bevel", "setInputFloat = OK"},
        {"ApplyValuesToSelectedPreset", "ApplyValuesToSelectedPreset = OK"},
        {"ExprtPreset " + preset, "ExprtPreset = OK"},
        {"ImportPreset " + preset, "ImportPreset = OK"},
        {"RemoveOnePreset Mine(1)", "RemoveOnePreset = OK"},
        {"getInputFloat bevel", "getInputFloat = 0.5"},
        {"ExprtPreset " + files.File("none.vrlprs"),
         "ExprtPreset: runtime error: Function: ExprtPreset - Could not export a preset to \"" +
             files.File("none.vrlprs") + "\": no preset is selected"},
        {"ImportPreset " + files.Path(),
         "ImportPreset: runtime error: Function: ImportPreset - Could not import presets from \"" +
             files.Path() + "\": \"" + files.Path() + "\" is not a file"},
        {"ImportPreset \"\"",
         "ImportPreset: runtime error: Function: ImportPreset - Could not import presets "
         "from \"\": no preset file was given"},
        {"ExprtPreset \"\"",
         "ExprtPreset: runtime error: Function: ExprtPreset - Could not export a preset to "
         "\"\": no preset file was given"},
        {"RemoveAllPresets", "RemoveAllPresets = OK"},
    };

    std::vector<std::string> arguments = {"--host-dir",     host.Path(), "--plugin",
                                          PLUGIN_2019_PATH, "-e",        "create Vorlane2 map"};
    for (const Call& call : calls)
        arguments.insert(arguments.end(), {"-e", "call " + kPrefix + call.command});
    const HostRun run = RunHost(VORLANE_HOST_PATH, arguments, VORLANE_BUILD_DIR);
    SCOPED_TRACE(run.out + run.err);

    // One printed line per call, in order, after the loading lines.
    std::vector<std::string> printed;
    for (const std::string& line : Lines(run.out))
        if (line.rfind(kPrefix, 0) == 0 || line.rfind("error: " + kPrefix, 0) == 0)
            printed.push_back(line.substr(line.find(kPrefix) + kPrefix.size()));
    ASSERT_EQ(printed.size(), calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(printed[i], calls[i].printed) << calls[i].command;

    // A package file that cannot be read is reported, naming it.
    EXPECT_EQ(LinesHolding(run.err, "the package file \"samples/none.vrlar\" does not exist").size(), 1u);
    EXPECT_EQ(LinesHolding(run.err, "\"samples\" is not a file").size(), 1u);

    // The exported preset holds the stored value under the unique name; the import found it under another.
    std::ifstream in(preset, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("label=\"Mine(1)\" >\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("identifier=\"bevel\" uid=\"214\" type=\"0\" value=\"0.5\""), std::string::npos)
        << text;
}

// Baking writes one image per output into a folder that exists, in one of the three formats; an output whose
// file cannot be written is the script's error, naming the output and the file.
TEST(TexMapInterface, BakingThatFailsIsAScriptError)
{
    TempFolder host, files;
    const std::string blocked = files.File("blocked");
    std::filesystem::create_directories(blocked + "/map_Normal.PNG"); // a folder where the image would go
    const std::string bake = "call map.IVorlaneTexMap.BakeOutputsOfSelectedGraph ";
    const HostRun run =
        RunHost(VORLANE_HOST_PATH,
                {"--host-dir", host.Path(), "--plugin", PLUGIN_2019_PATH, "-e", "create Vorlane2 map", "-e",
                 "call map.IVorlaneTexMap.setPackageAndGraphNames samples/brick_wall.vrlar \"\"", "-e",
                 "wait 60", "-e", bake + files.Path() + " .PNG", "-e", bake + files.Path() + " png", "-e",
                 bake + files.File("none") + " .PNG", "-e", bake + blocked + " .PNG"},
                VORLANE_BUILD_DIR);
    SCOPED_TRACE(run.out + run.err);
    const std::string prefix = "map.IVorlaneTexMap.BakeOutputsOfSelectedGraph";
    for (const std::string& line :
         {prefix + " = OK",
          prefix +
              ": runtime error: Function: BakeAllVorlaneOutputs - Invalid Image Extention type passed to "
              "BakeAllVorlaneOutputs - Options are .PNG | .JPG | .BMP",
          prefix + ": runtime error: Function: BakeAllVorlaneOutputs - Invalid Filepath passed to "
                   "BakeAllVorlaneOutputs",
          prefix +
              ": runtime error: Function: iBakeSelectedGraphOutputs - Could not bake 1 output: \"Normal\" "
              "(\"" +
              blocked + "\\map_Normal.PNG\" could not be written)"})
        EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << line;
    for (const char* output : {"Base Color", "Normal", "Roughness", "Height", "Ambient Occlusion"})
        EXPECT_TRUE(std::filesystem::is_regular_file(files.File(std::string("map_") + output + ".PNG")))
            << output;
    EXPECT_TRUE(std::filesystem::is_regular_file(blocked + "/map_Height.PNG"));
}

// A bake asked for right after an edit, by a script or with the panel's button, writes the images of the
// values the map then holds, as a bake after the renders settled does: the edit's render, queued (a second
// edit behind a first) or on its way (results not yet handed to the main thread), is made first. An edit of
// a map plugged into the map, directly or through another plugged map, is rendered first too, and the image
// inputs along the chain take its new pixels.
TEST(TexMapInterface, ABakeRightAfterAnEditWritesTheEditedValues)
{
    struct Case
    {
        const char* name;
        bool panel;
        std::vector<std::string> setup; // after map was created
        std::vector<std::string> edits;
        std::vector<std::string> changed; // the images the edits alter
    };
    const std::vector<std::string> bricks = {"map_Base Color.PNG", "map_Normal.PNG", "map_Roughness.PNG",
                                             "map_Height.PNG", "map_Ambient Occlusion.PNG"};
    const std::vector<std::string> brickWall = {"set map params.VorlaneFilePath samples/brick_wall.vrlar"};
    const Case cases[] = {
        {"ScriptAfterOneEdit",
         false,
         brickWall,
         {"call map.IVorlaneTexMap.setInputInt 3 randomseed"},
         bricks},
        {"PanelAfterTwoEdits",
         true,
         brickWall,
         {"call map.IVorlaneTexMap.setInputInt 3 randomseed",
          "call map.IVorlaneTexMap.setInputInt 4 randomseed"},
         bricks},
        {"ScriptAfterAnEditOfAMapTwoPlugsAway",
         false,
         {"create Vorlane2 b", "set b params.VorlaneFilePath samples/brick_wall.vrlar", "create Vorlane2 p",
          "set p params.VorlaneFilePath samples/metal_plates.vrlar", "set p 2.grime_mask b",
          "set map params.VorlaneFilePath samples/metal_plates.vrlar", "set map 2.grime_mask p"},
         {"set b 2.randomseed 5"},
         {"map_Base Color.PNG"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder host, files;
        const auto bake = [&](const std::string& folder) -> std::vector<std::string> {
            std::filesystem::create_directory(files.File(folder));
            if (!c.panel)
                return {"call map.IVorlaneTexMap.BakeOutputsOfSelectedGraph " + files.File(folder) + " .PNG"};
            return {"answer folder " + files.File(folder), "dialog-answer radioButton 1 ok",
                    "ui-set map bakeButton click"};
        };
        std::vector<std::string> commands = {"create Vorlane2 map"};
        const auto add = [&commands](const std::vector<std::string>& more) {
            commands.insert(commands.end(), more.begin(), more.end());
        };
        add(c.setup);
        if (c.panel)
            commands.push_back("panel map");
        commands.push_back("wait 60");
        add(bake("before"));
        add(c.edits);
        add(bake("edited"));
        commands.push_back("wait 60");
        add(bake("settled"));
        std::vector<std::string> arguments = {"--host-dir", host.Path(), "--plugin", PLUGIN_2019_PATH};
        for (const std::string& command : commands) {
            arguments.push_back("-e");
            arguments.push_back(command);
        }
        const HostRun run = RunHost(VORLANE_HOST_PATH, arguments, VORLANE_BUILD_DIR);
        SCOPED_TRACE(run.out + run.err);
        ASSERT_EQ(run.status, 0);
        std::size_t images = 0;
        for (const auto& entry : std::filesystem::directory_iterator(files.File("settled"))) {
            const std::string image = entry.path().filename().string();
            SCOPED_TRACE(image);
            const std::string edited = ReadFile(files.File("edited/" + image));
            ASSERT_FALSE(edited.empty());
            EXPECT_TRUE(edited == ReadFile(entry.path().string())) << "the edited bake is the settled one";
            ++images;
        }
        EXPECT_EQ(images, 5u) << "every output baked";
        for (const std::string& image : c.changed)
            EXPECT_FALSE(ReadFile(files.File("settled/" + image)) == ReadFile(files.File("before/" + image)))
                << image << " is altered by the edits";
    }
}

// Calls the host refuses before the map sees them: arguments of the wrong kind and names the interface
// does not publish (the input identifiers are answered, not published).
TEST(TexMapInterface, TheHostRefusesArgumentsOfTheWrongKindAndUnpublishedNames)
{
    TempFolder host;
    const HostRun run =
        RunHost(VORLANE_HOST_PATH,
                {"--host-dir", host.Path(), "--plugin", PLUGIN_2019_PATH, "-e", "create Vorlane2 map", "-e",
                 "call map.IVorlaneTexMap.setInputInt x randomseed", "-e",
                 "call map.IVorlaneTexMap.setInputVec3 [1,2,3] c", "-e",
                 "call map.IVorlaneTexMap.getInputIdentifiers"},
                VORLANE_BUILD_DIR);
    SCOPED_TRACE(run.out + run.err);
    for (const char* line :
         {"error: map.IVorlaneTexMap.setInputInt: argument 1 is not accepted: not a int: x",
          "error: map.IVorlaneTexMap.setInputVec3: argument 1 is not accepted: not a point3: "
          "[1,2,3]",
          "error: no function map.IVorlaneTexMap.getInputIdentifiers"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
}
} // namespace
