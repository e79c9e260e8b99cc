// The sample script of the outputs (samples/outputs.txt), run by the host application as a user runs it
// from the build folder.
#include "host_process.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
// Returns the text after "digest=" up to the end of the line, or an empty string when the line has
// none: "a digest=123" gives "123".
std::string Digest(const std::string& line)
{
    const std::size_t at = line.find("digest=");
    return at == std::string::npos ? std::string() : line.substr(at + 7);
}

TEST(OutputsScript, TheSampleScriptShowsRendersAndEditsOfTheOutputs)
{
    // The host directory lies in the build folder, where the script's files are written and read
    // back below.
    const std::string hostDir = std::string(VORLANE_BUILD_DIR) + "/host";
    const HostRun run = RunHost(VORLANE_HOST_PATH,
                                {"--host-dir", hostDir, "--plugin", PLUGIN_2019_PATH, "-f",
                                 VORLANE_SOURCE_DIR "/samples/outputs.txt"},
                                VORLANE_BUILD_DIR);
    // Puts the host's whole output on any failure below.
    SCOPED_TRACE(run.out + run.err);
    EXPECT_EQ(run.status, 0);

    EXPECT_EQ(LinesHolding(run.out, "map \"map\" channels=4").size(), 1u) << "wood planks";
    EXPECT_EQ(LinesHolding(run.out, "map \"map\" channels=5").size(), 3u)
        << "metal plates, brick wall, and after the edit";
    // Nineteen bitmaps: four outputs for the wood planks, five each for the metal plates and the
    // brick wall, and five after the edit.
    EXPECT_EQ(LinesHolding(run.out, "type=texturemap map=\"VorlaneOutput\" bitmap=512x512").size(),
              4u + 5u + 5u + 5u);
    for (const char* file :
         {"wood.png", "wood-normal.png", "metal.jpg", "metal-height.bmp", "brick.png", "brick-base-color.png",
          "brick-normal.png", "brick-roughness.jpg", "brick-height.bmp", "brick-ambient-occlusion.png"}) {
        EXPECT_EQ(LinesHolding(run.out, std::string(" to host/") + file + " digest=").size(), 1u) << file;
        EXPECT_FALSE(ReadFile(hostDir + "/" + file).empty()) << file;
    }
    // Each file starts with its format's well-known signature: "PNG" at bytes 1–3, "BM" for BMP
    // and FF D8 for JPEG.
    EXPECT_EQ(ReadFile(hostDir + "/brick.png").substr(1, 3), "PNG");
    EXPECT_EQ(ReadFile(hostDir + "/brick-height.bmp").substr(0, 2), "BM");
    EXPECT_EQ(ReadFile(hostDir + "/metal.jpg").substr(0, 2), "\xFF\xD8");

    // The edit of "$normalformat" changed the Normal channel only.
    const std::vector<std::string> channels = LinesHolding(run.out, "  channel ");
    ASSERT_EQ(channels.size(), 4u + 5u + 5u + 5u);
    for (int i = 0; i < 5; ++i) {
        const std::string& before = channels[9 + i];
        const std::string& after = channels[14 + i];
        if (before.find("\"Normal\"") != std::string::npos)
            EXPECT_NE(Digest(before), Digest(after)) << before;
        else
            EXPECT_EQ(Digest(before), Digest(after)) << before;
    }

    // The material's slot holds a selector on the map; the map deleted while it rendered left nothing.
    EXPECT_EQ(LinesHolding(run.out, "deleted map").size(), 1u);
    // No object named "map" is left after the deletion.
    EXPECT_EQ(LinesHolding(run.out, "object \"map\"").size(), 0u);
    EXPECT_EQ(LinesHolding(run.err, "assertion").size(), 0u);
}
} // namespace
