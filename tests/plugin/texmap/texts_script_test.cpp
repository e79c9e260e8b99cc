// Texts beyond ASCII as the host application hands them over and prints them: a text input reads the same
// from the block, the panel and a scene, and a package's labels show as the package writes them.
#include "host_process.h"

#include <gtest/gtest.h>

namespace {
const std::string kTexts[] = {"AX-1042", "M\xC3\xBCller", "\xE9\x87\x91\xE5\xB1\x9E",
                              "Bolt \xF0\x9F\x94\xA9"};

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
    EXPECT_EQ(LinesHolding(run.out, "1005 ComboBox"),
              (std::vector<std::string>{"  1005 ComboBox \"" + bolt + "\" " + graphs + " selected=#1",
                                        "  1005 ComboBox \"" + metal + "\" " + graphs + " selected=#0"}));
    EXPECT_EQ(
        LinesHolding(run.out, "1007 ComboBox"),
        (std::vector<std::string>{"  1007 ComboBox \"\xE8\x89\xB2\" items=[\"\xE8\x89\xB2\"] selected=#0",
                                  "  1007 ComboBox \"Rugosit\xC3\xA9\" items=[\"Couleur de base\", "
                                  "\"Rugosit\xC3\xA9\"] selected=#1"}));
}
} // namespace
