/*
 * Binds one framework output instance to a host bitmap texture. The constructor or Initialize
 * writes this object's animatable handle into the instance's user value, and FromOutputInstance
 * turns that value back into the object. SetupBitmapInfo prepares the bitmap description.
 * UpdateVorlaneOutput copies each render result into the bitmap, replacing the bitmap when the
 * size changes. SetBitmap and FreeBitmap keep the sampler and the parent map's view of the bitmap
 * in step, while shading, viewport display and most host queries go through the parent map,
 * falling back to neutral values without one.
 */
#include "outputs/VorlaneOutput.h"

#include "cache/VorlaneCache.h"
#include "module/VorlaneOutputClassDesc.h"
#include "module/VorlaneText.h"
#include "outputs/PixelCopy.h"
#include "texmap/VorlaneTexMap.h"

#include <vorlane/framework/outputinstance.h>

#include <hostsdk/Assert.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/ShadeContext.h>
#include <hostsdk/TexHandle.h>

namespace {
constexpr int kNotifyBitmapChanged = 19;
constexpr ULONG kReleaseTexturesProperty = 80;
constexpr ULONG kBitmapProperty = 273;

// FILTER_SAT maps to summed-area, FILTER_NADA to no filter, and every other type, including the
// default FILTER_PYR, to pyramid.
UINT BitmapFilterOf(int filterType)
{
    switch (filterType) {
    case FILTER_SAT: return BMM_FILTER_SUM;
    case FILTER_NADA: return BMM_FILTER_NONE;
    default: return BMM_FILTER_PYRAMID;
    }
}

// Colour usages get 2.2 and data usages get 1.0; any other usage keeps the gamma the info already
// holds.
float GammaOf(int channelUsage, float current)
{
    switch (channelUsage) {
    case Quendra::ChannelUsage_Diffuse:
    case Quendra::ChannelUsage_BaseColor:
    case Quendra::ChannelUsage_Emissive:
    case Quendra::ChannelUsage_Specular: return 2.2f;
    case Quendra::ChannelUsage_Opacity:
    case Quendra::ChannelUsage_Bump:
    case Quendra::ChannelUsage_Height:
    case Quendra::ChannelUsage_Glossiness:
    case Quendra::ChannelUsage_Roughness:
    case Quendra::ChannelUsage_Metallic: return 1.0f;
    default: return current;
    }
}
} // namespace

VorlaneOutput::VorlaneOutput(VorlaneTexMap* parent, Quendra::OutputInstance* outputInstance)
    : mSampler(std::make_unique<Vorlane::VorlaneSampler>()), mVorlaneOutputSource(outputInstance)
{
    if (parent)
        mParentVorlane.SetRef(parent);
    // The handle is stamped only when an instance was given; otherwise Initialize attaches and
    // stamps one later.
    StampOutputInstance();
}

VorlaneOutput::~VorlaneOutput()
{
    mVorlaneOutputSource = nullptr;
    FreeBitmap();
    ReleaseTexHandle();
}

void VorlaneOutput::Initialize(Quendra::OutputInstance* output, VorlaneTexMap* ParentVorlane)
{
    DbgAssert(output);
    DbgAssert(ParentVorlane);
    mVorlaneOutputSource = output;
    mParentVorlane.SetRef(ParentVorlane);
    StampOutputInstance();
    // ReplaceReference ends in SetReference, which stores the new texture output in mTexout.
    ReplaceReference(0, GetNewDefaultTextureOutput());
}

VorlaneOutput* VorlaneOutput::FromOutputInstance(const Quendra::OutputInstance* outputInstance)
{
    // A user value of 0 means no handle was stamped. The dynamic_cast yields null when the handle
    // now names an object of another class.
    if (!outputInstance || outputInstance->getUserValue() == 0)
        return nullptr;
    return dynamic_cast<VorlaneOutput*>(
        Animatable::GetAnimByHandle(static_cast<AnimHandle>(outputInstance->getUserValue())));
}

