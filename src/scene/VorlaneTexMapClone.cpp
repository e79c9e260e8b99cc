// Copying the map, and the map's package file as the host's asset tracking sees it.
//
// A copy is a map of its own from the start: it holds what the map holds at that moment (the package as
// held, every graph's values, the selection and presets, copies of the maps plugged into every graph's image
// inputs)
// under a GUID, and so a cache folder, of its own. When the map's pixels are those of its values, the copy
// takes them from memory; otherwise it renders its own values. Nothing of either map reaches the other
// afterwards.
#include "texmap/VorlaneTexMap.h"

#include "browser/PackageBrowserParamDlg.h"
#include "cache/VorlaneCache.h"
#include "module/HoldSuspended.h"
#include "module/VorlaneTexMapClassDesc.h"
#include "outputs/VorlaneOutput.h"

#include <vorlane/framework/channelusage.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/outputinstance.h>

#include <hostsdk/Assert.h>
#include <hostsdk/Assets.h>

#include <algorithm>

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
    VorlaneTexMap* copy = nullptr;
    {
        const Vorlane::HoldSuspended suspended;
        copy = static_cast<VorlaneTexMap*>(GetVorlaneTexMapClassDesc()->Create(FALSE));
    }
    BaseClone(this, copy, remap);
    // The dynamic block is not copied: its description is this map's own, and the copy builds its block from
    // its values (the maps plugged into it are copied below).
    for (int i : {kUVGenRef, kPresetsBlockRef, kParamsBlockRef, kTexOutRef})
        copy->ReplaceReference(i, remap.CloneRef(GetReference(i)));

    copy->mPlaybackRate = mPlaybackRate;
    copy->mStartTime = mStartTime;
    copy->mFilterType = mFilterType;
    copy->mEndCondition = mEndCondition;
    copy->mAlphaSource = mAlphaSource;
    copy->mAlphaAsMono = mAlphaAsMono;
    copy->mAlphaAsRGB = mAlphaAsRGB;
    copy->mPremultAlpha = mPremultAlpha;
    copy->mBitmapInfo = mBitmapInfo;
    copy->mValidity.SetEmpty();

    // The copy keeps the GUID it was made with, and so a cache folder of its own.
    const bool showsItsValues = ShowsItsValues();
    copy->CopyPackageAndValues(*this);
    copy->CopyOutputs(*this, showsItsValues);
    copy->RebuildRollouts();
    copy->PlugImageInputCopies(*this, remap, showsItsValues);
    if (!showsItsValues)
        copy->RenderSelectedGraph();
    copy->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL, TRUE);
    return copy;
}

void VorlaneTexMap::CopyPackageAndValues(const VorlaneTexMap& map)
{
    mLockResolutionRatio = map.mLockResolutionRatio;
    mPackagePath = map.mPackagePath;
    mPackageName = map.mPackageName;
    mPackageFileTime = map.mPackageFileTime;
    if (map.mVorlanePackage) {
        // The package as the map holds it, never the file again, which may have changed since.
        const auto* assembly = map.mVorlanePackage->getAssemblyData();
        ReplacePackage(Quendra::make_unique_aligned<Quendra::PackageDesc>(
            assembly ? assembly->data() : nullptr, assembly ? assembly->size() : 0,
            map.mVorlanePackage->getDescriptionXml().c_str()));
    }
    if (map.mUnrestored) {
        // What a scene held for a map it could not restore goes with the copy, to be saved as it was read.
        mUnrestored = std::make_unique<UnrestoredPackage>();
        mUnrestored->chunk = map.mUnrestored->chunk;
        mUnrestored->values = map.mUnrestored->values;
        for (const auto& [uid, kept] : map.mUnrestored->plugs)
            KeepUnrestoredPlug(uid, kept ? kept->GetRef() : nullptr);
    }
    mInput.GetSelection() = map.mInput.GetSelection();
    CreateGraphInstances();
    // Both packages come from one description: their graphs stand in the same order.
    const std::size_t graphs = std::min(mGraphInstances.size(), map.mGraphInstances.size());
    for (std::size_t i = 0; i < graphs; ++i)
        mGraphInstances[i]->copyValuesFrom(*map.mGraphInstances[i]);
}

void VorlaneTexMap::CopyOutputs(const VorlaneTexMap& map, bool showsItsValues)
{
    Quendra::GraphInstance* graph = GetSelectedGraphInstance();
    const Quendra::GraphInstance* mapGraph = map.FindSelectedGraphInstance();
    if (graph && mapGraph) {
        for (const auto& outputInstance : graph->getOutputs()) {
            if (!outputInstance->isEnabled())
                continue;
            VorlaneOutput* shown =
                showsItsValues
                    ? VorlaneOutput::FromOutputInstance(mapGraph->findOutput(outputInstance->getDesc().mUid))
                    : nullptr;
            VorlaneOutput* output =
                shown ? CopyOutput(*shown, outputInstance.get()) : CreateVorlaneOutput(outputInstance.get());
            if (!output)
                continue; // a new output instance is dirty: rendered with the rest, or at the next render
            mVorlaneOutputs.push_back(output);
            if (shown) {
                outputInstance->takeDirty(); // it shows its values' pixels
                Vorlane::VorlaneCache::GetInstance().CopyOutputFile(*shown, *output);
            }
        }
    }
    if (map.mPreviewOutputName.empty())
        ChoosePreviewOutput();
    else
        SetPreviewOutput(map.mPreviewOutputName, Quendra::ChannelUsage_Unknown);
    RemapOutputChannels();
    PackageBrowserParamDlg::ShowMap(*this);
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
