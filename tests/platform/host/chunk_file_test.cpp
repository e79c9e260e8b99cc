/*
 * Checks the host's chunk files. A ChunkFileWriter builds a tree of numbered chunks, each of which
 * holds either child chunks or data. SaveTo writes the tree only if it is complete and well
 * formed. A ChunkFileReader opened on the file walks it one level at a time: OpenChunk enters the
 * next chunk at the current level, or returns IO_END when none is left. Read takes data from a
 * data chunk, and CloseChunk steps back out. Cut or damaged files must give errors or an early
 * end, and a bad writer must leave any existing file untouched.
 */
#include "test_support.h"

#include <gtest/gtest.h>
#include <hostcore/ChunkFile.h>

#include <functional>

namespace {
using HostCore::ChunkFileReader;
using HostCore::ChunkFileWriter;

void WriteData(ChunkFileWriter& save, USHORT id, const std::string& data)
{
    // A chunk that holds only data. The whole string must be accepted in one Write.
    save.BeginChunk(id);
    ULONG written = 0;
    EXPECT_EQ(save.Write(data.data(), static_cast<ULONG>(data.size()), &written), IO_OK);
    EXPECT_EQ(written, data.size());
    save.EndChunk();
}

std::string ReadData(ChunkFileReader& load)
{
    // The buffer is sized from the chunk's own length, so a single Read consumes the chunk
    // exactly.
    std::string data(load.CurChunkLength(), '\0');
    ULONG read = 0;
    EXPECT_EQ(load.Read(data.data(), static_cast<ULONG>(data.size()), &read), IO_OK);
    return data;
}

// A small tree: 1 { 10 "alpha", 11 { 20 "" }, 12 "gamma" }, 2 "top".
void WriteTree(ChunkFileWriter& save)
{
    // Chunk 11 is opened by hand so that it holds a child chunk, not data.
    save.BeginChunk(1);
    WriteData(save, 10, "alpha");
    save.BeginChunk(11);
    WriteData(save, 20, "");
    save.EndChunk();
    WriteData(save, 12, "gamma");
    save.EndChunk();
    WriteData(save, 2, "top");
}

class ChunkFileTest : public testing::Test
{
protected:
    std::string Path() const { return mFolder.File("scene.bin"); }

    void Save()
    {
        ChunkFileWriter save;
        WriteTree(save);
        std::string error;
        // SaveTo reports failure through its return value and the error text.
        ASSERT_TRUE(save.SaveTo(Path(), error)) << error;
    }