void VorlaneOutput::StampOutputInstance()
{
    if (mVorlaneOutputSource)
        mVorlaneOutputSource->setUserValue(Animatable::GetHandleByAnim(this));
}

VorlaneTexMap* VorlaneOutput::GetParentVorlane() const
{
    return dynamic_cast<VorlaneTexMap*>(mParentVorlane.GetRef());
}

std::wstring VorlaneOutput::GetOutputLabel() const
{
    if (!mVorlaneOutputSource)
        return L"Invalid Vorlane Output";
    return DecodeUtf8(mVorlaneOutputSource->getDesc().mLabel);
}

std::wstring VorlaneOutput::GetChannelUsageName() const
{
    if (!mVorlaneOutputSource)
        return L"InvalidOutput";
    return DecodeUtf8(mVorlaneOutputSource->getDesc().firstChannelUsageName());
}

int VorlaneOutput::GetChannelUsage() const
{
    return mVorlaneOutputSource ? mVorlaneOutputSource->getDesc().firstChannelUsage()
                                : Quendra::ChannelUsage_Unknown;
}

std::uint32_t VorlaneOutput::GetOutputUid() const
{
    return mVorlaneOutputSource ? mVorlaneOutputSource->getDesc().mUid : 0;
}

void VorlaneOutput::SetupBitmapInfo(Quendra::OutputInstance* outputInstance, const VorlaneTexture* result)
{
    // Without a result, the width and height stay as the info already had them, and only the
    // format comes from the instance.
    int format = 0;
    if (result) {
        format = result->format;
        mBitmapInfo.SetWidth(result->width);
        mBitmapInfo.SetHeight(result->height);
    } else if (outputInstance) {
        format = outputInstance->getDesc().mFormat;
    }
    mBitmapInfo.SetCustomFlag(mBitmapInfo.GetCustomFlag() | BMM_CUSTOM_GAMMA);
    mBitmapInfo.SetCustomGamma(1.0f);
    if (outputInstance)
        mBitmapInfo.SetGamma(GammaOf(outputInstance->getDesc().firstChannelUsage(), mBitmapInfo.Gamma()));
    const int storageType = Vorlane::GetBitmapStorageType(format);
    // A format with no storage type still gets 32-bit true colour, so the info always names a
    // type.
    mBitmapInfo.SetType(storageType != BMM_NO_TYPE ? storageType : BMM_TRUE_32);
}

void VorlaneOutput::UpdateVorlaneOutput(const VorlaneTexture& result, std::uint64_t resultBytes,
                                        bool writeCache)
{
    // Formats the copy cannot read are rejected before anything changes: no new bitmap, no copy
    // and no cache write.
    if (Vorlane::GetBitmapStorageType(result.format) == BMM_NO_TYPE)
        return;
    DbgAssert(mVorlaneOutputSource);
    VorlaneTexMap* parent = GetParentVorlane();
    // Only an existing bitmap is updated; this method never makes the first one.
    if (!mVorlaneOutputSource || !mOutputBitmap || !parent)
        return;

    if (result.width != mOutputBitmap->Width() || result.height != mOutputBitmap->Height()) {
        mBitmapInfo.SetWidth(result.width);
        mBitmapInfo.SetHeight(result.height);
        // The new bitmap is created from mBitmapInfo with the result's size. If creation fails,
        // the old bitmap, now the wrong size, is freed and the output shows nothing.
        Bitmap* bitmap = TheManager->Create(&mBitmapInfo);
        if (!bitmap) {
            FreeBitmap();
            return;
        }
        SetBitmap(bitmap); // a parent that showed the old bitmap shows the new one
        // The description is read back from the created storage, so mBitmapInfo matches what
        // exists.
        mBitmapInfo = bitmap->Storage()->bi;
    }

    int StorageType = BMM_NO_TYPE;
    if (mOutputBitmap->Storage()->GetStoragePtr(&StorageType)) {
        switch (mBitmapInfo.Type()) {
        case BMM_TRUE_32: DbgAssert(StorageType == BMM_TRUE_24); break;
        case BMM_TRUE_64: DbgAssert(StorageType == BMM_TRUE_48); break;
        case BMM_FLOAT_RGBA_32: DbgAssert(StorageType == BMM_FLOAT_RGB_32); break;
        default: break;
        }
    }
    // The copy checks the sizes and the storage's real layout itself, so a storage of another layout than
    // expected gets its pixels through PutPixels rather than past its memory.
    Vorlane::CopyPixels(result, resultBytes, *mOutputBitmap);
    mBitmapInfo = mOutputBitmap->Storage()->bi;
    // The filter is reapplied and marked dirty after the copy, so its data is rebuilt from the new
    // pixels.
    RefreshFilter();
    if (writeCache)
        Vorlane::VorlaneCache::GetInstance().WriteOutputToDisk(this, result);
}

