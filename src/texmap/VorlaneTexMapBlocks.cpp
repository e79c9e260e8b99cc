// The map's parameter blocks: the static descriptors and the accessors that tie parameters to the map.
#include "texmap/VorlaneTexMapBlocks.h"

#include "module/VorlaneNumbers.h"
#include "module/VorlaneTexMapClassDesc.h"
#include "texmap/VorlaneTexMap.h"

#include <hostsdk/Assert.h>
#include <hostsdk/Bitmap.h>
#include <hostsdk/FPValue.h>
#include <hostsdk/IParamBlock2.h>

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
        map->SetLoading(true);
        if (path != map->GetPackagePath().GetString())
            map->GenerateNewGuid(); // another package: another cache folder
        map->SetPackageName(path);
        map->GetVorlaneInput().GetSelection().mSelectedGraph = MSTR(); // the first graph
        const bool VorlaneLoaded = map->LoadVorlanePackage(MaxSDK::Util::Path(path), false, false, nullptr);
        DbgAssert(VorlaneLoaded);
    }
};

// The presets block's two file parameters export the selected preset and import preset files.
class PresetFilePathPBAccessor : public PBAccessor
{
public:
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue) override
    {
        auto* map = dynamic_cast<VorlaneTexMap*>(owner);
        if (!map || !v.s)
            return;
        if (id == VorlaneTexMap::kExportPresetParam)
            map->GetVorlaneInput().ExportSelectedVorlanePreset(v.s);
        else if (id == VorlaneTexMap::kImportPresetParam)
            map->GetVorlaneInput().ImportVorlanePresets(v.s);
    }
};

// Every parameter of the dynamic block: a value set on the block goes into the graph input behind it.
class VorlaneParamBDefAccessor : public PBAccessor
{
    // The texture map plugged into an image parameter, rendered at the graph's output size, becomes the
    // image of the input behind it. Anything but a texture map changes nothing.
    static void SetImageFromTexmap(VorlaneTexMap& map, ParamID id, Texmap* texmap)
    {
        if (!texmap)
            return;
        int width = 0, height = 0;
        map.GetImageInputSize(width, height);
        BitmapInfo info;
        info.SetType(BMM_TRUE_32);
        info.SetWidth(static_cast<WORD>(width));
        info.SetHeight(static_cast<WORD>(height));
        info.SetFlags(2);
        info.SetGamma(2.2f);
        info.SetCustomGamma(2.2f);
        info.SetCustomFlag(BMM_CUSTOM_GAMMA);
        Bitmap* bitmap = TheManager->Create(&info);
        if (!bitmap)
            return;
        texmap->RenderBitmap(0, bitmap, 1.0f, FALSE);
        map.GetVorlaneInput().SetImageInputFromBitmap(bitmap, id);
        bitmap->DeleteThis(); // the image holds a copy of the pixels
        map.RenderSelectedGraph();
    }

public:
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue) override
    {
        auto* map = dynamic_cast<VorlaneTexMap*>(owner);
        ParamBlockDesc2* desc = map ? map->GetDynamicBlockDesc() : nullptr;
        if (!desc || desc->IDtoIndex(id) < 0)
            return;
        VorlaneInput& input = map->GetVorlaneInput();
        const auto& names = input.GetParamNames();
        const auto found = names.find(id);
        if (found == names.end())
            return;
        const MSTR& name = found->second->internalName;
        const ParamType2 type = desc->GetParamDef(id).type;
        if (name == MSTR(L"outputsize")) {
            if (type == TYPE_POINT2 && v.p2)
                // Pixels; a NaN gives 0, which the output size refuses.
                input.SetOutputSize(Vorlane::TruncateToInt(v.p2->x).value_or(0),
                                    Vorlane::TruncateToInt(v.p2->y).value_or(0));
            return;
        }
        FPValue value;
        switch (type) {
        case TYPE_FLOAT: value.Load(type, v.f); break;
        case TYPE_INT:
        case TYPE_BOOL: value.Load(type, v.i); break;
        case TYPE_POINT2:
            if (v.p2)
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
        case TYPE_TEXMAP:
            // Kept with the map's image-input maps, which the scene saves, as a sub-texture slot keeps it.
            if (Quendra::InputInstanceBase* imageInput = input.GetInputForParamId(id))
                map->SetImageInputMap(imageInput, v.r);
            SetImageFromTexmap(*map, id, dynamic_cast<Texmap*>(v.r));
            return;
        default: return; // strings are not set through the block
        }
        if (value.type != TYPE_VOID)
            input.SetInputByIdentifier(name.data(), &value);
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
