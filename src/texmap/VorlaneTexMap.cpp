// The map object: construction, lookups, references, parameter blocks and the host overrides.
#include "texmap/VorlaneTexMap.h"

#include "module/VorlaneReport.h"
#include "module/VorlaneStrings.h"
#include "module/VorlaneTexMapClassDesc.h"
#include "module/VorlaneText.h"
#include "render/VorlaneRenderer.h"
#include "settings/OutputSize.h"
#include "settings/VorlaneSettingsManager.h"
#include "texmap/VorlaneTexMapBlocks.h"

#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>

#include <hostsdk/Assert.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/ParamDlg.h>

#include <algorithm>

namespace {
// The map's own bitmap before it shows an output: 64-bit colour, flag 2.
constexpr int kOwnBitmapType = 5;
constexpr DWORD kOwnBitmapFlags = 2;
// Notification that a bitmap changed, carrying its name.
constexpr int kBitmapChangedNotification = 19;

// The selection stores labels as wide strings, so labels are decoded from UTF-8 before any
// comparison.
std::wstring LabelOf(const Quendra::GraphInstance& graphInstance)
{
    return DecodeUtf8(graphInstance.getDesc().mLabel);
}
} // namespace

// A function-local static exists before the first map is constructed, whatever the order in which
// globals are set up; the constructor appends to it and the destructor erases from it.
std::vector<VorlaneTexMap*>& VorlaneTexMap::LiveMaps()
{
    static std::vector<VorlaneTexMap*> maps;
    return maps;
}

// Parameter block descriptions are registered before the class descriptor makes the automatic
// blocks from them. The UV generator and texture output go in through ReplaceReference, so
// SetReference stores them in their fields.
VorlaneTexMap::VorlaneTexMap()
{
    LiveMaps().push_back(this);
    mInput.SetParentVorlane(this);
    GenerateNewGuid();
    VorlaneTexMapBlocks::Register();
    GetVorlaneTexMapClassDesc()->MakeAutoParamBlocks(this);
    ReplaceReference(kUVGenRef, GetNewDefaultUVGen());
    ReplaceReference(kTexOutRef, GetNewDefaultTextureOutput());

    const Vorlane::VorlaneSettings settings = Vorlane::VorlaneSettingsManager::CurrentSettings();
    mBitmapInfo.SetType(kOwnBitmapType);
    mBitmapInfo.SetFlags(kOwnBitmapFlags);
    // The bitmap's sides come from the global settings and are narrowed to WORD as BitmapInfo
    // takes them.
    mBitmapInfo.SetWidth(static_cast<WORD>(Vorlane::BitmapSide(settings.mGlobalX)));
    mBitmapInfo.SetHeight(static_cast<WORD>(Vorlane::BitmapSide(settings.mGlobalY)));
    mBitmap = TheManager->Create(&mBitmapInfo);
    // Created here, so the map deletes it in the destructor or when SetBitmap replaces it.
    mOwnsBitmap = true;
}

VorlaneTexMap::~VorlaneTexMap()
{
    std::vector<VorlaneTexMap*>& maps = LiveMaps();
    // Erases every entry equal to this, so the list holds no dangling pointer after destruction.
    maps.erase(std::remove(maps.begin(), maps.end(), this), maps.end());
    if (mOwnsBitmap && mBitmap)
        mBitmap->DeleteThis();
    mBitmap = nullptr;
    DiscardViewportTexture();
    ClearQtParameterDialogs();
    ClearVorlaneOutputs();
    // The graph instances go before their package; destroying one stops the work the renderer does for it.
    ReplacePackage(nullptr);
    // The dynamic block goes before its description.
    DeleteAllRefsFromMe();
}

VorlaneTexMap* VorlaneTexMap::FromHandle(AnimHandle handle)
{
    // Handle 0 gives null without a lookup; an animatable of another class gives null through the
    // dynamic_cast.
    return handle ? dynamic_cast<VorlaneTexMap*>(Animatable::GetAnimByHandle(handle)) : nullptr;
}

