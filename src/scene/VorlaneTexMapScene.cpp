// The map in a scene file: its own chunks, written in a fixed order and read back in any order. The package
// travels in the scene (assembly and description), so a scene needs the package file only when the package
// it holds can no longer be read.
#include "texmap/VorlaneTexMap.h"

#include "cache/VorlaneCache.h"
#include "module/VorlaneReport.h"
#include "module/VorlaneText.h"
#include "presets/PresetNames.h"
#include "render/VorlaneRenderer.h"
#include "scene/GraphValues.h"
#include "scene/SceneChunks.h"
#include "texmap/PackageFile.h"

#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/preset.h>

#include <hostsdk/ILoad.h>
#include <hostsdk/ISave.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {
enum SceneChunk : USHORT {
    kPackageChunk = 2500,
    kSelectionChunk = 2502,
    kPackagePathChunk = 2503,
    kOutputCountChunk = 2504,
    kGuidChunk = 2505,
    kPresetsChunk = 2506,
    kImageInputMapsChunk = 2507,
};

// The reference id of an image-input entry whose texture map was not saved.
constexpr std::uint32_t kNoReference = 0xFFFFFFFF;

std::string PresetText(const Quendra::Preset& preset)
{
    std::ostringstream text;
    Quendra::writePreset(text, preset);
    return text.str();
}

// What the chunks hold, read whole before any of it touches the map.
struct LoadedChunks
{
    bool hasPackage = false;
    bool packageDamaged = false; // the last package chunk could not be read
    std::string assembly;
    std::string description;
    Quendra::Preset graphState;
    bool hasSelection = false;
    std::uint8_t lockRatio = 0;
    MSTR selectedOutput, selectedGraph, selectedPreset;
    bool hasPath = false;
    MSTR path;
    bool hasGuid = false;
    GUID guid{};
    VorlaneInput::PresetsByGraph presets;
    std::map<std::uint32_t, std::uint32_t> imageInputRefs; // input uid to reference id
};

using Vorlane::ChunkReader;

bool ReadPackage(ChunkReader& chunk, LoadedChunks& loaded)
{
    std::string assembly, description;
    if (!chunk.ReadString(assembly) || !chunk.ReadString(description))
        return false;
    loaded.hasPackage = true;
    loaded.assembly = std::move(assembly);
    loaded.description = std::move(description);
    return true;
}

// The names of the selection are texts: an output's and a graph's label, a preset's name, each as the map
// names it (the preset in the presets' one name form, which decoding UTF-8 gives).
bool ReadSelection(ChunkReader& chunk, LoadedChunks& loaded)
{
    std::uint8_t lockRatio = 0;
    MSTR output, graph, preset;
    if (!chunk.ReadUInt8(lockRatio) || !chunk.ReadText(output) || !chunk.ReadText(graph) ||
        !chunk.ReadText(preset))
        return false;
    loaded.hasSelection = true;
    loaded.lockRatio = lockRatio;
    loaded.selectedOutput = std::move(output);
    loaded.selectedGraph = std::move(graph);
    loaded.selectedPreset = std::move(preset);
    return true;
}

bool ReadGuid(ChunkReader& chunk, LoadedChunks& loaded)
{
    std::uint32_t data1 = 0, data23 = 0;
    GUID guid{};
    if (!chunk.ReadUInt32(data1) || !chunk.ReadUInt32(data23) || !chunk.ReadBytes(guid.Data4, 8))
        return false;
    guid.Data1 = data1;
    guid.Data2 = static_cast<std::uint16_t>(data23 & 0xFFFF);
    guid.Data3 = static_cast<std::uint16_t>(data23 >> 16);
    loaded.hasGuid = true;
    loaded.guid = guid;
    return true;
}

