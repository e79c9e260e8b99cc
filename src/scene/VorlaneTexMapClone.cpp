// Cloning the map, and its package file as the host's asset tracking sees it.
#include "texmap/VorlaneTexMap.h"

#include "module/VorlaneTexMapClassDesc.h"
#include "scene/GraphValues.h"
#include "texmap/PackageFile.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/preset.h>

#include <hostsdk/Assert.h>
#include <hostsdk/Assets.h>
#include <hostsdk/Hold.h>

namespace {
constexpr const MCHAR* kPackageFileDescription = L"Orvantic Vorlane File";

// The package file of one map for the host's asset tracking: read it, or point the map at another file
// (which loads that package, as the file button does).
class VorlaneTexMapCachePathAccessor final : public MaxSDK::AssetManagement::IAssetAccessor
{
public:
    explicit VorlaneTexMapCachePathAccessor(VorlaneTexMap* texMap) : mTexMap(texMap) { DbgAssert(mTexMap); }

    MaxSDK::AssetManagement::AssetUser GetAsset() const override
    {
        IParamBlock2* block = Block();
        return block ? block->GetAssetUser(VorlaneTexMap::kFilePathParam)
                     : MaxSDK::AssetManagement::AssetUser();
    }
    bool SetAsset(const MaxSDK::AssetManagement::AssetUser& asset) override
    {
        if (IParamBlock2* block = Block())
            block->SetValue(VorlaneTexMap::kFilePathParam, 0, asset);
        return true;
    }
    bool IsInputAsset() const override { return true; }
    MaxSDK::AssetManagement::AssetType GetAssetType() const override
    {
        return MaxSDK::AssetManagement::kBitmapAsset;
    }
    const MCHAR* GetAssetDesc() const override { return kPackageFileDescription; }
    const MCHAR* GetAssetClientDesc() const override { return kPackageFileDescription; }
    bool IsAssetPathWritable() const override { return true; }

private:
    IParamBlock2* Block() const
    {
        return mTexMap ? mTexMap->GetParamBlockByID(VorlaneTexMap::kParamsBlockId) : nullptr;
    }

    VorlaneTexMap* mTexMap;
};
} // namespace

RefTargetHandle VorlaneTexMap::Clone(RemapDir& remap)
{
    if (VorlaneTexMap* clone = GetClone())
        return clone;
    theHold.Suspend();
    auto* clone = static_cast<VorlaneTexMap*>(GetVorlaneTexMapClassDesc()->Create(FALSE));
    theHold.Resume();
    SetClone(clone);
    BaseClone(this, clone, remap);
    // The same GUID: the clone reads and writes the same cache files.
    clone->mGuid = mGuid;
    // The dynamic block is not copied: its description is this map's own, and the clone builds its block from
    // the package (the maps plugged into it are cloned below).
    for (int i : {kUVGenRef, kPresetsBlockRef, kParamsBlockRef, kTexOutRef})
        clone->ReplaceReference(i, remap.CloneRef(GetReference(i)));

    clone->mPlaybackRate = mPlaybackRate;
    clone->mStartTime = mStartTime;
    clone->mFilterType = mFilterType;
    clone->mEndCondition = mEndCondition;
    clone->mAlphaSource = mAlphaSource;
    clone->mAlphaAsMono = mAlphaAsMono;
    clone->mAlphaAsRGB = mAlphaAsRGB;
    clone->mPremultAlpha = mPremultAlpha;
    clone->mBitmapInfo = mBitmapInfo;
    clone->mValidity.SetEmpty();

    clone->mInput.GetSelection().mSelectedGraph = mInput.GetSelection().mSelectedGraph;
    const Quendra::GraphInstance* selected = FindSelectedGraphInstance();
    const Quendra::Preset values = Vorlane::CaptureGraphValues(selected);
    const Quendra::Preset* preset = selected ? &values : nullptr;

    const MSTR path = GetMap().GetFileName();
    if (!path.isNull() && Vorlane::PathExists(path.data())) {
        clone->LoadVorlanePackage(MaxSDK::Util::Path(path.data()), false, true, preset);
    } else if (mVorlanePackage) {
        // The file is gone: the clone is made from the package held, as a scene load makes it.
        const auto* assembly = mVorlanePackage->getAssemblyData();
        clone->ReplacePackage(Quendra::make_unique_aligned<Quendra::PackageDesc>(
            assembly ? assembly->data() : nullptr, assembly ? assembly->size() : 0,
            mVorlanePackage->getDescriptionXml().c_str()));
        clone->mPackagePath = mPackagePath;
        clone->mPackageName = mPackageName;
        // No path: the package held is made anew, without the report of a missing file.
        clone->LoadVorlanePackage(MaxSDK::Util::Path(), false, true, preset);
    }

    // The presets the user made, and the one selected, go with the copy.
    VorlaneInput::Selection& selection = clone->mInput.GetSelection();
    selection.mPresetsByGraph = mInput.GetSelection().mPresetsByGraph;
    selection.mSelectedPreset = mInput.GetSelection().mSelectedPreset;
    clone->PlugImageInputCopies(*this, remap);
    return clone;
}

void VorlaneTexMap::EnumAuxFiles(AssetEnumCallback& callback, DWORD flags)
{
    if ((flags & FILE_ENUM_CHECK_AWORK1) && TestAFlag(A_WORK1))
        return;
    if (flags & FILE_ENUM_ACCESSOR_INTERFACE) {
        if (auto* accessors = dynamic_cast<IEnumAuxAssetsCallback*>(&callback)) {
            VorlaneTexMapCachePathAccessor accessor(this);
            accessors->DeclareAsset(accessor);
        }
    } else if (IPathConfigMgr* paths = IPathConfigMgr::GetPathConfigMgr()) {
        paths->RecordInputAsset(GetMap(), callback, flags);
    }
    BitmapTex::EnumAuxFiles(callback, flags);
}
