/*
 * Keeps each output's last rendered pixels on disk and bakes outputs to image files. Cache paths
 * join the host's cache folder, the parent map's GUID text and the output uid. Writes, copies and
 * waits go through the CacheWriter singleton when there is one, and a cache check first waits on
 * that file's pending write, so a load sees the writer's finished result. LoadOutputFromDisk gets
 * the path from IsOutputCached, reads it with CacheFile::Read and hands the record to the output.
 * BakeAllVorlaneOutputs renders what the map owes, waits on the map's folder, then saves each
 * clean enabled output through SaveOutputToDisk and GetBakeFilePath, collecting a BakeFailure for
 * each one not written.
 */
#include "cache/VorlaneCache.h"

#include "cache/CacheFile.h"
#include "cache/CacheWriter.h"
#include "module/VorlaneText.h"
#include "outputs/PixelCopy.h"
#include "outputs/VorlaneOutput.h"
#include "texmap/VorlaneTexMap.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/outputinstance.h>
#include <vorlane/framework/pixelformat.h>

#include <hostsdk/Assert.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/MaxException.h>
#include <windows.h>

#include <algorithm>
#include <limits>

namespace Vorlane {
namespace {
// StringFromCLSID gives the registry form wrapped in braces, and the substring drops the first and
// last character. A failed conversion, or a text of two characters or fewer, gives an empty
// string.
std::wstring GuidText(const GUID& guid)
{
    LPOLESTR text = nullptr;
    if (FAILED(StringFromCLSID(guid, &text)) || !text)
        return std::wstring();
    std::wstring registryForm(text);
    // The text is allocated by COM and is the caller's to free, so it is copied into registryForm
    // first and freed before trimming.
    CoTaskMemFree(text);
    return registryForm.size() > 2 ? registryForm.substr(1, registryForm.size() - 2) : std::wstring();
}

// A piece of a file name may be empty (the pieces are joined as they stand) but holds no control character.
bool UsableName(const std::wstring& name)
{
    // Rejects C0 control characters (below 0x20) and DEL. An empty name passes, because none_of
    // over an empty range is true.
    return std::none_of(name.begin(), name.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; });
}
} // namespace

// A function-local static, built once on the first call and returned to every caller after that.
VorlaneCache& VorlaneCache::GetInstance()
{
    static VorlaneCache instance;
    return instance;
}

std::wstring VorlaneCache::GetCacheFolder(const VorlaneTexMap* map)
{
    std::wstring path = GetCOREInterface()->GetDir(APP_CACHE_DIR);
    // The folder always ends in a backslash, which GetCacheFilePath relies on to find the parent
    // folder.
    path += L"\\VorlaneCache\\";
    path += GuidText(map ? map->GetGuid() : GUID{});
    path += L"\\";
    return path;
}

std::wstring VorlaneCache::GetCacheFilePath(VorlaneOutput* output)
{
    const std::wstring folder = GetCacheFolder(output->GetParentVorlane());
    const std::wstring root = folder.substr(0, folder.find_last_of(L'\\', folder.size() - 2) + 1);
    // CreateDirectoryW makes only the last folder of a path, so the VorlaneCache folder must exist
    // before the map's folder can be made under it.
    CreateDirectoryW(root.c_str(), nullptr); // an existing folder is not an error
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + CacheFileName(output);
}

std::wstring VorlaneCache::CacheFileName(VorlaneOutput* output)
{
    // The uid is written in decimal: uid 42 gives 42.vorlanecache.
    return std::to_wstring(output->GetOutputUid()) + L".vorlanecache";
}

bool VorlaneCache::IsOutputCached(const Quendra::OutputInstance* outputInstance, std::wstring* path)
{
    VorlaneOutput* output = VorlaneOutput::FromOutputInstance(outputInstance);
    if (!output)
        return false;
    // Goes through GetCacheFilePath, so checking an output also creates its map's cache folders.
    const std::wstring file = GetCacheFilePath(output);
    // Only an empty string is filled, so a path the caller already set is kept.
    if (path && path->empty())
        *path = file;
    if (CacheWriter* writer = CacheWriter::GetInstance())
        writer->WaitFor(file); // the file as its last result left it
    return BMMIsFile(file.c_str());
}

