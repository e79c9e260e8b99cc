// The cache writer: the order of its thread's writes, the newest pixels of a file winning, a reader writing
// the queued files it needs itself, one write of a file at a time, and every wait returning only once the
// writes it depends on are done. A write is held where a test needs writes to stay queued; nothing here
// depends on timing.
#include "cache/CacheFile.h"
#include "cache/CacheWriter.h"

#include "held_writes.h"
#include "test_support.h"

#include <win32/Paths.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {
// One byte of pixels: an 8-bit grey texture of 1 x 1 that names the write.
struct OneByte
{
    explicit OneByte(unsigned char value) : pixel(value)
    {
        texture.buffer = &pixel;
        texture.width = texture.height = 1;
        texture.format = 0x0C;
    }
    unsigned char pixel;
    VorlaneTexture texture{};
};

const std::wstring kSeven = L"C:\\cache\\map\\7.vorlanecache", kEight = L"C:\\cache\\map\\8.vorlanecache";
const std::wstring kOther1 = L"C:\\cache\\other\\1.vorlanecache",
                   kOther2 = L"C:\\cache\\other\\2.vorlanecache";

// The log entry of a write of value to path.
std::string Logged(const std::wstring& path, int value)
{
    return std::string(path.begin(), path.end()) + ":" + std::to_string(value);
}

// The log with the writes of each path together, each path's in the order they were made: what was written,
// where threads writing at once leave the order of different paths open.
std::vector<std::string> ByPath(std::vector<std::string> log)
{
    std::stable_sort(log.begin(), log.end(), [](const std::string& a, const std::string& b) {
        return a.substr(0, a.rfind(':')) < b.substr(0, b.rfind(':'));
    });
    return log;
}

TEST(CacheWriter, WritesInTheOrderFilesCameAndAFileWaitingGetsTheNewestPixelsInstead)
{
    HeldWrites writes;
    Vorlane::CacheWriter writer(writes.Function());
    writes.Hold(true);
    writer.Queue(L"a", OneByte(1).texture, 1);
    ASSERT_TRUE(writes.WaitStarted(1)); // a:1 is being written
    for (auto [path, value] : {std::pair{L"a", 2}, {L"b", 1}, {L"a", 3}, {L"c", 1}, {L"b", 2}})
        writer.Queue(path, OneByte(static_cast<unsigned char>(value)).texture, 1);
    writes.Hold(false);
    ASSERT_TRUE(writes.WaitWritten(4)); // by the writer thread alone: a wait would write beside it
    EXPECT_EQ(writes.Log(), (std::vector<std::string>{"a:1", "a:3", "b:2", "c:1"}));
}

