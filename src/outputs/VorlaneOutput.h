#pragma once
// "Vorlane Output": one image output of the graph a map renders, shown to the host as a texture map of its
// own. It holds the host bitmap that each new render result of its output is copied into, a sampler over
// it, the bitmap-texture settings the host expects, a weak reference to the map that owns it and a pointer
// to the framework output instance it shows (whose user value holds this object's handle).
//
// Ownership: the map keeps its outputs in a list and deletes them; an output bound to an output instance
// ignores DeleteThis, so that materials letting it go do not delete it under the map. The map detaches it
// (SetOutputInstance(null)) before deleting it. The output owns its bitmap, sampler and viewport texture.
// Main thread only; the host evaluates it from its render threads only after Update.
#include "outputs/IVorlaneOutput.h"
#include "outputs/VorlaneSampler.h"

#include <vorlane/framework/renderresult.h>

#include <hostsdk/Bitmap.h>
#include <hostsdk/MtlBase.h>
#include <hostsdk/Reference.h>

#include <cstdint>
#include <memory>
#include <string>

class TexHandle;
class VorlaneTexMap;
namespace Quendra {
class OutputInstance;
}

class VorlaneOutput : public BitmapTex, public IVorlaneOutput, public PostPatchProc
{
public:
    // Both may be null (the class descriptor's Create passes nulls); with an output instance, this output's
    // handle goes into its user value.
    VorlaneOutput(VorlaneTexMap* parent = nullptr, Quendra::OutputInstance* outputInstance = nullptr);
    ~VorlaneOutput() override;

    // Binds the output to its output instance and map (both required) and gives it a new texture output.
    void Initialize(Quendra::OutputInstance* outputInstance, VorlaneTexMap* parent);
    // The output whose handle the output instance's user value holds, or null.
    static VorlaneOutput* FromOutputInstance(const Quendra::OutputInstance* outputInstance);
    Quendra::OutputInstance* GetOutputInstance() const { return mVorlaneOutputSource; }
    // Detaches (null) or attaches the output; a detached output deletes itself when asked.
    void SetOutputInstance(Quendra::OutputInstance* outputInstance) { mVorlaneOutputSource = outputInstance; }
    // Writes this output's handle into the output instance's user value again.
    void StampOutputInstance();
    VorlaneTexMap* GetParentVorlane() const;

    // The bitmap description for a result (its format and size) or, without one, for the output's own
    // format: custom gamma 1.0, a gamma by the first channel usage, the storage type of the format.
    void SetupBitmapInfo(Quendra::OutputInstance* outputInstance, const VorlaneTexture* result);
    // Copies a render result (whose buffer holds resultBytes bytes) into the bitmap, making a bitmap of the
    // result's size first when the size changed, and writes the cache file when asked.
    void UpdateVorlaneOutput(const VorlaneTexture& result, std::uint64_t resultBytes, bool writeCache);

    std::wstring GetOutputLabel() const;
    std::wstring GetChannelUsageName() const;
    int GetChannelUsage() const;
    std::uint32_t GetOutputUid() const;
    Bitmap* GetOutputBitmap() const { return mOutputBitmap; }
    BitmapInfo& GetBitmapInfoRef() { return mBitmapInfo; }
    int GetStorageType() const { return mBitmapInfo.Type(); }
    // Unhooks the sampler and deletes the bitmap.
    void FreeBitmap();
    // Deletes the viewport texture.
    void ReleaseTexHandle();

    // IVorlaneOutput
    MSTR getParentGraphName() override;
    MSTR getOutputName() override { return GetName(); }
    using IVorlaneOutput::GetDesc;

    // PostPatchProc: the parent becomes its copy in the remap directory, when there is one.
    int Proc(RemapDir& remap) override;