void VorlaneCache::WriteOutputToDisk(VorlaneOutput* output, const VorlaneTexture& texture)
{
    // The cache writer makes the folders and the file; the main thread only hands the pixels over. A file
    // that cannot be written leaves the output rendered but uncached: a later load renders again.
    const std::uint64_t size = GetPixelDataSize(texture.width, texture.height, texture.format);
    // Without a buffer, or with a size of zero or one that does not fit 32 bits, nothing is queued
    // and any earlier cache file stays as it was.
    if (!texture.buffer || size == 0 || size > std::numeric_limits<std::uint32_t>::max())
        return;
    // Joins the path directly rather than through GetCacheFilePath, so the main thread creates no
    // folder here.
    const std::wstring path = GetCacheFolder(output->GetParentVorlane()) + CacheFileName(output);
    if (CacheWriter* writer = CacheWriter::GetInstance())
        writer->Queue(path, texture, static_cast<std::size_t>(size));
    else
        CacheWriter::WriteFile(path, texture); // after shut-down
}

void VorlaneCache::WaitForMapWrites(const VorlaneTexMap* map)
{
    if (CacheWriter* writer = CacheWriter::GetInstance())
        writer->WaitForFolder(GetCacheFolder(map));
}

// With no writer nothing is copied, and to keeps whatever cache file it had.
void VorlaneCache::CopyOutputFile(VorlaneOutput& from, VorlaneOutput& to)
{
    if (CacheWriter* writer = CacheWriter::GetInstance())
        writer->Copy(GetCacheFolder(from.GetParentVorlane()) + CacheFileName(&from),
                     GetCacheFolder(to.GetParentVorlane()) + CacheFileName(&to));
}

bool VorlaneCache::LoadOutputFromDisk(VorlaneOutput* output)
{
    std::wstring path;
    // IsOutputCached waits for the file's pending write and gives back its path.
    if (!output || !IsOutputCached(output->GetOutputInstance(), &path))
        return false;
    CacheFile::Record record;
    // A record that reads in full but whose format has no bitmap storage type is turned down just
    // like a missing file.
    if (CacheFile::Read(path, record) != CacheFile::ReadResult::Read ||
        GetBitmapStorageType(record.format) == BMM_NO_TYPE)
        return false;
    output->UpdateVorlaneOutput(record.Texture(), record.pixels.size(), false);
    return true;
}

bool VorlaneCache::AreAllOutputsCached(const Quendra::GraphInstance* graphInstance)
{
    // A null graph counts as not cached.
    if (!graphInstance)
        return false;
    // Disabled outputs are skipped. An enabled output without a VorlaneOutput makes IsOutputCached
    // false, and so the whole answer false. A graph with no enabled outputs gives true.
    for (const auto& outputInstance : graphInstance->getOutputs())
        if (outputInstance->isEnabled() && !IsOutputCached(outputInstance.get()))
            return false;
    return true;
}