// A reader that waits on a held write returns only after that write: each kind of wait, while the writer
// thread's write of 7 is held until the wait begins. The folder and every file also need 8, which the
// reader writes itself beside the held write.
TEST(CacheWriter, EveryWaitReturnsOnlyOnceTheWritesItDependsOnAreDone)
{
    struct Case
    {
        const char* name;
        std::function<void(Vorlane::CacheWriter&)> wait;
        std::vector<std::string> written; // among what the log holds when the wait returns
    };
    const std::string seven = Logged(kSeven, 7), eight = Logged(kEight, 8);
    const Case cases[] = {
        {"the file", [](Vorlane::CacheWriter& w) { w.WaitFor(kSeven); }, {seven}},
        {"the map's folder",
         [](Vorlane::CacheWriter& w) { w.WaitForFolder(L"C:\\cache\\map\\"); },
         {seven, eight}},
        {"every file", [](Vorlane::CacheWriter& w) { w.WaitForAll(); }, {seven, eight}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldWrites writes;
        Vorlane::CacheWriter writer(writes.Function());
        writes.Hold(true, true, &writer);
        writer.Queue(kSeven, OneByte(7).texture, 1);
        ASSERT_TRUE(writes.WaitStarted(1));
        writer.Queue(kEight, OneByte(8).texture, 1);
        c.wait(writer);
        const std::vector<std::string> log = writes.Log();
        for (const std::string& write : c.written)
            EXPECT_NE(std::find(log.begin(), log.end(), write), log.end()) << write;
        writes.Hold(false);
    }
    // Nothing queued for a path or folder: the waits neither wait for the held write nor write the file
    // queued behind it (that write would be held too). A wait that did fails here once the hold ends.
    HeldWrites writes;
    Vorlane::CacheWriter writer(writes.Function());
    writes.Hold(true);
    writer.Queue(kOther1, OneByte(1).texture, 1);
    ASSERT_TRUE(writes.WaitStarted(1));
    writer.Queue(kOther2, OneByte(2).texture, 1);
    writer.WaitFor(kSeven);
    writer.WaitForFolder(L"C:\\cache\\map\\");
    EXPECT_EQ(writes.Log(), std::vector<std::string>())
        << "a wait waited for, or wrote, another folder's file";
    writes.Hold(false);
}

// The writer thread may be starved: a reader does not wait on it but writes the queued files it needs
// itself, beside the writer thread's write, and leaves the others queued.
TEST(CacheWriter, AReaderWritesTheQueuedFilesItNeedsWhileTheWriterThreadIsBusy)
{
    struct Case
    {
        const char* name;
        std::function<void(Vorlane::CacheWriter&)> wait;
        std::vector<std::string> written; // the log when the wait returns
    };
    const Case cases[] = {
        {"the file", [](Vorlane::CacheWriter& w) { w.WaitFor(kSeven); }, {Logged(kSeven, 7)}},
        {"the map's folder",
         [](Vorlane::CacheWriter& w) { w.WaitForFolder(L"C:\\cache\\map\\"); },
         {Logged(kSeven, 7), Logged(kEight, 8)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldWrites writes;
        Vorlane::CacheWriter writer(writes.Function());
        writes.HoldOnly(kOther1);
        writer.Queue(kOther1, OneByte(1).texture, 1);
        ASSERT_TRUE(writes.WaitStarted(1));
        for (auto [path, value] : {std::pair{&kSeven, 7}, {&kOther2, 2}, {&kEight, 8}})
            writer.Queue(*path, OneByte(static_cast<unsigned char>(value)).texture, 1);
        c.wait(writer);
        EXPECT_EQ(writes.Log(), c.written) << "the writer thread's write still held";
        writes.Hold(false);
    }
}

// One write of a file at a time (the file's ".tmp" beside it is shared), the newest pixels last: the writer
// thread passes over a file a reader writes and takes the next; the file's newer pixels follow the reader's.
TEST(CacheWriter, TheWriterThreadPassesOverAFileAReaderWrites)
{
    HeldWrites writes;
    Vorlane::CacheWriter writer(writes.Function());
    writes.Hold(true);
    writer.Queue(kOther1, OneByte(1).texture, 1);
    ASSERT_TRUE(writes.WaitStarted(1)); // held on the writer thread
    writer.Queue(kSeven, OneByte(1).texture, 1);
    std::thread reader([&] { writer.WaitFor(kSeven); });
    EXPECT_TRUE(writes.WaitStarted(2)); // 7:1 held on the reader; no ASSERT while it runs
    writer.Queue(kSeven, OneByte(2).texture, 1);
    writer.Queue(kEight, OneByte(8).texture, 1);
    writes.HoldOnly(kSeven); // the writer thread goes on
    EXPECT_TRUE(writes.WaitWritten(2));
    EXPECT_EQ(writes.Log(), (std::vector<std::string>{Logged(kOther1, 1), Logged(kEight, 8)}));
    writes.Hold(false);
    reader.join();
    EXPECT_EQ(ByPath(writes.Log()), (std::vector<std::string>{Logged(kSeven, 1), Logged(kSeven, 2),
                                                              Logged(kEight, 8), Logged(kOther1, 1)}));
}

// A waiting thread never waits on a write the writer thread began after its wait began: when the writer
// thread's write of a file a thread waits for ends, the file's newer pixels are left to the waiting thread,
// which may be the one the starved writer thread would keep waiting. Each kind of wait.
TEST(CacheWriter, AWaitingThreadWritesTheNewerPixelsOfAFileTheWriterThreadWasWriting)
{
    struct Case
    {
        const char* name;
        std::function<void(Vorlane::CacheWriter&)> wait;
    };
    const Case cases[] = {
        {"the file", [](Vorlane::CacheWriter& w) { w.WaitFor(kSeven); }},
        {"the map's folder", [](Vorlane::CacheWriter& w) { w.WaitForFolder(L"C:\\cache\\map\\"); }},
        {"every file", [](Vorlane::CacheWriter& w) { w.WaitForAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldWrites writes;
        std::thread::id newerWriter; // read once the wait returned, after the write
        Vorlane::CacheWriter writer(
            [&, write = writes.Function()](const std::wstring& path, const VorlaneTexture& texture) {
                if (*static_cast<const unsigned char*>(texture.buffer) == 2)
                    newerWriter = std::this_thread::get_id();
                return write(path, texture);
            });
        writes.Hold(true, true, &writer); // 7:1 on the writer thread, held until the wait begins
        writer.Queue(kSeven, OneByte(1).texture, 1);
        ASSERT_TRUE(writes.WaitStarted(1));
        writer.Queue(kSeven, OneByte(2).texture, 1);
        c.wait(writer);
        EXPECT_EQ(writes.Log(), (std::vector<std::string>{Logged(kSeven, 1), Logged(kSeven, 2)}));
        EXPECT_EQ(newerWriter, std::this_thread::get_id())
            << "the wait waited on the writer thread's newer write";
    }
}

// A write that throws (out of memory) fails as a write that returns false, on the writer thread as on a
// waiting one: nothing escapes, the waits on the file end, its newer pixels are written, and so does the
// writer's end at the host's exit.
TEST(CacheWriter, AWriteThatThrowsFailsAsOneThatReturnsFalse)
{
    struct Case
    {
        const char* name;
        bool onWriterThread;
        std::vector<std::string> written; // by path
    };
    const Case cases[] = {
        {"on the writer thread", true, {Logged(kSeven, 1), Logged(kSeven, 2)}},
        {"on a waiting thread", false, {Logged(kSeven, 1), Logged(kSeven, 2), Logged(kOther1, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldWrites writes;
        auto writer = std::make_unique<Vorlane::CacheWriter>(
            [write = writes.Function()](const std::wstring& path, const VorlaneTexture& texture) {
                const bool written = write(path, texture);
                if (path == kSeven && *static_cast<const unsigned char*>(texture.buffer) == 1)
                    throw std::bad_alloc();
                return written;
            });
        if (c.onWriterThread) {
            writes.Hold(true);
            writer->Queue(kSeven, OneByte(1).texture, 1);
            ASSERT_TRUE(writes.WaitStarted(1));
            writes.Hold(false);
        } else {
            writes.HoldOnly(kOther1); // the writer thread busy, the wait writes 7:1 itself
            writer->Queue(kOther1, OneByte(1).texture, 1);
            ASSERT_TRUE(writes.WaitStarted(1));
            writer->Queue(kSeven, OneByte(1).texture, 1);
        }
        EXPECT_NO_THROW(writer->WaitFor(kSeven));
        writer->Queue(kSeven, OneByte(2).texture, 1);
        writer->WaitFor(kSeven);
        EXPECT_EQ(writer->Waiters(), 0);
        writes.Hold(false);
        writer.reset();
        EXPECT_EQ(ByPath(writes.Log()), c.written);
    }
}

// Real files: newer pixels for a file queued while the writer thread writes it. The reader waits for that
// write rather than write beside it, and the file ends with the newer pixels.
TEST(CacheWriter, PixelsQueuedWhileTheirFileIsWrittenEndInIt)
{
    TempFolder folder;
    HeldWrites writes;
    Vorlane::CacheWriter writer(writes.Function(true));
    const std::wstring path =
        Win32::WindowsPathFromLinux(folder.Path()) + L"\\VorlaneCache\\map\\7.vorlanecache";
    writes.Hold(true, true, &writer);
    writer.Queue(path, OneByte(1).texture, 1);
    ASSERT_TRUE(writes.WaitStarted(1));
    writer.Queue(path, OneByte(2).texture, 1);
    writer.WaitFor(path);
    EXPECT_EQ(writes.Log(), (std::vector<std::string>{Logged(path, 1), Logged(path, 2)}));
    Vorlane::CacheFile::Record record;
    ASSERT_EQ(Vorlane::CacheFile::Read(path, record), Vorlane::CacheFile::ReadResult::Read);
    EXPECT_EQ(record.pixels, std::vector<unsigned char>{2});
}

// The host's exit: the writer's end writes what is queued beside the writer thread's held write, and
// waits for that write before writing the file's newer pixels.
TEST(CacheWriter, TheWritersEndWritesEveryQueuedFile)
{
    HeldWrites writes;
    auto writer = std::make_unique<Vorlane::CacheWriter>(writes.Function());
    writes.Hold(true);
    writer->Queue(L"a", OneByte(1).texture, 1);
    ASSERT_TRUE(writes.WaitStarted(1));
    writer->Queue(L"b", OneByte(2).texture, 1);
    writer->Queue(L"a", OneByte(3).texture, 1);
    std::thread release([&] { writes.Hold(false); });
    writer.reset();
    release.join();
    EXPECT_EQ(ByPath(writes.Log()), (std::vector<std::string>{"a:1", "a:3", "b:2"}));
}

// Real files: many results handed over for a few outputs at once, each file read after its wait holds the
// last pixels handed over for it, whole.
TEST(CacheWriter, EachFileHoldsTheLastPixelsHandedOverForIt)
{
    TempFolder folder;
    Vorlane::CacheWriter writer;
    const std::wstring mapFolder = Win32::WindowsPathFromLinux(folder.Path()) + L"\\VorlaneCache\\map\\";
    std::vector<unsigned char> pixels(64 * 64 * 4);
    VorlaneTexture texture{};
    texture.buffer = pixels.data();
    texture.width = texture.height = 64;
    texture.format = 0x00;
    for (int round = 0; round < 40; ++round)
        for (int output = 0; output < 3; ++output) {
            std::fill(pixels.begin(), pixels.end(), static_cast<unsigned char>(round * 3 + output));
            writer.Queue(mapFolder + std::to_wstring(output) + L".vorlanecache", texture, pixels.size());
        }
    std::fill(pixels.begin(), pixels.end(), 0); // the writer holds copies
    for (int output = 0; output < 3; ++output) {
        const std::wstring path = mapFolder + std::to_wstring(output) + L".vorlanecache";
        writer.WaitFor(path);
        Vorlane::CacheFile::Record record;
        ASSERT_EQ(Vorlane::CacheFile::Read(path, record), Vorlane::CacheFile::ReadResult::Read);
        EXPECT_EQ(record.pixels, std::vector<unsigned char>(pixels.size(), 39 * 3 + output));
    }
}
} // namespace
