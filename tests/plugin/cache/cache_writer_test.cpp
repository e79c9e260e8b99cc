// The cache writer's thread: the order of the writes, the newest pixels of a file winning, and every wait
// returning only once the writes it depends on are done. A write is held where a test needs writes to stay
// queued; nothing here depends on timing.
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
    writer.WaitForAll();
    EXPECT_EQ(writes.Log(), (std::vector<std::string>{"a:1", "a:3", "b:2", "c:1"}));
}

// A reader that waits on a held write returns only after that write: each kind of wait, and the writer's
// end (the host's exit), on a thread of its own while the write is held until it waits.
TEST(CacheWriter, EveryWaitReturnsOnlyOnceTheWritesItDependsOnAreDone)
{
    struct Case
    {
        const char* name;
        std::function<void(Vorlane::CacheWriter&)> wait;
        std::vector<std::string> written; // what the log begins with when the wait returns
    };
    const std::string seven = "C:\\cache\\map\\7.vorlanecache:7", eight = "C:\\cache\\map\\8.vorlanecache:8";
    const Case cases[] = {
        {"the file", [](Vorlane::CacheWriter& w) { w.WaitFor(L"C:\\cache\\map\\7.vorlanecache"); }, {seven}},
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
        writer.Queue(L"C:\\cache\\map\\7.vorlanecache", OneByte(7).texture, 1);
        writer.Queue(L"C:\\cache\\map\\8.vorlanecache", OneByte(8).texture, 1);
        c.wait(writer);
        const std::vector<std::string> log = writes.Log();
        ASSERT_GE(log.size(), c.written.size());
        EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + std::ptrdiff_t(c.written.size())),
                  c.written);
        writes.Hold(false);
    }
    // Nothing queued for a path or folder: no wait at all.
    HeldWrites writes;
    Vorlane::CacheWriter writer(writes.Function());
    writes.Hold(true);
    writer.Queue(L"C:\\cache\\other\\1.vorlanecache", OneByte(1).texture, 1);
    ASSERT_TRUE(writes.WaitStarted(1));
    writer.WaitFor(L"C:\\cache\\map\\7.vorlanecache");
    writer.WaitForFolder(L"C:\\cache\\map\\");
    writes.Hold(false);
}

TEST(CacheWriter, TheWritersEndWaitsForEveryQueuedWrite)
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
    EXPECT_EQ(writes.Log(), (std::vector<std::string>{"a:1", "b:2", "a:3"})) << "in the order files came";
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