VorlaneTexMap* VorlaneTexMap::GetTexMapFromGraph(const Quendra::GraphInstance* graphInstance)
{
    // The graph instance's user value is read as the owning map's handle, so an instance whose map
    // is gone resolves to null.
    return graphInstance ? FromHandle(static_cast<AnimHandle>(graphInstance->getUserValue())) : nullptr;
}

Quendra::GraphInstance* VorlaneTexMap::GetSelectedGraphInstance()
{
    VorlaneInput::Selection& selection = mInput.GetSelection();
    // Writes the first graph's label into the selection the first time, so later lookups and saves
    // name a graph explicitly.
    if (!mGraphInstances.empty() && selection.mSelectedGraph.isNull())
        selection.mSelectedGraph = MSTR(LabelOf(*mGraphInstances.front()));
    return FindSelectedGraphInstance();
}

Quendra::GraphInstance* VorlaneTexMap::FindSelectedGraphInstance() const
{
    if (mGraphInstances.empty())
        return nullptr;
    const MSTR& selected = mInput.GetSelection().mSelectedGraph;
    // A null selection picks the first instance without storing it; the const lookup leaves the
    // selection untouched.
    if (selected.isNull())
        return mGraphInstances.front().get();
    for (const auto& graphInstance : mGraphInstances) {
        if (LabelOf(*graphInstance) == selected.ToStdWString())
            return graphInstance.get();
    }
    // The twin reports as the function it stands in for.
    assert1(__LINE__, __FILE__, "VorlaneTexMap::GetSelectedGraphInstance", "false");
    return nullptr;
}

// Turns the raw pointer back into the shared_ptr held in mGraphInstances, which the wrapper
// queues; null when nothing is selected.
std::shared_ptr<Quendra::GraphInstance> VorlaneTexMap::SelectedGraphShared()
{
    const Quendra::GraphInstance* selected = GetSelectedGraphInstance();
    for (const auto& graphInstance : mGraphInstances) {
        if (graphInstance.get() == selected)
            return graphInstance;
    }
    return nullptr;
}

Quendra::InputInstanceBase* VorlaneTexMap::GetInputByIdentifier(std::string_view identifier) const
{
    // Uses the const lookup, so asking for an input never stores a selection; the first exact
    // identifier match wins.
    const Quendra::GraphInstance* graphInstance = FindSelectedGraphInstance();
    if (!graphInstance)
        return nullptr;
    for (const auto& input : graphInstance->getInputs()) {
        if (std::string_view(input->getDesc().mIdentifier) == identifier)
            return input.get();
    }
    return nullptr;
}

Quendra::OutputInstance* VorlaneTexMap::FindOutputInstance(std::uint32_t graphInstanceId,
                                                           std::uint32_t outputUid) const
{
    // Found by id rather than by a kept pointer, so a render result for an instance the map
    // released finds nothing.
    for (const auto& graphInstance : mGraphInstances) {
        if (graphInstance->getId() == graphInstanceId)
            return graphInstance->findOutput(outputUid);
    }
    return nullptr;
}

std::string VorlaneTexMap::ReportName() const
{
    const std::wstring name = GetName().ToStdWString();
    // A map named Wood reads as map "Wood"; an empty name gives a fixed phrase.
    return name.empty() ? std::string("a map without a name") : "map \"" + EncodeUtf8(name) + "\"";
}

void VorlaneTexMap::SetPackageName(const WStr& path)
{
    MaxSDK::Util::Path leaf(path);
    // Keeps only the last component: a\b\c becomes c.
    mPackageName = leaf.StripToLeaf().GetString();
}

void VorlaneTexMap::GenerateNewGuid()
{
    CoCreateGuid(&mGuid);
}

void VorlaneTexMap::SetDynamicBlockDesc(std::unique_ptr<ParamBlockDesc2> desc)
{
    // Takes ownership; the previous description is destroyed here.
    mDynamicBlockDesc = std::move(desc);
}

