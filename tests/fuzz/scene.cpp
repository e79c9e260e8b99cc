// The host's chunked file and the plug-in's class data in a scene: the input is a
// file's bytes. The reader never passes a chunk's end and answers damage with
// IO_ERROR; a file it reads whole writes back through the writer to a file that reads
// the same, byte for byte where no chunk is an empty container (which the writer
// stores as an empty data chunk). Given the input's chunks as its class data in a
// scene, the map's class descriptor loads the counter from the last chunk 2510 of its
// level, fails (a warning of the scene loader) for one too short to hold it or for
// damage, and what it saves in a scene it loads again.
#include "fuzzcheck.h"
#include "scene_bytes.h"

#include "module/VorlaneInterface.h"
#include "module/VorlaneTexMapClassDesc.h"

#include <hostcore/ChunkFile.h>
#include <hostcore/ClassDirectory.h>
#include <hostcore/SceneFile.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

struct Chunk
{
    USHORT id = 0;
    bool holdsChunks = false;
    std::string data;
    std::vector<Chunk> children;
};

const std::string& folder()
{
    static const std::string made = [] {
        // In memory where it can: the run writes two files per input.
        std::string name = (access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/") +
                           std::string("vorlane-fuzz-scene-XXXXXX");
        if (!mkdtemp(name.data()))
            std::abort();
        return name;
    }();
    return made;
}

// The chunks of the level open in the reader; false when the reader reports damage.
bool readLevel(HostCore::ChunkFileReader& load, std::vector<Chunk>& level, bool& emptyContainer)
{
    for (;;) {
        const IOResult opened = load.OpenChunk();
        if (opened == IO_END)
            return true;
        if (opened != IO_OK)
            return false;
        Chunk chunk;
        chunk.id = load.CurChunkID();
        const ULONGLONG length = load.CurChunkLength();
        // A chunk that holds chunks answers reads with IO_ERROR; one that holds data
        // answers the next level with IO_ERROR unless it is empty.
        std::string data(std::size_t(length), '\0');
        ULONG read = 0;
        const IOResult result = load.Read(length ? &data[0] : nullptr, ULONG(length), &read);
        if (result == IO_OK) {
            FUZZ_CHECK(read == length);
            chunk.data = data;
            if (length == 0)
                FUZZ_CHECK(load.OpenChunk() == IO_END);
        } else {
            FUZZ_CHECK(read == 0);
            chunk.holdsChunks = true;
            emptyContainer = emptyContainer || length == 0;
            if (!readLevel(load, chunk.children, emptyContainer))
                return false;
        }
        FUZZ_CHECK(load.CloseChunk() == IO_OK);
        level.push_back(std::move(chunk));
    }
}

void writeLevel(HostCore::ChunkFileWriter& save, const std::vector<Chunk>& level)
{
    for (const Chunk& chunk : level) {
        save.BeginChunk(chunk.id);
        if (chunk.holdsChunks) {
            writeLevel(save, chunk.children);
        } else if (!chunk.data.empty()) {
            ULONG written = 0;
            FUZZ_CHECK(save.Write(chunk.data.data(), ULONG(chunk.data.size()), &written) == IO_OK);
        }
        save.EndChunk();
    }
}

bool sameLevel(const std::vector<Chunk>& a, const std::vector<Chunk>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].data != b[i].data || !sameLevel(a[i].children, b[i].children))
            return false;
    }
    return true;
}

bool readFile(const std::string& path, std::vector<Chunk>& chunks, bool& emptyContainer)
{
    HostCore::ChunkFileReader reader;
    std::string error;
    return reader.Open(path, error) && readLevel(reader, chunks, emptyContainer);
}

// What loading the class data must do, read from the bytes by the documented layout:
// the counter of the last whole chunk 2510 at the top level (unchanged without one),
// and whether loading fails.
struct ClassData
{
    bool found = false;
    std::int32_t counter = 0;
    bool fails = false;
};