    // Host operations.
    void DeleteThis() override;
    void GetClassName(MSTR& s) override { s = MSTR(L"VorlaneOutput"); }
    Class_ID ClassID() override;
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int i) override;
    MSTR SubAnimName(int i) override;
    int SubNumToRefNum(int i) override { return i == 0 ? 0 : -1; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override;
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override
    {
        return REF_SUCCEED;
    }
    using BitmapTex::GetInterface;
    BaseInterface* GetInterface(Interface_ID id) override;

    void Update(TimeValue t, Interval& valid) override;
    void Reset() override { mValidity.SetEmpty(); }
    Interval Validity(TimeValue t) override;
    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override { return nullptr; }
    ULONG LocalRequirements(int subMtlNum) override;

    AColor EvalColor(ShadeContext& sc) override;
    float EvalMono(ShadeContext& sc) override;
    Point3 EvalNormalPerturb(ShadeContext& sc) override;
    void RenderBitmap(TimeValue t, Bitmap* bm, float scale3D = 1.0f, BOOL filter = FALSE) override;

    BOOL SupportTexDisplay() override { return TRUE; }
    void ActivateTexDisplay(BOOL onOff) override;
    DWORD_PTR GetActiveTexHandle(TimeValue t, TexHandleMaker& thmaker) override;
    BITMAPINFO* GetVPDisplayDIB(TimeValue t, TexHandleMaker& thmaker, Interval& valid, BOOL mono = FALSE,
                                int forceW = 0, int forceH = 0) override;

    UVGen* GetTheUVGen() override;
    int GetUVWSource() override;
    int GetMapChannel() override;
    int GetTextureTiling() override;
    void SetOutputLevel(TimeValue t, float level) override;

    void SetFilterType(int type) override { mFilterType = type; }
    void SetAlphaSource(int source) override;
    void SetEndCondition(int condition) override { mEndCondition = condition; }
    void SetAlphaAsMono(BOOL onOff) override { mAlphaAsMono = onOff; }
    void SetAlphaAsRGB(BOOL onOff) override { mAlphaAsRGB = onOff; }
    void SetPremultAlpha(BOOL onOff) override { mPremultAlpha = onOff; }
    void SetMapName(const MCHAR* name, bool isUIAction = false) override;
    void SetStartTime(TimeValue t) override { mStartTime = t; }
    void SetPlaybackRate(float rate) override { mPlaybackRate = rate; }
    int GetFilterType() override { return mFilterType; }
    int GetAlphaSource() override { return mAlphaSource; }
    int GetEndCondition() override { return mEndCondition; }
    BOOL GetAlphaAsMono(BOOL) override { return mAlphaAsMono; }
    BOOL GetAlphaAsRGB(BOOL) override { return mAlphaAsRGB; }
    BOOL GetPremultAlpha(BOOL) override { return mPremultAlpha; }
    const MCHAR* GetMapName() override;
    TimeValue GetStartTime() override { return mStartTime; }
    float GetPlaybackRate() override { return mPlaybackRate; }
    void SetMap(const MaxSDK::AssetManagement::AssetUser& asset) override { mBitmapInfo.SetAsset(asset); }
    const MaxSDK::AssetManagement::AssetUser& GetMap() override { return mBitmapInfo.GetAsset(); }
    void SetBitmapInfo(const BitmapInfo& info) override;
    Bitmap* GetBitmap(TimeValue) override { return mOutputBitmap; }
    void SetBitmap(Bitmap* bitmap) override;
    UVGen* GetUVGen() override { return GetTheUVGen(); }
    TextureOutput* GetTexout() override { return mTexout; }
    void ReloadBitmapAndUpdate() override {}
    void fnReload() override;
    void fnViewImage() override {}

    // Interfaces: bitmapTex's functions and IVRLO's are answered by one dispatch, IVRLO's.
    FPInterfaceDesc* GetDesc() override { return IVorlaneOutput::GetDesc(); }

protected:
    void SetReference(int i, RefTargetHandle target) override;
    FPStatus _dispatch_fn(FunctionID fid, TimeValue t, FPValue& result, FPParams* p) override
    {
        return IVorlaneOutput::_dispatch_fn(fid, t, result, p);
    }

private:
    // The sampler over the current bitmap, with the alpha source as its alpha mode.
    void RepointSampler() { mSampler->SetBitmap(mOutputBitmap, mAlphaSource); }
    // Sets the bitmap's filter from the filter type and marks its filter data out of date.
    void RefreshFilter();

    Bitmap* mOutputBitmap = nullptr;
    Interval mValidity;
    MaxSDK::SingleWeakRefMaker mParentVorlane;
    std::unique_ptr<Vorlane::VorlaneSampler> mSampler;
    TextureOutput* mTexout = nullptr;
    TexHandle* mTexHandle = nullptr;
    Interval mViewportImageValidity;
    Interval mDisplayValidity = FOREVER;
    Interval mUpdateValidity;
    float mPlaybackRate = 1.0f;
    TimeValue mStartTime = 0;
    TimeValue mEvaluationTime = 0;
    int mEndCondition = 0;
    int mFilterType = FILTER_PYR;
    int mAlphaSource = 0;
    BOOL mAlphaAsMono = 0;
    BOOL mAlphaAsRGB = 0;
    BOOL mPremultAlpha = 1;
    Quendra::OutputInstance* mVorlaneOutputSource = nullptr;
    BitmapInfo mBitmapInfo;
};