void VorlaneTexMap::GetImageInputSize(int& width, int& height) const
{
    // Anything other than an Int2 input named "$outputsize", or no selected graph at all, falls
    // back to the settings' size.
    const auto* size = dynamic_cast<const Quendra::InputInstanceInt2*>(GetInputByIdentifier("$outputsize"));
    if (!size) {
        const Vorlane::VorlaneSettings settings = Vorlane::VorlaneSettingsManager::CurrentSettings();
        width = Vorlane::BitmapSide(settings.mGlobalX);
        height = Vorlane::BitmapSide(settings.mGlobalY);
        return;
    }
    // Each value is a log2 clamped to [0, kMaxOutputSizeLog2]: {10, 9} gives 1024 by 512, and -1
    // gives 1.
    const auto side = [](int log2) { return 1 << std::clamp(log2, 0, Vorlane::kMaxOutputSizeLog2); };
    width = side(size->mValue[0]);
    height = side(size->mValue[1]);
}

Class_ID VorlaneTexMap::ClassID()
{
    return VORLANE_TEXMAP_CLASS_ID;
}

void VorlaneTexMap::GetClassName(MSTR& s)
{
    s = MSTR(GetString(IDS_CLASS_NAME));
}

MSTR VorlaneTexMap::SubAnimName(int i)
{
    static const int kNames[kNumRefs] = {IDS_COORDINATES, IDS_PARAMETERS, IDS_TWEAKS, IDS_PRESETS,
                                         IDS_OUTPUT_SETTINGS};
    // Names are indexed by reference number; an index outside them asserts and gives an empty
    // name.
    if (i < 0 || i >= kNumRefs) {
        DbgAssert(false);
        return MSTR();
    }
    return MSTR(GetString(kNames[i]));
}

RefTargetHandle VorlaneTexMap::GetReference(int i)
{
    switch (i) {
    case kUVGenRef: return mUVGen;
    case kParamsBlockRef: return mParamsBlock;
    case kDynamicBlockRef: return mDynamicBlock;
    case kPresetsBlockRef: return mPresetsBlock;
    case kTexOutRef: return mTexOut;
    default: return nullptr;
    }
}

void VorlaneTexMap::SetReference(int i, RefTargetHandle target)
{
    switch (i) {
    // dynamic_cast stores null for a target that is not of the slot's type.
    case kUVGenRef: mUVGen = dynamic_cast<UVGen*>(target); break;
    case kParamsBlockRef: mParamsBlock = dynamic_cast<IParamBlock2*>(target); break;
    case kDynamicBlockRef: mDynamicBlock = dynamic_cast<IParamBlock2*>(target); break;
    case kPresetsBlockRef: mPresetsBlock = dynamic_cast<IParamBlock2*>(target); break;
    case kTexOutRef: mTexOut = dynamic_cast<TextureOutput*>(target); break;
    default: break;
    }
}

RefResult VorlaneTexMap::NotifyRefChanged(const Interval&, RefTargetHandle hTarget, PartID&,
                                          RefMessage message, BOOL)
{
    switch (message) {
    case REFMSG_TARGET_DELETED:
        // Every slot holding the deleted target is cleared, not only the first.
        for (int i = 0; i < kNumRefs; ++i) {
            if (GetReference(i) == hTarget)
                SetReference(i, nullptr);
        }
        break;
    case REFMSG_CHANGE:
        if (hTarget && hTarget == mDynamicBlock) {
            // The block reports which parameter changed; the UI for it is invalidated whether or
            // not an id is given.
            const ParamID changed = mDynamicBlock->LastNotifyParamID();
            VorlaneTexMapClassDesc* classDesc = GetVorlaneTexMapClassDesc();
            classDesc->InvalidateUI(classDesc->GetParamBlockDescByID(mDynamicBlock->ID()), changed, -1);
            // Only a specific parameter id invalidates the cached validity and the viewport
            // texture.
            if (changed != -1) {
                mValidity.SetEmpty();
                DiscardViewportTexture();
            }
            // A texture-map parameter changes when it is set and when the map it holds changes.
            if (mDynamicBlockDesc && mDynamicBlockDesc->IDtoIndex(changed) >= 0 &&
                mDynamicBlockDesc->GetParamDef(changed).type == TYPE_TEXMAP)
                ImageParamChanged(changed);
        }
        break;
    case kClearDynamicParamsMessage: mInput.ClearDynamicParams(mDynamicBlockDesc.get()); break;
    default: break;
    }
    // Every message is answered as handled.
    return REF_SUCCEED;
}

