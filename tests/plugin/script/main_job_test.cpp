// The main job's script (samples/bake-outputs.txt), run by the host application as scripts/main.sh runs it:
// the images it bakes exist, decode, have the outputs' size, and change when an input changes.
#include "host_process.h"

#include <gtest/gtest.h>

#include <QImage>

#include <sstream>

namespace {
struct Baked
{
    HostRun run;
    std::string folder;
};

// Runs the script from the build folder with its images going to folder and the seed given.
Baked Bake(const TempFolder& host, const std::string& folder, int seed)
{
    Baked baked{
        RunHost(VORLANE_HOST_PATH,
                {"--host-dir", host.Path(), "--plugin", PLUGIN_2019_PATH, "-D", "OUT=" + folder, "-D",
                 "SEED=" + std::to_string(seed), "-f", VORLANE_SOURCE_DIR "/samples/bake-outputs.txt"},
                VORLANE_BUILD_DIR),
        folder};
    return baked;
}

const char* const kOutputs[] = {"Base Color", "Normal", "Roughness", "Height", "Ambient Occlusion"};

std::string ImagePath(const Baked& baked, const std::string& output)
{
    return baked.folder + "/Brick Wall/map_" + output + ".PNG";
}

TEST(MainJob, TheScriptBakesEveryOutputAndTheImagesFollowTheInputs)
{
    TempFolder host, out;
    const Baked first = Bake(host, out.File("seven"), 7);
    const Baked second = Bake(host, out.File("eight"), 8);
    for (const Baked* baked : {&first, &second}) {
        SCOPED_TRACE(baked->run.out + baked->run.err);
        EXPECT_EQ(baked->run.status, 0);
        // The listing of what it wrote: the preset and one image per output, with sizes.
        EXPECT_NE(baked->run.out.find("file Brick Wall.vrlprs "), std::string::npos);
        EXPECT_NE(baked->run.out.find("6 files in "), std::string::npos);
        for (const char* output : kOutputs) {
            EXPECT_NE(baked->run.out.find(std::string("file Brick Wall/map_") + output + ".PNG "),
                      std::string::npos)
                << output;
            const QImage image(QString::fromStdString(ImagePath(*baked, output)), "PNG");
            ASSERT_FALSE(image.isNull()) << output;
            EXPECT_EQ(image.size(), QSize(512, 512)) << output;
        }
    }
    // The seed alters every output of the graph.
    for (const char* output : kOutputs) {
        const QImage seven(QString::fromStdString(ImagePath(first, output)), "PNG");
        const QImage eight(QString::fromStdString(ImagePath(second, output)), "PNG");
        EXPECT_NE(seven, eight) << output;
    }
}
} // namespace