void VorlaneOutput::RefreshFilter()
{
    if (!mOutputBitmap)
        return;
    mOutputBitmap->SetFilter(BitmapFilterOf(mFilterType));
    if (BitmapFilter* filter = mOutputBitmap->Filter())
        filter->MakeDirty();
}

void VorlaneOutput::FreeBitmap()
{
    // The sampler is cleared even when there is no bitmap, so it never keeps a pointer to a
    // deleted one.
    mSampler->SetBitmap(nullptr, mAlphaSource);
    if (!mOutputBitmap)
        return;
    // The parent forgets the pointer before deletion, so it is not left holding a dangling bitmap.
    if (VorlaneTexMap* parent = GetParentVorlane())
        parent->ForgetBitmap(mOutputBitmap);
    mOutputBitmap->DeleteThis();
    mOutputBitmap = nullptr;
}

void VorlaneOutput::ReleaseTexHandle()
{
    if (mTexHandle) {
        mTexHandle->DeleteThis();
        mTexHandle = nullptr;
    }
}

MSTR VorlaneOutput::getParentGraphName()
{
    VorlaneTexMap* parent = GetParentVorlane();
    return parent ? parent->GetName() : MSTR();
}

int VorlaneOutput::Proc(RemapDir& remap)
{
    // After cloning, the parent reference moves to the copied map when the remap directory has
    // one; otherwise it keeps the original.
    if (ReferenceTarget* parent = mParentVorlane.GetRef())
        if (ReferenceTarget* copy = remap.FindMapping(parent))
            mParentVorlane.SetRef(copy);
    return TRUE;
}

void VorlaneOutput::DeleteThis()
{
    if (!mVorlaneOutputSource)
        delete this;
}

Class_ID VorlaneOutput::ClassID()
{
    return VORLANE_OUTPUT_CLASS_ID;
}

Animatable* VorlaneOutput::SubAnim(int i)
{
    return i == 0 ? mTexout : nullptr;
}

MSTR VorlaneOutput::SubAnimName(int i)
{
    return i == 0 ? MSTR(L"Vorlane Texture Output") : MSTR();
}

RefTargetHandle VorlaneOutput::GetReference(int i)
{
    return i == 0 ? mTexout : nullptr;
}

void VorlaneOutput::SetReference(int i, RefTargetHandle target)
{
    // A target that is not a TextureOutput leaves mTexout null.
    if (i == 0)
        mTexout = dynamic_cast<TextureOutput*>(target);
}

BaseInterface* VorlaneOutput::GetInterface(Interface_ID id)
{
    // The two casts select the FPMixinInterface base reached through BitmapTex.
    if (id == BITMAPTEX_INTERFACE)
        return static_cast<FPMixinInterface*>(static_cast<BitmapTex*>(this));
    return ReferenceTarget::GetInterface(id);
}

int VorlaneOutput::SetProperty(ULONG id, void* data)
{
    switch (id) {
    case kReleaseTexturesProperty: ReleaseTexHandle(); return 1;
    case kBitmapProperty: SetBitmap(static_cast<Bitmap*>(data)); return 1;
    default: return 0;
    }
}