ClassData expectedClassData(const std::uint8_t* data, std::size_t size)
{
    ClassData expected;
    auto le = [data](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | data[at + std::size_t(i)];
        return value;
    };
    for (std::size_t at = 8; at < size;) {
        if (size - at < 6 || (le(at + 2, 4) & 0x7FFFFFFFu) > size - at - 6) {
            expected.fails = true; // damage
            break;
        }
        const std::uint32_t word = le(at + 2, 4);
        const std::size_t length = word & 0x7FFFFFFFu;
        if (le(at, 2) == VorlaneTexMapClassDesc::kUniqueIdChunk) {
            if ((word & 0x80000000u) || length < 4) {
                expected.fails = true;
            } else {
                expected.found = true;
                expected.counter = std::int32_t(le(at + 6, 4));
            }
        }
        at += 6 + length;
    }
    return expected;
}

// The input's chunks as the class data of the map's descriptor in a scene file.
std::string classDataScene(const std::uint8_t* data, std::size_t size)
{
    const std::string identity = mapClassIdentity();
    const std::string chunks(reinterpret_cast<const char*>(data) + 8, size - 8);
    std::string entry = chunkHeader(HostCore::kSceneClassIdentity, identity.size(), false) + identity +
                        chunkHeader(HostCore::kSceneClassChunks, chunks.size(), true) + chunks;
    entry = chunkHeader(HostCore::kSceneClassEntry, entry.size(), true) + entry;
    return "HOSTSCN1" + chunkHeader(HostCore::kSceneClassData, entry.size(), true) + entry;
}

// Loads a scene file of class data; false when the descriptor reported a failure.
bool loadClassData(const std::string& path)
{
    HostCore::Scene scene;
    std::vector<std::string> warnings;
    std::string error;
    FUZZ_CHECK(HostCore::LoadSceneFile(path, scene, warnings, error), "%s", error.c_str());
    return warnings.empty();
}

void checkClassData(const std::uint8_t* data, std::size_t size)
{
    if (size < 8 || std::string(reinterpret_cast<const char*>(data), 8) != "HOSTSCN1")
        return;
    const std::string path = folder() + "/class.scene";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << classDataScene(data, size);
    constexpr std::int32_t kBefore = 0x5A5A5A5A;
    gUniqueVorlaneID = kBefore;
    const bool read = loadClassData(path);
    const ClassData expected = expectedClassData(data, size);
    FUZZ_CHECK(!read == expected.fails, "read %d", int(read));
    FUZZ_CHECK(gUniqueVorlaneID == (expected.found ? expected.counter : kBefore), "counter %d",
               gUniqueVorlaneID);

    HostCore::Scene empty;
    std::string error;
    FUZZ_CHECK(HostCore::SaveSceneFile(path, empty, error), "%s", error.c_str());
    const std::int32_t counter = gUniqueVorlaneID;
    gUniqueVorlaneID = kBefore;
    FUZZ_CHECK(loadClassData(path));
    FUZZ_CHECK(gUniqueVorlaneID == counter);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool listed = HostCore::AddClass(GetVorlaneTexMapClassDesc());
    (void)listed;
    const std::string original = folder() + "/in.scene";
    const std::string copy = folder() + "/out.scene";
    std::ofstream(original, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));

    checkClassData(data, size);

    std::vector<Chunk> chunks;
    bool emptyContainer = false;
    if (!readFile(original, chunks, emptyContainer))
        return 0;
    HostCore::ChunkFileWriter writer;
    writeLevel(writer, chunks);
    std::string error;
    FUZZ_CHECK(writer.SaveTo(copy, error), "%s", error.c_str());
    std::vector<Chunk> again;
    bool ignored = false;
    FUZZ_CHECK(readFile(copy, again, ignored));
    FUZZ_CHECK(sameLevel(chunks, again));
    if (!emptyContainer) {
        std::ifstream in(copy, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        FUZZ_CHECK(written == std::string(reinterpret_cast<const char*>(data), size));
    }
    return 0;
}