// The selected graph's values, then per graph its presets. Every count is checked against the bytes left
// before a loop trusts it: an entry takes at least four bytes.
bool ReadPresets(ChunkReader& chunk, LoadedChunks& loaded)
{
    std::string text;
    std::uint32_t graphs = 0;
    if (!chunk.ReadString(text) || !chunk.ReadUInt32(graphs) || graphs > chunk.Left() / 8)
        return false;
    Quendra::Preset graphState;
    Quendra::readPreset(graphState, text.c_str());
    VorlaneInput::PresetsByGraph presets = loaded.presets;
    for (std::uint32_t g = 0; g < graphs; ++g) {
        MSTR key;
        std::uint32_t count = 0;
        if (!chunk.ReadWideString(key) || !chunk.ReadUInt32(count) || count > chunk.Left() / 4)
            return false;
        VorlaneInput::PresetMap& ofGraph = presets[key];
        for (std::uint32_t p = 0; p < count; ++p) {
            if (!chunk.ReadString(text))
                return false;
            Quendra::Preset preset;
            Quendra::readPreset(preset, text.c_str());
            // Named as every preset is named from its label; the first preset of a name wins.
            ofGraph.emplace(Vorlane::PresetNameFromLabel(preset.mLabel), std::move(preset));
        }
    }
    loaded.graphState = std::move(graphState);
    loaded.presets = std::move(presets);
    return true;
}

bool ReadImageInputMaps(ChunkReader& chunk, LoadedChunks& loaded)
{
    std::uint32_t count = 0;
    if (!chunk.ReadUInt32(count))
        return false;
    // A count that is negative as a signed number holds no entry.
    if (static_cast<std::int32_t>(count) < 1)
        count = 0;
    if (count > chunk.Left() / 8)
        return false;
    std::map<std::uint32_t, std::uint32_t> refs = loaded.imageInputRefs;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t uid = 0, refId = 0;
        chunk.ReadUInt32(uid);
        chunk.ReadUInt32(refId);
        if (refId != kNoReference)
            refs[uid] = refId; // a later entry for the same input wins
    }
    loaded.imageInputRefs = std::move(refs);
    return true;
}

// One known chunk into loaded; false when its payload is damaged (too short, or bytes left over), which
// leaves loaded as it was.
bool ReadChunk(USHORT id, ChunkReader& chunk, LoadedChunks& loaded)
{
    LoadedChunks read = loaded;
    bool good = false;
    switch (id) {
    case kPackageChunk: good = ReadPackage(chunk, read); break;
    case kSelectionChunk: good = ReadSelection(chunk, read); break;
    case kPackagePathChunk:
        good = chunk.ReadText(read.path);
        read.hasPath = good;
        break;
    case kOutputCountChunk: {
        std::uint32_t count = 0; // read and not used: the outputs are made again
        good = chunk.ReadUInt32(count);
        break;
    }
    case kGuidChunk: good = ReadGuid(chunk, read); break;
    case kPresetsChunk: good = ReadPresets(chunk, read); break;
    case kImageInputMapsChunk: good = ReadImageInputMaps(chunk, read); break;
    default: return true;
    }
    if (!good || !chunk.AtEnd())
        return false;
    loaded = std::move(read);
    return true;
}

// Hands the loaded texture maps to the image inputs once every object of the scene is loaded: the loader
// patches each saved map into a slot here first. The map is found again by its handle and an input is
// taken only while it is still one of the map's selected graph, and only a texture map (an id in the chunk
// may name any object of the scene). Each goes into the input's parameter, which renders it into the
// input's image as plugging it in did, so the map renders what it rendered when it was saved.
class ImageInputPatch final : public PostLoadCallback
{
public:
    // An input of the selected graph, or none for an input the map could not make (its package could not
    // be restored), whose map is kept by the input's uid.
    struct Slot
    {
        Quendra::InputInstanceBase* input;
        std::uint32_t uid;
        ReferenceTarget* map;
    };

    ImageInputPatch(AnimHandle map, std::vector<Slot> slots) : mMap(map), mSlots(std::move(slots)) {}
    std::vector<Slot>& Slots() { return mSlots; }

