// Cloning the map, the clone following the map's results until it renders its own values, and the map's
// package file as the host's asset tracking sees it.
//
// A map's cache folder is named by its GUID, and a new clone shares it: it fills its outputs from the map's
// files and then shows the map's results. Once the clone renders values of its own, it stops following and,
// since the map still has that GUID, takes a new one: a map only ever writes a folder that no other map
// fills its outputs from, except the clones following it, which show what it writes.
#include "texmap/VorlaneTexMap.h"

#include "module/VorlaneTexMapClassDesc.h"
#include "scene/GraphValues.h"
#include "texmap/PackageFile.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/outputinstance.h>
#include <vorlane/framework/preset.h>

#include <hostsdk/Assert.h>
#include <hostsdk/Assets.h>
#include <hostsdk/Hold.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace {
constexpr const MCHAR* kPackageFileDescription = L"Orvantic Vorlane File";

bool SameGuid(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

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
    clone->mBeingCloned = true;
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
    clone->mBeingCloned = false;
    return clone;
}

VorlaneTexMap* VorlaneTexMap::FollowedMap() const
{
    for (VorlaneTexMap* map : LiveMaps())
        if (map != this && map->GetClone() == this)
            return map;
    return nullptr;
}

void VorlaneTexMap::PrepareOwnRender()
{
    if (mBeingCloned)
        return;
    bool renderAll = mShowsFollowedPixels;
    if (VorlaneTexMap* followed = FollowedMap()) {
        followed->SetClone(nullptr);
        renderAll = true;
    }
    // Another map with this GUID is rare: only then are the clones that follow this map (and show what it
    // renders) gathered.
    const auto sameGuid = [this](const VorlaneTexMap* map) {
        return map != this && SameGuid(map->mGuid, mGuid);
    };
    if (std::any_of(LiveMaps().begin(), LiveMaps().end(), sameGuid)) {
        std::set<VorlaneTexMap*> followers;
        for (VorlaneTexMap* map = this; map && followers.insert(map).second; map = map->GetClone()) {
        }
        const auto sharesFolder = [&](VorlaneTexMap* map) { return sameGuid(map) && !followers.count(map); };
        if (std::any_of(LiveMaps().begin(), LiveMaps().end(), sharesFolder)) {
            GUID guid;
            CoCreateGuid(&guid);
            for (VorlaneTexMap* follower : followers)
                follower->mGuid = guid;
            renderAll = true;
        }
    }
    mShowsFollowedPixels = false;
    if (!renderAll)
        return;
    if (Quendra::GraphInstance* graph = GetSelectedGraphInstance())
        for (const auto& outputInstance : graph->getOutputs())
            outputInstance->markDirty();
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
