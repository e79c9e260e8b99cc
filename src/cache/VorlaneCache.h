#pragma once
// The output cache and baking. The cache keeps the last rendered pixels of every output of every map on
// disk, one folder per map (named by the map's GUID) under the host's cache folder, one file per output
// (named by the output's uid), so that a map can show its outputs again without rendering.
// Baking writes each output's bitmap to an image file in a folder the user chooses. The class holds no
// state: one instance serves everybody; the cache writer writes the files (CacheWriter.h), and every read
// of the cache, a bake and a scene save first finish the writes they depend on. Main thread only.
// Argument errors of baking are thrown to the caller as MAXException; an output that cannot be written is
// answered to the caller (a file that cannot be written also as an assertion) and baking goes on.
#include <vorlane/framework/renderresult.h>

#include <hostsdk/Bitmap.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class VorlaneOutput;
class VorlaneTexMap;
namespace Quendra {
class GraphInstance;
class OutputInstance;
} // namespace Quendra

namespace Vorlane {
class VorlaneCache
{
public:
    static VorlaneCache& GetInstance();

    // <cache folder>\VorlaneCache\<map GUID without braces>\<output uid>.vorlanecache, creating both folders.
    std::wstring GetCacheFilePath(VorlaneOutput* output);
    // <cache folder>\VorlaneCache\<map GUID without braces>\, the map's folder.
    std::wstring GetCacheFolder(const VorlaneTexMap* map);
    // Whether the cache file of the sub-map shown for the output instance exists, once its queued writes
    // are done; an empty path given is set to that file's path.
    bool IsOutputCached(const Quendra::OutputInstance* outputInstance, std::wstring* path = nullptr);
    // Hands a copy of the texture's pixels to the cache writer, which writes the file on its own thread
    // (CacheWriter.h); after shut-down the file is written at once.
    void WriteOutputToDisk(VorlaneOutput* output, const VorlaneTexture& texture);
    // Returns once every queued write of the map's folder is done (a scene save, a bake).
    void WaitForMapWrites(const VorlaneTexMap* map);
    // The cache file of to (an output of another map) gets the pixels from's holds, as from's last result
    // leaves it, without waiting for the writer; nothing after shut-down.
    void CopyOutputFile(VorlaneOutput& from, VorlaneOutput& to);
    // Fills the sub-map from its cache file (without writing the cache); false, with the sub-map untouched,
    // when there is no usable file: missing, unreadable, refused (see CacheFile.h) or of a format the
    // outputs do not show.
    bool LoadOutputFromDisk(VorlaneOutput* output);
    // Whether every enabled output of the graph instance has a cache file.
    bool AreAllOutputsCached(const Quendra::GraphInstance* graphInstance);

    // An enabled output of the selected graph that a bake did not write: its label, and why.
    struct BakeFailure
    {
        std::wstring output;
        std::wstring reason;
    };
    // Bakes every enabled output of the map's selected graph into directory, which must be a folder that
    // exists, as extension (".BMP", ".PNG" or ".JPG" exactly); MAXException otherwise. The images show the
    // values the map holds: what the map and the maps plugged into it still owe is rendered first
    // (VorlaneTexMap::RenderOwedOutputsNow). Every enabled output is either written or answered here: one
    // whose pixels the map does not have (no sub-map, or a render that could not run), one whose name makes
    // no file name, one whose file could not be written (after a report).
    std::vector<BakeFailure> BakeAllVorlaneOutputs(VorlaneTexMap* map, const std::wstring& directory,
                                                   const std::wstring& extension);
    // What the user is told of those outputs: Could not bake <n> outputs: "<label>" (<reason>), ...
    static std::wstring BakeFailureMessage(const std::vector<BakeFailure>& failed);
    // Writes one sub-map's bitmap; mode 1 (bake) is the only mode. False when nothing was written, with
    // why (may be null) telling the user why: a sub-map without a bitmap, a name no file can have, or a
    // file that could not be written (reported).
    bool SaveOutputToDisk(VorlaneOutput* output, int mode, const std::wstring& directory,
                          const std::wstring& extension, std::wstring* why = nullptr);
    // <directory>\<map name>_<output label><extension>, slashes and backslashes of the names made hyphens;
    // the directory is created when missing. Empty when a name is empty or holds a control character.
    std::wstring GetBakeFilePath(VorlaneOutput* output, const std::wstring& directory,
                                 const std::wstring& extension);

    // The bitmap's own description, or a default one without a storage.
    static BitmapInfo CopyBitmapInfo(Bitmap* bitmap);
    static std::uint64_t GetPixelDataSize(std::uint32_t width, std::uint32_t height, std::int32_t format);
    static std::wstring ReplacePathSeparators(std::wstring name);

private:
    VorlaneCache() = default;
    static std::wstring CacheFileName(VorlaneOutput* output);
};
} // namespace Vorlane
