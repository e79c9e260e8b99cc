// The cache file: records of every format round-trip, and no damaged file is taken for one.
#include "cache/CacheFile.h"

#include "test_support.h"

#include <vorlane/framework/pixelformat.h>

#include <win32/Paths.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
using Vorlane::CacheFile::ReadResult;

// Pairs a texture with the vector its buffer points into, so the texture's pointer stays valid as
// long as the Written value is not copied out from under it.
struct Written
{
    std::vector<unsigned char> pixels;
    VorlaneTexture texture{};
};

// Builds a texture whose pixel vector has exactly the size getPixelDataSize gives for the format,
// so block-compressed formats get their own sizes for 7 x 5.
Written MakeTexture(int width, int height, int format)
{
    Written w;
    w.pixels.resize(Quendra::getPixelDataSize(width, height, format));
    // Each byte depends on its position, so a shifted, truncated or reordered copy fails the
    // comparison: bytes 0, 1 and 37 hold 3, 10 and 6 (262 wraps to 6).
    for (std::size_t i = 0; i < w.pixels.size(); ++i)
        w.pixels[i] = static_cast<unsigned char>(i * 7 + 3);
    w.texture.buffer = w.pixels.data();
    w.texture.width = static_cast<std::uint16_t>(width);
    w.texture.height = static_cast<std::uint16_t>(height);
    w.texture.format = static_cast<std::uint8_t>(format);
    // A channel order unlike the 0xE4 that Header writes, checked to survive the round trip
    // unchanged.
    w.texture.channelOrder = 0xC6;
    return w;
}

class CacheFiles : public ::testing::Test
{
protected:
    std::wstring Path(const std::string& leaf) const
    {
        // The cache functions take Windows paths, while the temporary folder gives Linux ones.
        return Win32::WindowsPathFromLinux(mFolder.File(leaf));
    }

    // gtest makes a new fixture for each test, so each test gets its own TempFolder.
    TempFolder mFolder;
};

TEST_F(CacheFiles, RecordsOfEveryFormatRoundTrip)
{
    // The formats outputs show, one the copy does not read and two block-compressed ones.
    for (int format : {0x00, 0x0C, 0x10, 0x1C, 0x40, 0x4C, 0x50, 0x5C, 0x08, 0x01, 0x05}) {
        SCOPED_TRACE(format);
        const Written w = MakeTexture(7, 5, format);
        // The same file name serves every format, so each write replaces the record of the format
        // before.
        ASSERT_TRUE(Vorlane::CacheFile::Write(Path("7.vorlanecache"), w.texture));
        // The file is the 14-byte header followed by the pixels, with nothing else.
        EXPECT_EQ(ReadFile(mFolder.File("7.vorlanecache")).size(), 14 + w.pixels.size());
        Vorlane::CacheFile::Record record;
        ASSERT_EQ(Vorlane::CacheFile::Read(Path("7.vorlanecache"), record), ReadResult::Read);
        EXPECT_EQ(record.width, 7);
        EXPECT_EQ(record.height, 5);
        EXPECT_EQ(record.format, format);
        EXPECT_EQ(record.channelOrder, 0xC6);
        EXPECT_EQ(record.pixels, w.pixels);
    }
    // Write goes through a ".tmp" file beside the target, and none may be left after successful
    // writes.
    EXPECT_FALSE(std::filesystem::exists(mFolder.File("7.vorlanecache.tmp")));
}

TEST_F(CacheFiles, TheRecordIsLaidOutLittleEndian)
{
    // 256 x 256 of format 0 is 262144 bytes, four per pixel.
    const Written w = MakeTexture(256, 256, 0x00);
    ASSERT_TRUE(Vorlane::CacheFile::Write(Path("a"), w.texture));
    const std::string bytes = ReadFile(mFolder.File("a"));
    ASSERT_EQ(bytes.size(), 14u + 262144u);
    // Version 1 in four bytes, width and height 256 in two each, format 0, channel order 0xC6,
    // then the size 262144 in four bytes, each lowest byte first.
    EXPECT_EQ(bytes.substr(0, 14),
              std::string("\x01\x00\x00\x00\x00\x01\x00\x01\x00\xC6\x00\x00\x04\x00", 14));
    // Eight bytes per pixel, twice format 0's, so the size field uses more than its lowest three
    // bytes.
    EXPECT_EQ(Quendra::getPixelDataSize(256, 256, 0x50), 524288u) << "half-float RGBA";
}

