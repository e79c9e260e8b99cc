// The records that cross the engine and linker boundaries have fixed layouts.
#include <cstddef>
#include <gtest/gtest.h>
#include <vorlane_engine.h>
#include <vorlane_linker.h>

// Sizes and offsets are checked at compile time, so a layout change to any of these records stops
// the build rather than a test run.
static_assert(sizeof(VorlaneVersion) == 64);
static_assert(offsetof(VorlaneVersion, platformId) == 52);
static_assert(offsetof(VorlaneVersion, version) == 56);
static_assert(sizeof(VorlaneTexture) == 40);
static_assert(offsetof(VorlaneTexture, width) == 8);
static_assert(offsetof(VorlaneTexture, format) == 12);
static_assert(offsetof(VorlaneTexture, platform) == 32);
static_assert(sizeof(VorlaneInputImage) == 56);
static_assert(offsetof(VorlaneInputImage, width) == 16);
static_assert(offsetof(VorlaneInputImage, format2) == 24);
static_assert(sizeof(VorlaneLinkerOutputCreate) == 96);
static_assert(offsetof(VorlaneLinkerOutputCreate, uid) == 24);
static_assert(offsetof(VorlaneLinkerOutputCreate, components) == 28);
static_assert(offsetof(VorlaneLinkerOutputCreate, levels) == 92);

// Checks at run time that format and mipmaps sit at the same offsets in the image and texture
// records.
TEST(EngineAbi, InputImagePrefixIsATexturePrefix)
{
    EXPECT_EQ(offsetof(VorlaneInputImage, format), offsetof(VorlaneTexture, format));
    EXPECT_EQ(offsetof(VorlaneInputImage, mipmaps), offsetof(VorlaneTexture, mipmaps));
}
