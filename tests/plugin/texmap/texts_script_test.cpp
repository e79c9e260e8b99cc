// Texts beyond ASCII as the host application hands them over and prints them: a text input reads the same
// from the block, the panel and a scene, and a package's labels show as the package writes them.
#include "host_process.h"

#include <gtest/gtest.h>

namespace {
// One ASCII text and three texts holding bytes beyond ASCII, reused in the order of this array by
// both the commands and the expected lines.
const std::string kTexts[] = {"AX-1042", "M\xC3\xBCller", "\xE9\x87\x91\xE5\xB1\x9E",
                              "Bolt \xF0\x9F\x94\xA9"};

// Each command is passed after its own "-e", in order; no environment or working folder is given.
HostRun RunCommands(const std::string& hostDir, const std::vector<std::string>& commands)
{
    std::vector<std::string> arguments = {"--host-dir", hostDir, "--plugin", PLUGIN_2019_PATH};
    for (const std::string& command : commands) {
        arguments.push_back("-e");
        arguments.push_back(command);
    }
    return RunHost(VORLANE_HOST_PATH, arguments);
}

TEST(TextsScript, ATextReadsTheSameFromTheBlockThePanelAndAScene)
{
    TempFolder host;
    const std::string scene = host.File("s.scene");
    // Each text is set and then read. Each set and each get prints a value line, which is why the
    // expected block has two lines per text.
    std::vector<std::string> commands = {
        "create Vorlane2 p", "set p params.VorlaneFilePath " VORLANE_SAMPLES_DIR "/metal_plates.vrlar"};
    for (const std::string& text : kTexts)
        commands.insert(commands.end(), {"set p 2.serial \"" + text + "\"", "get p 2.serial"});
    commands.push_back("panel p");
    // Typed in the panel, then set through the block while the panel shows it.
    for (std::size_t i = 0; i < std::size(kTexts); ++i)
        commands.insert(commands.end(), {"ui-set p lineEdit \"" + kTexts[i] + "\"", "get p 2.serial",
                                         "set p 2.serial \"" + kTexts[(i + 1) % std::size(kTexts)] + "\"",
                                         "ui-get p lineEdit"});
    // The last text is set again before save and load, then read from the block and from the
    // reopened panel, so the scene must carry it.
    commands.insert(commands.end(), {"set p 2.serial \"" + kTexts[3] + "\"", "save " + scene, "load " + scene,
                                     "get p 2.serial", "panel p", "ui-get p lineEdit"});
    const HostRun run = RunCommands(host.Path(), commands);
    SCOPED_TRACE(run.out + run.err);
    EXPECT_EQ(run.status, 0);

    std::vector<std::string> block, box;
    for (const std::string& text : kTexts)
        block.insert(block.end(), 2, "p 2.serial = \"" + text + "\"");
    for (std::size_t i = 0; i < std::size(kTexts); ++i) {
        const std::string next = kTexts[(i + 1) % std::size(kTexts)];
        block.insert(block.end(), {"p 2.serial = \"" + kTexts[i] + "\"", "p 2.serial = \"" + next + "\""});
        // ui-set echoes the typed text, and ui-get reads the text that the block set while the
        // panel was open.
        box.insert(box.end(), {"p lineEdit = " + kTexts[i], "p lineEdit = " + next});
    }
    block.insert(block.end(), 2, "p 2.serial = \"" + kTexts[3] + "\"");
    box.push_back("p lineEdit = " + kTexts[3]);
    EXPECT_EQ(LinesHolding(run.out, "p 2.serial = "), block);
    EXPECT_EQ(LinesHolding(run.out, "p lineEdit = "), box);
}

TEST(TextsScript, LabelsShowAsThePackageWritesThemAndSurviveAScene)
{
    TempFolder host;
    const std::string scene = host.File("s.scene");
    const std::string package = VORLANE_TEST_PACKAGES_DIR "/texts_beyond_ascii.vrlar";
    const std::string metal = "M\xC3\xA9tal bross\xC3\xA9",
                      bolt = "\xE9\x87\x91\xE5\xB1\x9E \xF0\x9F\x94\xA9";
    const HostRun run = RunCommands(
        host.Path(),
        {"create Vorlane2 t", "set t params.VorlaneFilePath " + package, "panel t",
         "call t.IVorlaneTexMap.getInputFloat gr\xC3\xB6\xC3\x9F"
         "e",
         "call t.IVorlaneTexMap.setPackageAndGraphNames " + package + " \"" + bolt + "\"",
         "call t.IVorlaneTexMap.getCurrentGraphName", "controls t", "choose t 1005 \"" + metal + "\"",
         "choose t 1007 Rugosit\xC3\xA9", "save " + scene, "load " + scene, "panel t", "controls t"});
    SCOPED_TRACE(run.out + run.err);
    EXPECT_EQ(run.status, 0);
    // Two listings, one before and one after the scene round trip, so each expected line appears
    // twice.
    EXPECT_EQ(LinesHolding(run.out, "  page 2 "),
              std::vector<std::string>(2, "  page 2 \"" + metal + ": Brossage\""));
    EXPECT_EQ(LinesHolding(run.out, "  page 3 "),
              std::vector<std::string>(2, "  page 3 \"" + metal +
                                              ": Finition \xE4\xBB\x95\xE4\xB8\x8A\xE3\x81\x92\""));
    EXPECT_EQ(LinesHolding(run.out, "getInputFloat = "),
              std::vector<std::string>{"t.IVorlaneTexMap.getInputFloat = 0.5"});
    EXPECT_EQ(LinesHolding(run.out, "getCurrentGraphName = "),
              std::vector<std::string>{"t.IVorlaneTexMap.getCurrentGraphName = \"" + bolt + "\""});
    const std::string graphs = "items=[\"" + metal + "\", \"" + bolt + "\"]";
    // The first listing shows the graph chosen by script at index 1, and the second shows the
    // graph chosen in the panel at index 0, after the reload.
    EXPECT_EQ(LinesHolding(run.out, "1005 ComboBox"),
              (std::vector<std::string>{"  1005 ComboBox \"" + bolt + "\" " + graphs + " selected=#1",
                                        "  1005 ComboBox \"" + metal + "\" " + graphs + " selected=#0"}));
    // The 1007 list belongs to the selected graph: it has one item before the switch and two
    // after, with the chosen item at index 1.
    EXPECT_EQ(
        LinesHolding(run.out, "1007 ComboBox"),
        (std::vector<std::string>{"  1007 ComboBox \"\xE8\x89\xB2\" items=[\"\xE8\x89\xB2\"] selected=#0",
                                  "  1007 ComboBox \"Rugosit\xC3\xA9\" items=[\"Couleur de base\", "
                                  "\"Rugosit\xC3\xA9\"] selected=#1"}));
}
// A package whose description declares ISO-8859-1: its names show as the package means them, the block and
// the script reach an input by the name shown, and presets and scenes store the identifier's own bytes.
TEST(TextsScript, APackageInLatin1IsReachedByTheNamesItShows)
{
    TempFolder host;
    const std::string scene = host.File("s.scene"), preset = host.File("p.vrlprs");
    const std::string package = VORLANE_TEST_PACKAGES_DIR "/texts_latin1.vrlar";
    // Split for the same reason: 'a' is a hex digit and would otherwise extend the escape.
    const std::string wear = "w\xC3\xA9"
                             "ar",
                      graph = "T\xC3\xB4le peinte";
    const HostRun run =
        RunCommands(host.Path(), {"create Vorlane2 t", "set t params.VorlaneFilePath " + package, "params t",
                                  "set t 2." + wear + " 0.9", "call t.IVorlaneTexMap.getInputFloat " + wear,
                                  "call t.IVorlaneTexMap.setInputFloat 0.8 " + wear, "get t 2." + wear,
                                  "call t.IVorlaneTexMap.getCurrentGraphName", "panel t", "controls t",
                                  "panel-widgets t", "call t.IVorlaneTexMap.CreatePreset Mine",
                                  "call t.IVorlaneTexMap.ExprtPreset \"" + preset + "\"", "save " + scene,
                                  "load " + scene, "get t 2." + wear});
    SCOPED_TRACE(run.out + run.err);
    EXPECT_EQ(run.status, 0);
    // The listing shows the name as UTF-8 text, though the package stores it in ISO-8859-1.
    EXPECT_EQ(LinesHolding(run.out, "  0 w"),
              std::vector<std::string>{"  0 " + wear + " float default=0.4 range=0 .. 1 value=0.4"});
    // The three lines are the echo of the set, then the get after setInputFloat, then the get
    // after the scene load; the script read of 0.9 happens between the first two.
    EXPECT_EQ(LinesHolding(run.out, "2." + wear + " = "),
              (std::vector<std::string>{"t 2." + wear + " = 0.9", "t 2." + wear + " = 0.8",
                                        "t 2." + wear + " = 0.8"}));
    EXPECT_EQ(LinesHolding(run.out, "getInputFloat = "),
              std::vector<std::string>{"t.IVorlaneTexMap.getInputFloat = 0.9"});
    EXPECT_EQ(LinesHolding(run.out, "getCurrentGraphName = "),
              std::vector<std::string>{"t.IVorlaneTexMap.getCurrentGraphName = \"" + graph + "\""});
    EXPECT_EQ(LinesHolding(run.out, "  page 2 "),
              std::vector<std::string>{"  page 2 \"" + graph + ": Peinture \xC3\xA0 l'huile\""});
    EXPECT_EQ(LinesHolding(run.out, "1007 ComboBox"),
              std::vector<std::string>{"  1007 ComboBox \"Couleur de base\" items=[\"Couleur de base\", "
                                       "\"Rugosit\xC3\xA9\"] selected=#0"});
    EXPECT_EQ(LinesHolding(run.out, "comboBox QComboBox"),
              std::vector<std::string>{"  comboBox QComboBox Carr\xC3\xA9"});
    EXPECT_EQ(LinesHolding(run.out, "lineEdit QTextEdit"),
              std::vector<std::string>{"  lineEdit QTextEdit M\xC3\xBCller"});
    // The stored identifier keeps the package's own single byte, not the two-byte form the
    // commands carry. The literal is split again so the escape stops before 'a'.
    const std::string stored = "<presetinput identifier=\"w\xE9"
                               "ar\" uid=\"201\" type=\"0\" value=\"0.8\" />";
    // Both the exported preset and the saved scene must hold that same element.
    EXPECT_NE(ReadFile(preset).find(stored), std::string::npos) << ReadFile(preset);
    EXPECT_NE(ReadFile(scene).find(stored), std::string::npos);
}
} // namespace
