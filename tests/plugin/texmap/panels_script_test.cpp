// The sample script of the panels (samples/panels.txt), run by the host application from the build folder:
// the panel of each sample package, drawn offscreen, saved whole as a PNG file.
#include "host_process.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {
TEST(PanelsScript, TheHostSavesThePanelOfEverySamplePackage)
{
    TempFolder host;
    const HostRun run = RunHost(VORLANE_HOST_PATH,
                                {"--host-dir", host.Path(), "--plugin", PLUGIN_2019_PATH, "-f",
                                 VORLANE_SOURCE_DIR "/samples/panels.txt"},
                                VORLANE_BUILD_DIR);
    SCOPED_TRACE(run.out + run.err);
    EXPECT_EQ(run.status, 0);
    for (const char* package : {"brick_wall", "metal_plates", "wood_planks"}) {
        const std::string file = std::string(VORLANE_BUILD_DIR) + "/samples/" + package + "-panel.png";
        QImage shot;
        ASSERT_TRUE(shot.load(QString::fromStdString(file), "PNG")) << file;
        EXPECT_EQ(shot.width(), 420) << package;
        EXPECT_GT(shot.height(), 1000) << package << ": every page opened, the whole panel drawn";
    }
}
} // namespace
