// The texture map's own chunks in a scene file: the input is the chunks of one Vorlane2 object (as the map's
// Save writes them: a 16-bit id, a 32-bit word whose bit 31 marks a chunk of chunks, the payload), put in a
// scene file that names the object "m". The scene always loads: damage in the map's chunks is the map's,
// which skips what it cannot read (never reading past a chunk or allocating from a bad count: the sanitizers
// watch), and a level that runs past its end gives a warning. What the loaded map saves loads again and
// saves to the same file: a map saves what it read. It loads without a warning, but for a map that could
// make its package neither from its chunk nor from the package file it names: that one is left without a
// package, saves the scene's chunks as it read them, and so warns again. A map read without a package chunk
// saves nothing of its own. No engine is loaded, so nothing renders: the target stays with the chunks, the
// package rebuilt from them and the values and presets applied.
#include "fuzzcheck.h"
#include "scene_bytes.h"

#include "module/VorlaneTexMapClassDesc.h"
#include "render/VorlaneRenderer.h"
#include "settings/VorlaneSettingsManager.h"
#include "texmap/VorlaneTexMap.h"

#include <hostcore/AssertionLog.h>
#include <hostcore/ChunkFile.h>
#include <hostcore/ClassDirectory.h>
#include <hostcore/Host.h>
#include <hostcore/SceneFile.h>
#include <hostsdk/ISave.h>

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string& folder()
{
    static const std::string made = [] {
        // In memory where it can: the run writes three files per input.
        std::string name =
            (access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/") + std::string("vorlane-fuzz-map-XXXXXX");
        if (!mkdtemp(name.data()))
            std::abort();
        HostCore::SetHostFolder(name + "/host");
        return name;
    }();
    return made;
}

std::uint32_t le(const std::uint8_t* at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

// Whether the bytes are a sequence of chunks that each fit in what is left (what the map's level must be for
// the map to read it to its end; the map opens no chunk inside a chunk of chunks); hasPackage tells whether
// one that fits has the package chunk's id.
bool levelFits(const std::uint8_t* data, std::size_t size, bool& hasPackage)
{
    for (std::size_t at = 0; at < size;) {
        if (size - at < 6)
            return false;
        const std::size_t length = le(data + at + 2, 4) & 0x7FFFFFFFu;
        if (length > size - at - 6)
            return false;
        hasPackage = hasPackage || le(data + at, 2) == 2500;
        at += 6 + length;
    }
    return true;
}

// A scene file of one object of the map's class, named "m", whose own chunks are the input.
std::string mapScene(const std::uint8_t* data, std::size_t size)
{
    const std::string identity = mapClassIdentity();
    const std::string chunks(reinterpret_cast<const char*>(data), size);
    std::string entry = chunkHeader(HostCore::kSceneObjectClass, identity.size(), false) + identity +
                        chunkHeader(HostCore::kSceneObjectChunks, chunks.size(), true) + chunks;
    entry = chunkHeader(HostCore::kSceneObjectEntry, entry.size(), true) + entry;
    const std::string name = std::string(4, '\0') + "m";
    const std::string names = chunkHeader(HostCore::kSceneNameEntry, name.size(), false) + name;
    return "HOSTSCN1" + chunkHeader(HostCore::kSceneObjects, entry.size(), true) + entry +
           chunkHeader(HostCore::kSceneNames, names.size(), true) + names;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Counts the chunks a Save begins.
class ChunkCount final : public ISave
{
public:
    void BeginChunk(USHORT) override { ++chunks; }
    void EndChunk() override {}
    IOResult Write(const void*, ULONG bytes, ULONG* written) override
    {
        *written = bytes;
        return IO_OK;
    }
    int GetRefID(void*) override { return -1; }
    int chunks = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool listed = HostCore::AddClass(GetVorlaneTexMapClassDesc());
    (void)listed;
    const std::string input = folder() + "/in.scene", first = folder() + "/first.scene",
                      second = folder() + "/second.scene";
    std::ofstream(input, std::ios::binary | std::ios::trunc) << mapScene(data, size);

    bool hasPackage = false;
    const bool fits = levelFits(data, size, hasPackage);
    {
        HostCore::Scene scene;
        std::vector<std::string> warnings;
        std::string error;
        // The host reads its own chunks, which are sound; the map's damage is the map's: it reports it and
        // the host warns.
        FUZZ_CHECK(HostCore::LoadSceneFile(input, scene, warnings, error), "%s", error.c_str());
        FUZZ_CHECK(fits || !warnings.empty());
        auto* map = dynamic_cast<VorlaneTexMap*>(scene.Find(L"m"));
        FUZZ_CHECK(map);
        ChunkCount count;
        FUZZ_CHECK(map->Save(&count) == IO_OK);
        FUZZ_CHECK(hasPackage || count.chunks == 0);
        const bool unrestored = !map->HasPackage() && count.chunks > 0;
        FUZZ_CHECK(HostCore::SaveSceneFile(first, scene, error), "%s", error.c_str());
        // Opened in its place, as the host opens a scene: a map that another live map's GUID names would
        // take a new one.
        scene.Clear();

        HostCore::Scene again;
        warnings.clear();
        FUZZ_CHECK(HostCore::LoadSceneFile(first, again, warnings, error), "%s", error.c_str());
        FUZZ_CHECK(warnings.empty() != unrestored, "%s", warnings.empty() ? "" : warnings.front().c_str());
        FUZZ_CHECK(HostCore::SaveSceneFile(second, again, error), "%s", error.c_str());
        FUZZ_CHECK(readAll(first) == readAll(second));
    }
    Vorlane::VorlaneRenderer::Destroy();
    Vorlane::VorlaneSettingsManager::Destroy();
    HostCore::DiscardMainThreadTasks();
    HostCore::TakeAssertionReports();
    return 0;
}