    TempFolder mFolder;
};

TEST_F(ChunkFileTest, NestedChunksComeBackFromDisk)
{
    Save();
    ChunkFileReader load;
    std::string error;
    ASSERT_TRUE(load.Open(Path(), error)) << error;

    // Each OpenChunk descends one level. The IDs are checked against the order WriteTree used.
    ASSERT_EQ(load.OpenChunk(), IO_OK);
    EXPECT_EQ(load.CurChunkID(), 1);
    ASSERT_EQ(load.OpenChunk(), IO_OK);
    EXPECT_EQ(load.CurChunkID(), 10);
    EXPECT_EQ(ReadData(load), "alpha");
    EXPECT_EQ(load.CloseChunk(), IO_OK);
    ASSERT_EQ(load.OpenChunk(), IO_OK);
    EXPECT_EQ(load.CurChunkID(), 11);
    ASSERT_EQ(load.OpenChunk(), IO_OK);
    EXPECT_EQ(load.CurChunkID(), 20);
    EXPECT_EQ(load.CurChunkLength(), 0u);
    EXPECT_EQ(load.OpenChunk(), IO_END); // an empty chunk reads as an empty level too
    EXPECT_EQ(load.CloseChunk(), IO_OK);
    // IO_END here closes the level of chunk 11's children. The CloseChunk after it leaves chunk
    // 11.
    EXPECT_EQ(load.OpenChunk(), IO_END);
    EXPECT_EQ(load.CloseChunk(), IO_OK);
    ASSERT_EQ(load.OpenChunk(), IO_OK); // 12, skipped unread
    EXPECT_EQ(load.CloseChunk(), IO_OK);
    // Chunk 1 has no more children. Closing it returns the reader to the top level, where chunk 2
    // follows.
    EXPECT_EQ(load.OpenChunk(), IO_END);
    EXPECT_EQ(load.CloseChunk(), IO_OK);

    ASSERT_EQ(load.OpenChunk(), IO_OK);
    EXPECT_EQ(load.CurChunkID(), 2);
    EXPECT_EQ(ReadData(load), "top");
    EXPECT_EQ(load.CloseChunk(), IO_OK);
    EXPECT_EQ(load.OpenChunk(), IO_END);
    EXPECT_EQ(load.CloseChunk(), IO_ERROR); // nothing is open
}

TEST_F(ChunkFileTest, ReadingStopsAtTheEndOfItsChunk)
{
    Save();
    ChunkFileReader load;
    std::string error;
    ASSERT_TRUE(load.Open(Path(), error));
    ASSERT_EQ(load.OpenChunk(), IO_OK);
    // Reading from a chunk whose content is child chunks fails at once.
    EXPECT_EQ(load.Read(nullptr, 0, nullptr), IO_ERROR); // chunk 1 holds chunks, not data
    ASSERT_EQ(load.OpenChunk(), IO_OK);
    char buffer[16] = {};
    // read starts at 99 to show that a failing Read still reports the 5 bytes it copied. Asking
    // past the chunk's end is an error, but the bytes the chunk had still arrive.
    ULONG read = 99;
    EXPECT_EQ(load.Read(buffer, sizeof buffer, &read), IO_ERROR);
    EXPECT_EQ(read, 5u);
    EXPECT_STREQ(buffer, "alpha");
    EXPECT_EQ(load.OpenChunk(), IO_ERROR); // a chunk of data holds no chunks
}

// Every cut of a valid file, and every corruption of a length byte, is met by IO_ERROR or an early
// IO_END, never by a read outside the file.
TEST_F(ChunkFileTest, DamagedFilesAreReportedNotOverrun)
{
    Save();
    const std::string whole = ReadFile(Path());
    // Reads every chunk that holds data and descends into every other one.
    std::function<void(ChunkFileReader&)> walk = [&](ChunkFileReader& load) {
        // A Read that fails with nothing copied marks a chunk of children, or an empty one, so the
        // walk descends into it. Each chunk is closed by the loop step.
        for (; load.OpenChunk() == IO_OK; load.CloseChunk()) {
            char sink[64];
            ULONG read = 0;
            if (load.Read(sink, sizeof sink, &read) == IO_ERROR && read == 0)
                walk(load);
        }
    };
    // Every truncation from 8 bytes up to one byte short of the whole file. Open must still
    // succeed, and the walk must end without reading past the file.
    for (std::size_t size = 8; size < whole.size(); ++size) {
        WriteFile(Path(), whole.substr(0, size));
        ChunkFileReader load;
        std::string error;
        ASSERT_TRUE(load.Open(Path(), error));
        walk(load);
    }
    // Each byte from offset 8 on, set in turn to 0xFF, covers the corrupted length fields among
    // other bytes.
    for (std::size_t at = 8; at < whole.size(); ++at) {
        std::string damaged = whole;
        damaged[at] = '\xFF';
        WriteFile(Path(), damaged);
        ChunkFileReader load;
        std::string error;
        ASSERT_TRUE(load.Open(Path(), error));
        walk(load);
    }
    WriteFile(Path(), "[S]\nnot a scene\n");
    ChunkFileReader load;
    std::string error;
    // A file with the wrong header fails Open with a message, rather than being read as chunks.
    EXPECT_FALSE(load.Open(Path(), error));
    EXPECT_NE(error.find("not a scene file"), std::string::npos);
}

TEST_F(ChunkFileTest, LengthPastItsParentIsAnError)
{
    Save();
    std::string bytes = ReadFile(Path());
    bytes[8 + 6 + 2] = '\x70'; // the first inner chunk claims more than chunk 1 holds
    WriteFile(Path(), bytes);
    ChunkFileReader load;
    std::string error;
    ASSERT_TRUE(load.Open(Path(), error));
    ASSERT_EQ(load.OpenChunk(), IO_OK);
    // The inner chunk's length is checked against what remains of chunk 1 when that inner chunk is
    // opened. So the error comes at the second OpenChunk, not the first.
    EXPECT_EQ(load.OpenChunk(), IO_ERROR);
}

TEST_F(ChunkFileTest, MisusedWriterSavesNothing)
{
    Save();
    const std::string before = ReadFile(Path());
    struct Misuse
    {
        const char* name;
        void (*write)(ChunkFileWriter&);
    };
    // Each case breaks one rule of the writer: mixing data and chunks in one chunk, data at the
    // top level, a chunk left open, or an extra EndChunk.
    const Misuse cases[] = {
        {"data beside chunks",
         [](ChunkFileWriter& s) {
             s.BeginChunk(1);
             WriteData(s, 2, "x");
             s.Write("y", 1, nullptr);
             s.EndChunk();
         }},
        {"chunk inside data",
         [](ChunkFileWriter& s) {
             s.BeginChunk(1);
             s.Write("y", 1, nullptr);
             WriteData(s, 2, "x");
             s.EndChunk();
         }},
        {"data outside chunks", [](ChunkFileWriter& s) { s.Write("y", 1, nullptr); }},
        {"still open", [](ChunkFileWriter& s) { s.BeginChunk(1); }},
        {"ended twice",
         [](ChunkFileWriter& s) {
             WriteData(s, 1, "x");
             s.EndChunk();
         }},
    };
    for (const Misuse& misuse : cases) {
        ChunkFileWriter save;
        misuse.write(save);
        std::string error;
        EXPECT_FALSE(save.SaveTo(Path(), error)) << misuse.name;
        EXPECT_FALSE(error.empty()) << misuse.name;
        // A failed SaveTo leaves the file from the earlier Save byte for byte.
        EXPECT_EQ(ReadFile(Path()), before) << misuse.name;
    }
}
} // namespace