// The header of a record of 2 x 2 RGBA8 pixels, with fields to spoil.
std::string Header(std::int32_t version, std::uint16_t width, std::uint16_t height, std::uint8_t format,
                   std::uint32_t size)
{
    // Offsets 0, 4, 6, 8, 9 and 10 hold version, width, height, format, channel order and size;
    // memcpy stores host byte order, which matches the file only on a little-endian host.
    std::string header(14, '\0');
    std::memcpy(&header[0], &version, 4);
    std::memcpy(&header[4], &width, 2);
    std::memcpy(&header[6], &height, 2);
    header[8] = static_cast<char>(format);
    header[9] = static_cast<char>(0xE4);
    std::memcpy(&header[10], &size, 4);
    return header;
}

TEST_F(CacheFiles, DamagedFilesAreRefusedBeforeAnythingIsAllocated)
{
    // Sixteen bytes are the right size for 2 x 2 of format 0, four bytes per pixel.
    const std::string pixels(16, '\x55');
    // Each case spoils one thing of an otherwise good record: length, version, a size field
    // against the others, an unsized format, or sizes too large to hold.
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"shorter than the header", Header(1, 2, 2, 0, 16).substr(0, 13)},
        {"header only", Header(1, 2, 2, 0, 16)},
        {"one byte short", Header(1, 2, 2, 0, 16) + pixels.substr(1)},
        {"one byte long", Header(1, 2, 2, 0, 16) + pixels + "x"},
        {"version 2", Header(2, 2, 2, 0, 16) + pixels},
        {"version 0", Header(0, 2, 2, 0, 16) + pixels},
        {"version -1", Header(-1, 2, 2, 0, 16) + pixels},
        {"size disagrees with the format", Header(1, 2, 2, 0, 17) + pixels + "x"},
        {"width disagrees with the size", Header(1, 3, 2, 0, 16) + pixels},
        {"zero width", Header(1, 0, 2, 0, 0)},
        {"a format without a size", Header(1, 2, 2, 0x7F, 16) + pixels},
        {"huge size named, little there", Header(1, 65535, 65535, 0x40, 0xFFFFFFFF) + pixels},
        {"huge sizes that pass 32 bits", Header(1, 65535, 65535, 0x40, 0) + pixels},
        {"garbage", std::string("\x89PNG\r\n\x1a\n not a cache file at all", 32)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same file.
        WriteFile(mFolder.File("bad"), c.bytes);
        Vorlane::CacheFile::Record record;
        EXPECT_EQ(Vorlane::CacheFile::Read(Path("bad"), record), ReadResult::Refused);
        // A fresh record each time shows a refusal leaves no pixels behind.
        EXPECT_TRUE(record.pixels.empty());
    }
    // The unspoiled record reads, so each refusal above came from its spoiled field.
    WriteFile(mFolder.File("good"), Header(1, 2, 2, 0, 16) + pixels);
    Vorlane::CacheFile::Record record;
    EXPECT_EQ(Vorlane::CacheFile::Read(Path("good"), record), ReadResult::Read) << "the same record, whole";

    EXPECT_EQ(Vorlane::CacheFile::Read(Path("missing"), record), ReadResult::Missing);
    std::filesystem::create_directory(mFolder.File("folder"));
    // A folder at the path is Unreadable, apart from both a missing file and a damaged one.
    EXPECT_EQ(Vorlane::CacheFile::Read(Path("folder"), record), ReadResult::Unreadable);
}

TEST_F(CacheFiles, AFailedWriteLeavesTheOldFile)
{
    const Written first = MakeTexture(2, 2, 0x0C);
    ASSERT_TRUE(Vorlane::CacheFile::Write(Path("c"), first.texture));
    const std::string before = ReadFile(mFolder.File("c"));
    // The existing file must stay byte for byte as it was.
    std::filesystem::create_directory(mFolder.File("c.tmp")); // the writer's own file cannot be made
    const Written second = MakeTexture(4, 4, 0x00);
    EXPECT_FALSE(Vorlane::CacheFile::Write(Path("c"), second.texture));
    EXPECT_EQ(ReadFile(mFolder.File("c")), before);

    // The parent folder does not exist, so nothing can be created there.
    EXPECT_FALSE(Vorlane::CacheFile::Write(Path("missing/c"), second.texture));
    VorlaneTexture unsized = second.texture;
    // A format with no pixel size cannot be written.
    unsized.format = 0x7F;
    EXPECT_FALSE(Vorlane::CacheFile::Write(Path("d"), unsized));
    VorlaneTexture tooLarge = second.texture;
    tooLarge.width = tooLarge.height = 65535;
    tooLarge.format = 0x40; // 64 GiB: n does not fit its 32 bits
    EXPECT_FALSE(Vorlane::CacheFile::Write(Path("d"), tooLarge));
    // Neither refused write may have left a file at d.
    EXPECT_FALSE(std::filesystem::exists(mFolder.File("d")));
}
} // namespace