    void proc(ILoad*) override
    {
        VorlaneTexMap* map = VorlaneTexMap::FromHandle(mMap);
        const Quendra::GraphInstance* graphInstance = map ? map->FindSelectedGraphInstance() : nullptr;
        for (const Slot& slot : mSlots) {
            if (map && !slot.input)
                map->KeepUnrestoredPlug(slot.uid, dynamic_cast<Texmap*>(slot.map));
            if (!graphInstance || !slot.input)
                continue;
            for (const auto& input : graphInstance->getInputs())
                if (input.get() == slot.input) // a loop made by hand is not plugged
                    map->PlugImageInput(input.get(), dynamic_cast<Texmap*>(slot.map));
        }
        delete this;
    }

private:
    AnimHandle mMap;
    std::vector<Slot> mSlots;
};

// The image input of that uid of the graph instance, or null: only an image input takes a texture map.
Quendra::InputInstanceBase* ImageInputOf(const Quendra::GraphInstance* graphInstance, std::uint32_t uid)
{
    if (!graphInstance)
        return nullptr;
    for (const auto& input : graphInstance->getInputs())
        if (input->getDesc().mUid == uid && input->getDesc().isImage())
            return input.get();
    return nullptr;
}

// The package in the package file the scene names, for a map whose own package chunk gave none: null, with
// the reason in why, when there is no such file or it cannot be loaded.
Quendra::unique_aligned_ptr<Quendra::PackageDesc> PackageFromFile(const LoadedChunks& loaded,
                                                                  std::string& why)
{
    if (!loaded.hasPath || loaded.path.isNull()) {
        why = "the scene names no package file";
        return nullptr;
    }
    return Vorlane::ReadPackageFile(loaded.path.data(), why);
}

bool IsKnownChunk(USHORT id)
{
    switch (id) {
    case kPackageChunk:
    case kSelectionChunk:
    case kPackagePathChunk:
    case kOutputCountChunk:
    case kGuidChunk:
    case kPresetsChunk:
    case kImageInputMapsChunk: return true;
    default: return false;
    }
}
} // namespace

Quendra::Preset Vorlane::CaptureGraphValues(const Quendra::GraphInstance* instance)
{
    Quendra::Preset values;
    if (instance)
        values.captureFrom(*instance);
    return values;
}

IOResult VorlaneTexMap::Save(ISave* isave)
{
    if (!mVorlanePackage && !mUnrestored)
        return IO_OK;
    using namespace Vorlane;
    // The scene names the map's cache folder: the files there are complete before it is saved.
    VorlaneCache::GetInstance().WaitForMapWrites(this);

    isave->BeginChunk(kPackageChunk);
    if (mVorlanePackage) {
        const auto* assembly = mVorlanePackage->getAssemblyData();
        WriteString(*isave, assembly ? std::string_view(*assembly) : std::string_view());
        WriteString(*isave, mVorlanePackage->getDescriptionXml());
    } else {
        WriteBytes(*isave, mUnrestored->chunk.data(), mUnrestored->chunk.size());
    }
    isave->EndChunk();

    const VorlaneInput::Selection& selection = mInput.GetSelection();
    isave->BeginChunk(kPresetsChunk);
    WriteString(*isave, PresetText(mUnrestored ? mUnrestored->values
                                               : Vorlane::CaptureGraphValues(GetSelectedGraphInstance())));
    WriteUInt32(*isave, static_cast<std::uint32_t>(selection.mPresetsByGraph.size()));
    for (const auto& [key, presets] : selection.mPresetsByGraph) {
        WriteWideString(*isave, key);
        WriteUInt32(*isave, static_cast<std::uint32_t>(presets.size()));
        for (const auto& named : presets)
            WriteString(*isave, PresetText(named.second));
    }
    isave->EndChunk();

    isave->BeginChunk(kSelectionChunk);
    WriteUInt8(*isave, mLockResolutionRatio ? 1 : 0);
    WriteText(*isave, selection.mSelectedOutput);
    WriteText(*isave, selection.mSelectedGraph);
    WriteText(*isave, selection.mSelectedPreset);
    isave->EndChunk();

    isave->BeginChunk(kPackagePathChunk);
    WriteText(*isave, MSTR(mPackagePath.GetCStr()));
    isave->EndChunk();

    isave->BeginChunk(kOutputCountChunk);
    WriteUInt32(*isave, static_cast<std::uint32_t>(mVorlaneOutputs.size()));
    isave->EndChunk();

    isave->BeginChunk(kGuidChunk);
    WriteUInt32(*isave, mGuid.Data1);
    WriteUInt32(*isave, std::uint32_t(mGuid.Data2) | std::uint32_t(mGuid.Data3) << 16);
    WriteBytes(*isave, mGuid.Data4, sizeof mGuid.Data4);
    isave->EndChunk();

    isave->BeginChunk(kImageInputMapsChunk);
    std::vector<std::pair<std::uint32_t, ReferenceTarget*>> plugged; // input uid, texture map
    for (const auto& [input, texmap] : GetImageInputMaps())
        plugged.emplace_back(input->getDesc().mUid, texmap);
    if (mUnrestored)
        for (const auto& [uid, kept] : mUnrestored->plugs)
            if (kept->GetRef())
                plugged.emplace_back(uid, kept->GetRef());
    WriteUInt32(*isave, static_cast<std::uint32_t>(plugged.size()));
    for (const auto& [uid, texmap] : plugged) {
        WriteUInt32(*isave, uid);
        WriteUInt32(*isave, static_cast<std::uint32_t>(isave->GetRefID(texmap)));
    }
    isave->EndChunk();
    return IO_OK;
}

