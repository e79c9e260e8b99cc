// The main job's scripts, run by the host application as scripts/main.sh runs them: the images
// samples/bake-outputs.txt bakes exist, decode, have the outputs' size, and change when an input changes;
// the scene it saves, opened by a new host (samples/bake-scene.txt), bakes the same images whatever the
// cache folder holds.
#include "host_process.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <iterator>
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
        EXPECT_NE(baked->run.out.find("file Brick Wall.scene "), std::string::npos);
        EXPECT_NE(baked->run.out.find("7 files in "), std::string::npos);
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

// The saved scene opened by a new host with the same host folder bakes the images of the first bake: with the
// cache the first host left, with a cache that no longer matches the scene (as when the map changed after the
// save), and with the cache folder gone.
TEST(MainJob, TheSavedSceneBakesTheSameImagesInANewHostWhateverTheCacheHolds)
{
    TempFolder host, out;
    const Baked first = Bake(host, out.Path(), 7);
    ASSERT_EQ(first.run.status, 0) << first.run.out << first.run.err;
    const std::filesystem::path cache = host.Path() + "/cache/VorlaneCache";
    auto reopen = [&](const std::string& into) {
        const HostRun run = RunHost(VORLANE_HOST_PATH,
                                    {"--host-dir", host.Path(), "--plugin", PLUGIN_2019_PATH, "-D",
                                     "OUT=" + out.Path(), "-D", "GRAPH=Brick Wall", "-D", "INTO=" + into,
                                     "-f", VORLANE_SOURCE_DIR "/samples/bake-scene.txt"},
                                    VORLANE_BUILD_DIR);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("5 files in "), std::string::npos) << run.out;
    };
    // Each output's image in the folder equals the first bake's, byte for byte.
    auto expectSameAsFirst = [&](const std::string& into) {
        for (const char* output : kOutputs) {
            const std::string image = out.Path() + "/" + into + "/Brick Wall/map_" + output + ".PNG";
            EXPECT_FALSE(QImage(QString::fromStdString(image), "PNG").isNull()) << into << ' ' << output;
            EXPECT_EQ(ReadFile(image), ReadFile(ImagePath(first, output))) << into << ' ' << output;
        }
    };

    reopen("with-cache");
    expectSameAsFirst("with-cache");

    // The pixels of every cache file (after its 14-byte header) inverted.
    int altered = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(cache)) {
        if (file.path().extension() != ".vorlanecache")
            continue;
        std::string bytes = ReadFile(file.path().string());
        for (std::size_t i = 14; i < bytes.size(); ++i)
            bytes[i] = char(~bytes[i]);
        std::ofstream(file.path(), std::ios::binary | std::ios::trunc) << bytes;
        ++altered;
    }
    EXPECT_EQ(altered, 5);
    reopen("altered-cache");
    expectSameAsFirst("altered-cache");

    std::filesystem::remove_all(cache);
    reopen("without-cache");
    expectSameAsFirst("without-cache");
}
} // namespace