IParamBlock2* VorlaneTexMap::GetParamBlock(int i)
{
    switch (i) {
    // The UV generator's and texture output's own block 0 stand at indices 0 and 4, matching the
    // reference order.
    case 0: return mUVGen ? mUVGen->GetParamBlock(0) : nullptr;
    case 1: return mParamsBlock;
    case 2: return mDynamicBlock;
    case 3: return mPresetsBlock;
    case 4: return mTexOut ? mTexOut->GetParamBlock(0) : nullptr;
    default: DbgAssert(false); return nullptr;
    }
}

IParamBlock2* VorlaneTexMap::GetParamBlockByID(BlockID id)
{
    // Ids 0 to 4 map straight to indices; -1 gives null without an assertion, any other id
    // asserts.
    if (id >= 0 && id <= 4)
        return GetParamBlock(id);
    DbgAssert(id == -1);
    return nullptr;
}

void VorlaneTexMap::Update(TimeValue t, Interval& valid)
{
    // Only the UV generator narrows the validity interval passed in.
    if (mUVGen)
        mUVGen->Update(t, valid);
}

void VorlaneTexMap::Reset()
{
    // Only the coordinates and texture output return to defaults; the package and inputs stay, and
    // the emptied validity forces a new evaluation.
    ReplaceReference(kUVGenRef, GetNewDefaultUVGen());
    ReplaceReference(kTexOutRef, GetNewDefaultTextureOutput());
    mValidity.SetEmpty();
}

ParamDlg* VorlaneTexMap::CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp)
{
    // The panel exists before rollouts are rebuilt into it, and they are rebuilt only when a
    // package supplies a selected graph's inputs.
    mInput.CreateInputPanel(hwMtlEdit, imp);
    if (HasPackage())
        RebuildRollouts();
    return mInput.GetMasterParamDlg();
}

ULONG VorlaneTexMap::Requirements(int subMtlNum)
{
    // Without a UV generator: no requirements, UVW source 0, map channel 1, tiling 0.
    return mUVGen ? mUVGen->Requirements(subMtlNum) : 0;
}

int VorlaneTexMap::GetUVWSource()
{
    return mUVGen ? mUVGen->GetUVWSource() : 0;
}

int VorlaneTexMap::GetMapChannel()
{
    return mUVGen ? mUVGen->GetMapChannel() : 1;
}

int VorlaneTexMap::GetTextureTiling()
{
    return mUVGen ? mUVGen->GetTextureTiling() : 0;
}

void VorlaneTexMap::SetOutputLevel(TimeValue t, float level)
{
    if (mTexOut)
        mTexOut->SetOutputLevel(t, level);
}

void VorlaneTexMap::SetMapName(const MCHAR* name, bool)
{
    SetName(MSTR(name));
    // The asset is looked up by name as a bitmap asset, only when the asset manager is available.
    if (auto* assets = MaxSDK::AssetManagement::IAssetManager::GetInstance())
        mBitmapInfo.SetAsset(assets->GetAsset(name, MaxSDK::AssetManagement::kBitmapAsset));
}

const MaxSDK::AssetManagement::AssetUser& VorlaneTexMap::GetMap()
{
    // Re-read from the package file parameter on every call, so the returned asset follows that
    // parameter.
    if (mParamsBlock)
        mBitmapInfo.SetAsset(mParamsBlock->GetAssetUser(kFilePathParam));
    return mBitmapInfo.GetAsset();
}

void VorlaneTexMap::SetBitmap(Bitmap* bitmap)
{
    // Passing the bitmap already held does nothing; otherwise it would be deleted and then kept.
    if (bitmap == mBitmap)
        return;
    if (mOwnsBitmap && mBitmap)
        mBitmap->DeleteThis();
    mBitmap = bitmap;
    // A bitmap given from outside is owned from now on and deleted with the map or on the next
    // replacement.
    mOwnsBitmap = true;
}

void VorlaneTexMap::fnReload()
{
    // The name is copied into a local string that stays alive through the broadcast, whose
    // parameter takes a non-const pointer.
    MSTR name(mBitmapInfo.Name());
    BroadcastNotification(kBitmapChangedNotification, const_cast<MCHAR*>(name.data()));
}