std::vector<VorlaneCache::BakeFailure> VorlaneCache::BakeAllVorlaneOutputs(VorlaneTexMap* map,
                                                                           const std::wstring& directory,
                                                                           const std::wstring& extension)
{
    // Checked before the null map, so a bad directory throws even when there is no map.
    const DWORD attributes = GetFileAttributesW(directory.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw MAXException(
            L"Function: BakeAllVorlaneOutputs - Invalid Filepath passed to BakeAllVorlaneOutputs");
    // The match is exact and case-sensitive: ".png" throws.
    if (extension != L".BMP" && extension != L".PNG" && extension != L".JPG")
        throw MAXException(L"Function: BakeAllVorlaneOutputs - Invalid Image Extention type passed to "
                           L"BakeAllVorlaneOutputs - Options are .PNG | .JPG | .BMP");
    std::vector<BakeFailure> failed;
    if (!map)
        return failed;
    // Order matters here: rendering may queue new cache writes, and the wait that follows covers
    // them.
    map->RenderOwedOutputsNow();
    WaitForMapWrites(map); // the bake leaves the cache as complete as the images
    // The graph's enabled outputs, not the sub-maps: an output the map shows no pixels for is one not
    // written.
    const Quendra::GraphInstance* graph = map->FindSelectedGraphInstance();
    if (!graph)
        return failed;
    // Each enabled output ends either saved (continue) or pushed to failed, with its reason in
    // why.
    for (const auto& outputInstance : graph->getOutputs()) {
        if (!outputInstance->isEnabled())
            continue;
        std::wstring why;
        if (outputInstance->isDirty() || outputInstance->getPendingTokenCount() != 0)
            why = L"its pixels could not be rendered"; // the pixels it shows are not the values'
        else if (SaveOutputToDisk(VorlaneOutput::FromOutputInstance(outputInstance.get()), 1, directory,
                                  extension, &why))
            continue;
        // Reached both for stale outputs and for a failed save, whose reason SaveOutputToDisk left
        // in why.
        failed.push_back({DecodeUtf8(outputInstance->getDesc().mLabel), why});
    }
    return failed;
}

std::wstring VorlaneCache::BakeFailureMessage(const std::vector<BakeFailure>& failed)
{
    if (failed.empty())
        return std::wstring();
    std::wstring message = L"Could not bake " + std::to_wstring(failed.size()) +
                           (failed.size() == 1 ? L" output: " : L" outputs: ");
    for (std::size_t i = 0; i < failed.size(); ++i)
        message += (i ? L", \"" : L"\"") + failed[i].output + L"\" (" + failed[i].reason + L")";
    return message;
}

bool VorlaneCache::SaveOutputToDisk(VorlaneOutput* output, int mode, const std::wstring& directory,
                                    const std::wstring& extension, std::wstring* why)
{
    // Sets why when it is given, and yields false, so each failure path is a single return.
    const auto fail = [why](std::wstring reason) {
        if (why)
            *why = std::move(reason);
        return false;
    };
    // Any mode but 1 asserts in debug builds and fails in every build.
    if (mode != 1) {
        DbgAssert(false);
        return fail(L"no such mode");
    }
    Bitmap* bitmap = output ? output->GetOutputBitmap() : nullptr;
    if (!bitmap)
        return fail(L"the map has no pixels for it");
    // Returned by value, so renaming info below leaves the bitmap's own description alone.
    BitmapInfo info = CopyBitmapInfo(bitmap);
    const std::wstring file = GetBakeFilePath(output, directory, extension);
    if (file.empty()) {
        DbgAssert(false); // a name no file can have
        return fail(L"its name makes no file name");
    }
    info.SetName(file.c_str());
    bool written = false;
    if (bitmap->OpenOutput(&info) != BMMRES_SUCCESS)
        DbgAssert(false);
    else if (bitmap->Write(&info, BMM_SINGLEFRAME) != BMMRES_SUCCESS)
        DbgAssert(false);
    else
        written = true;
    // Close runs on every path after OpenOutput, whether the open or the write failed.
    bitmap->Close(&info);
    // Short-circuits: a written file returns true and leaves why untouched.
    return written || fail(L"\"" + file + L"\" could not be written");
}

std::wstring VorlaneCache::GetBakeFilePath(VorlaneOutput* output, const std::wstring& directory,
                                           const std::wstring& extension)
{
    const std::wstring mapName = output->getParentGraphName().ToStdWString();
    const std::wstring label = output->GetOutputLabel();
    // Names are checked before separators are replaced. A control character in either name empties
    // the result, which SaveOutputToDisk reports.
    if (!UsableName(mapName) || !UsableName(label))
        return std::wstring();
    CreateDirectoryW(directory.c_str(), nullptr);
    // Map "Rock/Wet", label "Base", directory D:\out and ".PNG" give D:\out\Rock-Wet_Base.PNG.
    return directory + L"\\" + ReplacePathSeparators(mapName) + L"_" + ReplacePathSeparators(label) +
           extension;
}

BitmapInfo VorlaneCache::CopyBitmapInfo(Bitmap* bitmap)
{
    return bitmap && bitmap->Storage() ? bitmap->Storage()->bi : BitmapInfo();
}

std::uint64_t VorlaneCache::GetPixelDataSize(std::uint32_t width, std::uint32_t height, std::int32_t format)
{
    return Quendra::getPixelDataSize(width, height, format);
}

std::wstring VorlaneCache::ReplacePathSeparators(std::wstring name)
{
    // Both kinds of separator become hyphens, so a name cannot point into a subfolder: a/b\c
    // becomes a-b-c.
    std::replace(name.begin(), name.end(), L'/', L'-');
    std::replace(name.begin(), name.end(), L'\\', L'-');
    return name;
}
} // namespace Vorlane