void VorlaneOutput::Update(TimeValue t, Interval&)
{
    // Stores the time that RenderBitmap later uses.
    mEvaluationTime = t;
    mUpdateValidity = FOREVER;
    mDisplayValidity = FOREVER;
}

Interval VorlaneOutput::Validity(TimeValue t)
{
    Interval valid = FOREVER;
    Update(t, valid);
    return mValidity;
}

ULONG VorlaneOutput::LocalRequirements(int subMtlNum)
{
    VorlaneTexMap* parent = GetParentVorlane();
    return parent ? parent->LocalRequirements(subMtlNum) : 0;
}

AColor VorlaneOutput::EvalColor(ShadeContext& sc)
{
    // Magenta is returned uncached when maps are off or there is no UV generator. Without a
    // bitmap, magenta is cached for the shade context.
    AColor colour = Vorlane::kMagenta;
    UVGen* uvGen = GetTheUVGen();
    if (!sc.doMaps || !uvGen)
        return colour;
    if (sc.GetCache(this, colour))
        return colour;
    if (GetGBufID())
        sc.SetGBufferID(static_cast<int>(GetGBufID()));
    if (mOutputBitmap)
        colour = Vorlane::EvalSampledColour(sc, *uvGen, *mSampler, mTexout, mPremultAlpha);
    sc.PutCache(this, colour);
    return colour;
}

float VorlaneOutput::EvalMono(ShadeContext& sc)
{
    float mono = 0.0f;
    UVGen* uvGen = GetTheUVGen();
    // Unlike EvalColor, the value is cached only when a bitmap and a UV generator produced it;
    // otherwise 0 is returned uncached.
    if (!sc.doMaps)
        return mono;
    if (sc.GetCache(this, mono))
        return mono;
    if (mOutputBitmap && uvGen) {
        mono = uvGen->EvalUVMapMono(sc, mSampler.get(), FALSE);
        if (mTexout)
            mono = mTexout->Filter(mono);
        sc.PutCache(this, mono);
    }
    return mono;
}

Point3 VorlaneOutput::EvalNormalPerturb(ShadeContext& sc)
{
    UVGen* uvGen = GetTheUVGen();
    if (!sc.doMaps || !mOutputBitmap || !uvGen)
        return Point3();
    Vorlane::VorlaneSampler sampler;
    sampler.SetBitmap(mOutputBitmap, mAlphaSource);
    // The derivative is taken with a separate sampler over the current bitmap and alpha source,
    // and it is filtered unless the filter type is FILTER_NADA.
    const Point2 slope = uvGen->EvalDeriv(sc, &sampler, mFilterType != FILTER_NADA);
    Point3 dPdu, dPdv;
    uvGen->GetBumpDP(sc, dPdu, dPdv);
    // The slope is scaled by 0.01 and combined with the bump vectors as du x dPdu + dv x dPdv: a
    // slope of (1, 0) with dPdu = (1, 0, 0) gives (0.01, 0, 0).
    const float du = slope.x * 0.01f, dv = slope.y * 0.01f;
    const Point3 perturbation(dPdu.x * du + dPdv.x * dv, dPdu.y * du + dPdv.y * dv,
                              dPdu.z * du + dPdv.z * dv);
    return mTexout ? mTexout->Filter(perturbation) : perturbation;
}

void VorlaneOutput::RenderBitmap(TimeValue, Bitmap* bm, float scale3D, BOOL filter)
{
    // The time passed in is ignored; the time of the last Update is used instead.
    Texmap::RenderBitmap(mEvaluationTime, bm, scale3D, filter);
}

void VorlaneOutput::ActivateTexDisplay(BOOL onOff)
{
    if (!onOff)
        ReleaseTexHandle();
}

DWORD_PTR VorlaneOutput::GetActiveTexHandle(TimeValue t, TexHandleMaker& thmaker)
{
    // The handle is made once and kept until ReleaseTexHandle. When no DIB can be made, 0 is
    // returned and the next call tries again.
    if (!mTexHandle) {
        BITMAPINFO* dib = GetVPDisplayDIB(t, thmaker, mViewportImageValidity, FALSE, 0, 0);
        if (!dib)
            return 0;
        mTexHandle = thmaker.MakeHandle(dib);
    }
    return mTexHandle ? mTexHandle->GetHandle() : 0;
}

