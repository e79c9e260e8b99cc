// The sample script of the presets panel and the output-size rollup (samples/presets_and_bake.txt), run by
// the host application from the build folder as a user would run it.
#include "host_process.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace {
TEST(PresetsAndBakeScript, ThePanelsButtonsExportAPresetAndBakeEveryOutput)
{
    const std::filesystem::path samples = std::filesystem::path(VORLANE_BUILD_DIR) / "samples";
    // Both outputs are deleted before the run, so every file checked below was written by this run
    // and not left in the build folder by an earlier one.
    std::filesystem::remove_all(samples / "bake");
    std::filesystem::remove(samples / "grimy.vrlprs");
    TempFolder host;
    const HostRun run = RunHost(VORLANE_HOST_PATH,
                                {"--host-dir", host.Path(), "--plugin", PLUGIN_2019_PATH, "-f",
                                 VORLANE_SOURCE_DIR "/samples/presets_and_bake.txt"},
                                VORLANE_BUILD_DIR);
    SCOPED_TRACE(run.out + run.err);
    // The file checks below are meaningless if the host failed, so the test stops here.
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("map.IVorlaneTexMap.getInputFloat = 0.9"), std::string::npos)
        << "the double-clicked preset applied";
    // The exported preset must store grime at 0.9, the same value the host printed after the
    // preset was applied.
    EXPECT_NE(ReadFile((samples / "grimy.vrlprs").string())
                  .find(R"(identifier="grime" uid="220" type="0" value="0.9")"),
              std::string::npos);
    for (const char* output : {"Base Color", "Normal", "Roughness", "Height", "Ambient Occlusion"}) {
        const std::filesystem::path file = samples / "bake" / (std::string("map_") + output + ".PNG");
        QImage image;
        ASSERT_TRUE(image.load(QString::fromStdString(file.string()), "PNG")) << file;
        // Every baked output must come out at 512 by 512.
        EXPECT_EQ(image.size(), QSize(512, 512)) << output << ": the size the lock squared";
    }
    QImage shot;
    ASSERT_TRUE(shot.load(QString::fromStdString((samples / "brick_wall-presets.png").string()), "PNG"));
    EXPECT_GT(shot.height(), 1000);
}
} // namespace
