// The map's parameter blocks: the static descriptors and the accessors that tie parameters to the map.
#include "texmap/VorlaneTexMapBlocks.h"

#include "module/VorlaneNumbers.h"
#include "module/VorlaneTexMapClassDesc.h"
#include "texmap/VorlaneTexMap.h"

#include <hostsdk/Assert.h>
#include <hostsdk/FPValue.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/MaxException.h>

#include <string>

// The accessors are named outside an anonymous namespace: the host's reports name their functions.

// The package file parameter: its value is the map's package path, and setting it loads the package.
class VorlaneFilePathPBAccessor : public PBAccessor
{
public:
    void Get(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue, Interval&) override
    {
        if (auto* map = dynamic_cast<VorlaneTexMap*>(owner); map && id == VorlaneTexMap::kFilePathParam)
            v.s = map->GetPackagePath().GetCStr();
    }

    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue) override
    {
        auto* map = dynamic_cast<VorlaneTexMap*>(owner);
        if (!map || id != VorlaneTexMap::kFilePathParam)
            return;
        const MSTR path(v.s);
        // A load that fails has reported why and leaves the map as it was: its identity, name and graph too.
        const GUID guid = map->GetGuid();
        MSTR& selectedGraph = map->GetVorlaneInput().GetSelection().mSelectedGraph;
        const MSTR graph = selectedGraph;
        map->SetLoading(true);
        if (path != map->GetPackagePath().GetString())
            map->GenerateNewGuid(); // another package: another cache folder
        map->SetPackageName(path);
        selectedGraph = MSTR(); // the first graph
        if (map->LoadVorlanePackage(MaxSDK::Util::Path(path), false, false, nullptr))
            return;
        map->SetGuid(guid);
        map->SetPackageName(map->GetPackagePath().GetString());
        selectedGraph = graph;
    }
};

// The presets block's two file parameters export the selected preset and import preset files.
class PresetFilePathPBAccessor : public PBAccessor
{
public:
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue) override
    {
        auto* map = dynamic_cast<VorlaneTexMap*>(owner);
        // An emptied parameter names no file to write or read.
        if (!map || !v.s || !*v.s)
            return;
        std::wstring failure;
        if (id == VorlaneTexMap::kExportPresetParam)
            map->GetVorlaneInput().ExportSelectedVorlanePreset(v.s, &failure);
        else if (id == VorlaneTexMap::kImportPresetParam)
            map->GetVorlaneInput().ImportVorlanePresets(v.s, &failure);
        // The panel and the scripts that set the parameter show what was not written or read.
        if (!failure.empty())
            throw MAXException(failure.c_str());
    }
};

// Every parameter of the dynamic block stands for the graph input behind it: a value set on the block goes
// into the input, and the block holds and reads what the input then holds, however the input was set
// (widgets, scripts, presets, the output-size rollup). So the two never part ways.
class VorlaneParamBDefAccessor : public PBAccessor
{
    // The map whose dynamic parameter id is asked for, with the parameter's type; null when it has none.
    static VorlaneTexMap* MapOf(ReferenceMaker* owner, ParamID id, ParamType2& type)
    {
        auto* map = dynamic_cast<VorlaneTexMap*>(owner);
        ParamBlockDesc2* desc = map ? map->GetDynamicBlockDesc() : nullptr;
        if (!desc || desc->IDtoIndex(id) < 0 || !map->GetVorlaneInput().GetParamNames().count(id))
            return nullptr;
        type = desc->GetParamDef(id).type;
        return map;
    }

public:
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue) override
    {
        ParamType2 type = TYPE_VOID;
        VorlaneTexMap* map = MapOf(owner, id, type);
        if (!map)
            return;
        VorlaneInput& input = map->GetVorlaneInput();
        const MSTR& name = input.GetParamNames().at(id)->internalName;
        FPValue value;
        switch (type) {
        case TYPE_FLOAT: value.Load(type, v.f); break;
        case TYPE_INT:
        case TYPE_BOOL: value.Load(type, v.i); break;
        case TYPE_POINT2:
            if (v.p2 && name == MSTR(L"outputsize"))
                // Pixels; a NaN gives 0, which the output size refuses.
                input.SetOutputSize(Vorlane::TruncateToInt(v.p2->x).value_or(0),
                                    Vorlane::TruncateToInt(v.p2->y).value_or(0));
            else if (v.p2)
                value.Load(type, *v.p2);
            break;
        case TYPE_POINT3:
            if (v.p)
                value.Load(type, *v.p);
            break;
        case TYPE_POINT4:
            if (v.p4)
                value.Load(type, *v.p4);
            break;
        case TYPE_FRGBA:
            if (v.aclr)
                value.Load(type, *v.aclr);
            break;
        case TYPE_STRING: value.Load(type, v.s); break;
        case TYPE_TEXMAP:
            // The change message that follows the store renders the map into the input's image.
            if (map->FeedsInto(v.r))
                throw MAXException(L"The texture map shows this map's own pixels: plugging it into an image "
                                   L"input would make a loop.",
                                   0);
            return;
        default: return;
        }
        if (value.type != TYPE_VOID)
            input.SetInputByIdentifier(name.data(), &value);
        // What the input took (truncated, squared by the lock, a NaN left out) is what the block stores.
        input.ReadParamFromInput(id, type, v);
    }

    void Get(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue, Interval&) override
    {
        ParamType2 type = TYPE_VOID;
        if (VorlaneTexMap* map = MapOf(owner, id, type))
            map->GetVorlaneInput().ReadParamFromInput(id, type, v);
    }

    MSTR GetLocalName(ReferenceMaker* owner, ParamID id, int) override
    {
        auto* map = dynamic_cast<VorlaneTexMap*>(owner);
        if (!map)
            return MSTR();
        const auto& names = map->GetVorlaneInput().GetParamNames();
        const auto found = names.find(id);
        return found == names.end() ? MSTR() : found->second->internalName;
    }
};