IOResult VorlaneTexMap::Load(ILoad* iload)
{
    LoadedChunks loaded;
    std::vector<char> packageChunk; // the last package chunk's bytes, kept while its package is unknown
    bool damaged = false;
    IOResult opened;
    while ((opened = iload->OpenChunk()) == IO_OK) {
        const USHORT id = iload->CurChunkID();
        if (IsKnownChunk(id)) {
            Vorlane::ChunkReader chunk;
            const bool read = chunk.Load(*iload) && ReadChunk(id, chunk, loaded);
            if (id == kPackageChunk) {
                // The last package chunk holds the package; what becomes of a damaged one is told below.
                packageChunk = chunk.TakeBytes();
                loaded.packageDamaged = !read;
                loaded.hasPackage = loaded.hasPackage && read;
            } else if (!read) {
                const std::string message =
                    "scene chunk " + std::to_string(id) + " is damaged; it is skipped";
                VorlaneReport(message.c_str());
            }
            damaged = damaged || !read;
        }
        if (iload->CloseChunk() != IO_OK)
            damaged = true;
    }
    damaged = damaged || opened == IO_ERROR;

    VorlaneInput::Selection& selection = mInput.GetSelection();
    bool refused = false; // the engine data the scene holds, which the linker refuses
    if (loaded.hasPackage) {
        if (loaded.assembly.empty())
            VorlaneReport("AssemData.size()");
        ReplacePackage(Quendra::make_unique_aligned<Quendra::PackageDesc>(
            loaded.assembly.data(), loaded.assembly.size(), loaded.description.c_str()));
        // Checked now, as a package file's is when it is read: found at the first render, the map would
        // stay without outputs, and a save would write the damaged data back.
        refused = mVorlanePackage && mVorlanePackage->isValid() && !mVorlanePackage->isAssemblyAccepted();
    }
    if (loaded.packageDamaged || refused ||
        (loaded.hasPackage && !(mVorlanePackage && mVorlanePackage->isValid()))) {
        // The scene's own package is lost: the package file it names, when there is one, takes its place
        // and gets the scene's values. Saving the map as it is then would lose the rest of the scene's
        // chunks, so without a file the map keeps them for its next save.
        const std::string lost = ReportName() + ": the package saved in the scene " +
                                 (loaded.packageDamaged ? "is damaged"
                                  : refused             ? "has engine data the linker refuses"
                                                        : "cannot be read (it gives no graph)");
        std::string why;
        ReplacePackage(PackageFromFile(loaded, why));
        std::string message;
        if (mVorlanePackage) {
            mPackageFileTime = Vorlane::FileModificationTime(loaded.path.data());
            message = lost + "; the package file \"" + EncodeUtf8(loaded.path.ToStdWString()) +
                      "\" is loaded in its place";
        } else {
            mUnrestored = std::make_unique<UnrestoredPackage>();
            mUnrestored->chunk = std::move(packageChunk);
            mUnrestored->values = loaded.graphState;
            message = lost + ", and " + why + ": the map stays without a package";
        }
        VorlaneReport(message.c_str());
        damaged = true;
    }
    if (loaded.hasSelection) {
        mLockResolutionRatio = loaded.lockRatio != 0;
        selection.mSelectedOutput = loaded.selectedOutput;
        selection.mSelectedGraph = loaded.selectedGraph;
        selection.mSelectedPreset = loaded.selectedPreset;
    }
    if (loaded.hasPath) {
        mPackagePath = MaxSDK::Util::Path(loaded.path.data());
        SetPackageName(loaded.path);
    }
    if (loaded.hasGuid)
        mGuid = loaded.guid;
    // A map opened beside a live map of its GUID (a merged scene, a scene opened twice, a copy saved when
    // copies shared their map's GUID) takes one of its own: two maps never render into one folder.
    const auto sameGuid = [this](const VorlaneTexMap* map) {
        return map != this && std::memcmp(&map->mGuid, &mGuid, sizeof mGuid) == 0;
    };
    if (std::any_of(LiveMaps().begin(), LiveMaps().end(), sameGuid))
        GenerateNewGuid();
    for (auto& [key, presets] : loaded.presets) {
        VorlaneInput::PresetMap& ofGraph = selection.mPresetsByGraph[key];
        for (auto& named : presets)
            ofGraph.emplace(named.first, std::move(named.second));
    }

    CreateGraphInstances();
    Quendra::GraphInstance* graphInstance = GetSelectedGraphInstance();
    std::vector<ImageInputPatch::Slot> slots;
    std::vector<std::uint32_t> refIds;
    for (const auto& [uid, refId] : loaded.imageInputRefs) {
        Quendra::InputInstanceBase* input = ImageInputOf(graphInstance, uid);
        if (input || mUnrestored) {
            slots.push_back({input, uid, nullptr});
            refIds.push_back(refId);
        }
    }
    if (!slots.empty()) {
        auto* patch = new ImageInputPatch(Animatable::GetHandleByAnim(this), std::move(slots));
        for (std::size_t i = 0; i < refIds.size(); ++i)
            iload->RecordBackpatch(static_cast<int>(refIds[i]),
                                   reinterpret_cast<void**>(&patch->Slots()[i].map));
        iload->RegisterPostLoadCallback(patch);
    }
    if (graphInstance) {
        loaded.graphState.applyTo(*graphInstance, Quendra::Preset::ApplyMode_Reset);
        // Rendered from the values just read, never taken from the cache: the cache folder the GUID names
        // holds whatever the map rendered last, which may be later than the save.
        CreateVorlaneOutputs(false);
        RenderSelectedGraph();
        RebuildRollouts();
    }
    return damaged ? IO_ERROR : IO_OK;
}

void VorlaneTexMap::KeepUnrestoredPlug(std::uint32_t uid, ReferenceTarget* map)
{
    if (!mUnrestored || !map)
        return;
    auto kept = std::make_unique<MaxSDK::SingleWeakRefMaker>();
    kept->SetRef(map);
    mUnrestored->plugs.emplace_back(uid, std::move(kept));
}

std::vector<std::pair<Quendra::InputInstanceBase*, ReferenceTarget*>> VorlaneTexMap::GetImageInputMaps() const
{
    std::vector<std::pair<Quendra::InputInstanceBase*, ReferenceTarget*>> plugged;
    for (const auto& [input, kept] : mImageInputMaps) {
        if (kept && kept->GetRef())
            plugged.emplace_back(input, kept->GetRef());
    }
    return plugged;
}