BITMAPINFO* VorlaneOutput::GetVPDisplayDIB(TimeValue, TexHandleMaker& thmaker, Interval& valid, BOOL,
                                           int forceW, int forceH)
{
    UVGen* uvGen = GetTheUVGen();
    if (!uvGen || !mOutputBitmap)
        return nullptr;
    valid = mDisplayValidity;
    return thmaker.BitmapToDIB(mOutputBitmap, uvGen->SymFlags(), 0, forceW, forceH);
}

UVGen* VorlaneOutput::GetTheUVGen()
{
    VorlaneTexMap* parent = GetParentVorlane();
    return parent ? parent->GetTheUVGen() : nullptr;
}

int VorlaneOutput::GetUVWSource()
{
    VorlaneTexMap* parent = GetParentVorlane();
    return parent ? parent->GetUVWSource() : 0;
}

int VorlaneOutput::GetMapChannel()
{
    UVGen* uvGen = GetTheUVGen();
    // Map channel 1 is the fallback when there is no UV generator.
    return uvGen ? uvGen->GetMapChannel() : 1;
}

int VorlaneOutput::GetTextureTiling()
{
    VorlaneTexMap* parent = GetParentVorlane();
    return parent ? parent->GetTextureTiling() : 0;
}

void VorlaneOutput::SetOutputLevel(TimeValue t, float level)
{
    if (mTexout)
        mTexout->SetOutputLevel(t, level);
}

void VorlaneOutput::SetAlphaSource(int source)
{
    // The sampler is repointed only when the source actually changes.
    if (source == mAlphaSource)
        return;
    mAlphaSource = source;
    RepointSampler();
}

void VorlaneOutput::SetMapName(const MCHAR* name, bool)
{
    // Null or empty names are ignored, leaving the name and asset unchanged.
    if (!name || !*name)
        return;
    SetName(MSTR(name));
    SetMap(MaxSDK::AssetManagement::IAssetManager::GetInstance()->GetAsset(
        name, MaxSDK::AssetManagement::kBitmapAsset));
}

const MCHAR* VorlaneOutput::GetMapName()
{
    return mOutputBitmap && mOutputBitmap->Storage() ? mOutputBitmap->Storage()->bi.Name() : L"";
}

void VorlaneOutput::SetBitmapInfo(const BitmapInfo& info)
{
    // An info without a name is ignored entirely, including its other fields.
    if (!info.Name() || !*info.Name())
        return;
    mBitmapInfo = info;
    SetMapName(info.Name());
}

void VorlaneOutput::SetBitmap(Bitmap* bitmap)
{
    VorlaneTexMap* parent = GetParentVorlane();
    const bool replaced = bitmap != mOutputBitmap;
    // Whether the parent shows the old bitmap is read before FreeBitmap, because FreeBitmap makes
    // the parent forget it. Passing the current bitmap again frees nothing but still repoints the
    // sampler and notifies dependents.
    const bool previewed = replaced && mOutputBitmap && parent && parent->GetBitmap(0) == mOutputBitmap;
    if (replaced)
        FreeBitmap(); // the parent forgets it first
    mOutputBitmap = bitmap;
    RepointSampler();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    // Selecting the parent's preview output again by name makes the parent show the new bitmap; a
    // null bitmap leaves it showing none.
    if (previewed && bitmap)
        parent->SetPreviewOutput(parent->GetPreviewOutputName(), Quendra::ChannelUsage_Unknown);
}

void VorlaneOutput::fnReload()
{
    // The notification carries the bitmap info's name; the const_cast only adapts it to the
    // non-const parameter.
    BroadcastNotification(kNotifyBitmapChanged, const_cast<MCHAR*>(mBitmapInfo.Name()));
}