namespace {
VorlaneFilePathPBAccessor gFilePathAccessor;
PresetFilePathPBAccessor gPresetFilePathAccessor;
VorlaneParamBDefAccessor gDynamicParamAccessor;

// String-table entries of the blocks.
enum StringId : int {
    kParametersString = 4,
    kFileTypesString = 6,
    kPackageBrowserString = 8,
    kBrowseString = 9,
    kFileNameString = 10,
    kSavePresetString = 13,
    kPresetFileTypesString = 14,
    kPresetFileNameString = 15,
    kLoadPresetString = 16,
};
constexpr int kPackageBrowserDialog = 102;
constexpr int kFilePathControl = 1003;
constexpr int kDynamicTweaksFlags = 0x20;
constexpr int kPresetsBlockFlags = P_AUTO_CONSTRUCT | P_AUTO_UI_QT;

// clang-format off
ParamBlockDesc2 gParamsBlockDesc(
    VorlaneTexMap::kParamsBlockId, L"params", 0, GetVorlaneTexMapClassDesc(), P_AUTO_CONSTRUCT | P_AUTO_UI,
    int(VorlaneTexMap::kParamsBlockRef),
    kPackageBrowserDialog, int(kPackageBrowserString), 0, 0, nullptr,
    VorlaneTexMap::kFilePathParam, L"VorlaneFilePath", TYPE_FILENAME, 0, int(kFileNameString),
        p_ui, TYPE_FILEOPENBUTTON, kFilePathControl,
        p_caption, int(kBrowseString),
        p_file_types, int(kFileTypesString),
        p_assetTypeID, MaxSDK::AssetManagement::kBitmapAsset,
        p_accessor, &gFilePathAccessor,
        p_end,
    p_end);

ParamBlockDesc2 gDynamicTweaksBlockDesc(
    VorlaneTexMap::kDynamicBlockId, L"VorlaneDynamicTweaks", 0, GetVorlaneTexMapClassDesc(), kDynamicTweaksFlags,
    p_end);

ParamBlockDesc2 gPresetsBlockDesc(
    VorlaneTexMap::kPresetsBlockId, L"Presets", 0, GetVorlaneTexMapClassDesc(), kPresetsBlockFlags,
    int(VorlaneTexMap::kPresetsBlockRef),
    VorlaneTexMap::kExportPresetParam, L"ExportPresetFilePath", TYPE_FILENAME, 0, int(kPresetFileNameString),
        p_caption, int(kSavePresetString),
        p_file_types, int(kPresetFileTypesString),
        p_assetTypeID, MaxSDK::AssetManagement::kOtherAsset,
        p_accessor, &gPresetFilePathAccessor,
        p_end,
    VorlaneTexMap::kImportPresetParam, L"ImportPresetFilePath", TYPE_FILENAME, 0, int(kPresetFileNameString),
        p_caption, int(kLoadPresetString),
        p_file_types, int(kPresetFileTypesString),
        p_assetTypeID, MaxSDK::AssetManagement::kOtherAsset,
        p_accessor, &gPresetFilePathAccessor,
        p_end,
    p_end);
// clang-format on
} // namespace

namespace VorlaneTexMapBlocks {
ParamBlockDesc2& ParamsBlockDesc()
{
    return gParamsBlockDesc;
}

ParamBlockDesc2& DynamicTweaksBlockDesc()
{
    return gDynamicTweaksBlockDesc;
}

ParamBlockDesc2& PresetsBlockDesc()
{
    return gPresetsBlockDesc;
}

void Register() {}
} // namespace VorlaneTexMapBlocks

PBAccessor& VorlaneTexMap::GetDynamicParamAccessor()
{
    return gDynamicParamAccessor;
}
