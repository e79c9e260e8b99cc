#pragma once
// Materials and texture maps: MtlBase (named, with material flags, sub-texture slots and parameter
// blocks), Texmap, the bitmap texture BitmapTex with its script mixin, and the host's UV generator and
// texture output that maps carry. The host makes its own UV generators and texture outputs
// (GetNewDefaultUVGen, GetNewDefaultTextureOutput); the caller installs them as references. Main thread
// only.
#include <hostsdk/Assets.h>
#include <hostsdk/Color.h>
#include <hostsdk/FunctionPublishing.h>
#include <hostsdk/Interval.h>
#include <hostsdk/Point.h>
#include <hostsdk/Reference.h>
#include <win32/WinTypes.h>

class Bitmap;
class BitmapInfo;
class IMtlParams;
class IParamBlock2;
class MapSampler;
class ParamDlg;
class ShadeContext;
class TexHandleMaker;
class Texmap;

// The sub-texture interface, asked through Animatable::GetInterface(ULONG).
constexpr ULONG I_SUBMAP = 0x1260;

// Super classes of the host's own map parts.
constexpr SClass_ID UVGEN_CLASS_ID = 0xC20;
constexpr SClass_ID TEXOUTPUT_CLASS_ID = 0xC30;

// The texture maps an object plugs in, by slot.
class ISubMap
{
public:
    virtual ~ISubMap() = default;
    virtual int NumSubTexmaps() { return 0; }
    virtual Texmap* GetSubTexmap(int) { return nullptr; }
    virtual void SetSubTexmap(int, Texmap*) {}
    virtual MSTR GetSubTexmapSlotName(int) { return MSTR(); }
    // Offered a parameter dialog of the object's; TRUE when the object takes it.
    virtual BOOL SetDlgThing(ParamDlg*) { return FALSE; }
    virtual ReferenceTarget* GetRefTarget() = 0;
};

class MtlBase : public ReferenceTarget, public ISubMap
{
public:
    const MSTR& GetName() const { return mName; }
    virtual void SetName(const MSTR& name) { mName = name; }

    void SetMtlFlag(int mask, BOOL value = TRUE)
    {
        mMtlFlags = value ? (mMtlFlags | mask) : (mMtlFlags & ~mask);
    }
    void ClearMtlFlag(int mask) { mMtlFlags &= ~mask; }
    int TestMtlFlag(int mask) const { return (mMtlFlags & mask) != 0; }
    ULONG GetGBufID() const { return mGBufID; }
    void SetGBufID(ULONG id) { mGBufID = id; }

    // What the renderer must provide the map with.
    virtual ULONG Requirements(int) { return 0; }
    virtual ULONG LocalRequirements(int subMtlNum) { return Requirements(subMtlNum); }

    virtual void Update(TimeValue t, Interval& valid) = 0;
    virtual void Reset() = 0;
    virtual Interval Validity(TimeValue t) = 0;
    // The rollups of the object in the material editor.
    virtual ParamDlg* CreateParamDlg(HWND hwMtlEdit, IMtlParams* imp) = 0;

    virtual int NumParamBlocks() { return 0; }
    virtual IParamBlock2* GetParamBlock(int) { return nullptr; }
    virtual IParamBlock2* GetParamBlockByID(BlockID) { return nullptr; }

    ReferenceTarget* GetRefTarget() override { return this; }
    using ReferenceTarget::GetInterface;
    void* GetInterface(ULONG id) override;
    // Copies the name, material flags and G-buffer id.
    void BaseClone(ReferenceTarget* from, ReferenceTarget* to, RemapDir& remap) override;

private:
    MSTR mName;
    int mMtlFlags = 0;
    ULONG mGBufID = 0;
};

// Materials: the host shades with them; the maps they use sit in their sub-texture slots.
class Mtl : public MtlBase
{
public:
    SClass_ID SuperClassID() override { return MATERIAL_CLASS_ID; }
};

class UVGen;
class TextureOutput;

// A texture map. The host evaluates it at shading points after Update (the colour, the mono value and the
// perturbation of the surface normal); a map that answers nothing else is black. RenderBitmap renders it
// into a bitmap: Update at time t, then one evaluation at the centre of every pixel, with u across the
// bitmap from the left and v from the bottom (v = 1 at the top row), filtered when asked.
class Texmap : public MtlBase
{
public:
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }

    virtual AColor EvalColor(ShadeContext&) { return AColor(0, 0, 0, 1); }
    virtual float EvalMono(ShadeContext& sc);
    virtual Point3 EvalNormalPerturb(ShadeContext&) { return Point3(); }
    virtual void RenderBitmap(TimeValue t, Bitmap* bm, float scale3D = 1.0f, BOOL filter = FALSE);

    virtual UVGen* GetTheUVGen() { return nullptr; }
    virtual int GetUVWSource() { return 0; }
    virtual int GetMapChannel() { return 1; }
    virtual int GetTextureTiling() { return 0; }
    virtual void SetOutputLevel(TimeValue, float) {}

    // The viewport: whether the map shows itself there, and the texture handle it shows (0: none).
    virtual BOOL SupportTexDisplay() { return FALSE; }
    virtual void ActivateTexDisplay(BOOL) {}
    virtual DWORD_PTR GetActiveTexHandle(TimeValue, TexHandleMaker&) { return 0; }
    // The map's viewport picture: by default the map rendered (RenderBitmap) at the maker's size, or at
    // forceW x forceH when both are given, and converted by the maker. Null when no bitmap can be made.
    // valid becomes the picture's validity.
    virtual BITMAPINFO* GetVPDisplayDIB(TimeValue t, TexHandleMaker& thmaker, Interval& valid,
                                        BOOL mono = FALSE, int forceW = 0, int forceH = 0);
};

// The mapping of a map: offsets, tiling, rotation and the map channel. It turns a shading point's
// coordinates into the map's (u, v) and evaluates a map through the map's sampler there.
class UVGen : public MtlBase
{
public:
    SClass_ID SuperClassID() override { return UVGEN_CLASS_ID; }
    virtual int GetUVWSource() = 0;
    virtual int GetMapChannel() = 0;
    virtual void SetMapChannel(int channel) = 0;
    virtual int GetTextureTiling() = 0;
    // How the map repeats (U_WRAP, V_WRAP, U_MIRROR, V_MIRROR of <hostsdk/TexHandle.h>).
    virtual int SymFlags() = 0;

    // The map's coordinates at the shading point and their change across the shaded area.
    virtual void GetUV(ShadeContext& sc, Point2& uv, Point2& dUV) = 0;
    // The sampler's colour or mono value there; filtered when filter is set and the context filters maps.
    virtual AColor EvalUVMap(ShadeContext& sc, MapSampler* sampler, BOOL filter = TRUE) = 0;
    virtual float EvalUVMapMono(ShadeContext& sc, MapSampler* sampler, BOOL filter = TRUE) = 0;
    // The change of the mono value along u and v, per unit of each.
    virtual Point2 EvalDeriv(ShadeContext& sc, MapSampler* sampler, BOOL filter = TRUE) = 0;
    // The directions of u and v on the surface, for bump mapping.
    virtual void GetBumpDP(ShadeContext& sc, Point3& dPdu, Point3& dPdv) = 0;
};

// The output adjustment of a map: level, RGB offset and level, inversion. Filter applies it: red, green
// and blue (or a mono value) become value x RGB level + RGB offset, inverted (1 - value) when asked, then
// scaled by the output amount; alpha is kept; a normal perturbation is scaled by the output amount.
class TextureOutput : public MtlBase
{
public:
    SClass_ID SuperClassID() override { return TEXOUTPUT_CLASS_ID; }
    virtual float GetOutputLevel(TimeValue t) = 0;
    virtual void SetOutputLevel(TimeValue t, float level) = 0;
    virtual BOOL GetInvert() = 0;
    virtual void SetInvert(BOOL invert) = 0;
    virtual AColor Filter(AColor c) = 0;
    virtual float Filter(float f) = 0;
    virtual Point3 Filter(Point3 p) = 0;
};

// New objects of the host's own classes, unreferenced.
UVGen* GetNewDefaultUVGen();
TextureOutput* GetNewDefaultTextureOutput();

// The bitmap texture's script interface (functions 0 "reload" and 1 "viewImage").
constexpr Interface_ID BITMAPTEX_INTERFACE(0x55b4400e, 0x29ff7cc9);

// Filter types of a bitmap texture: pyramidal, summed area, none.
constexpr int FILTER_PYR = 0;
constexpr int FILTER_SAT = 1;
constexpr int FILTER_NADA = 2;

class BitmapTex : public Texmap, public FPMixinInterface
{
public:
    enum { bitmaptex_reload = 0, bitmaptex_viewImage = 1 };

    virtual void SetFilterType(int type) = 0;
    virtual void SetAlphaSource(int source) = 0;
    virtual void SetEndCondition(int condition) = 0;
    virtual void SetAlphaAsMono(BOOL onOff) = 0;
    virtual void SetAlphaAsRGB(BOOL onOff) = 0;
    virtual void SetPremultAlpha(BOOL onOff) = 0;
    virtual void SetMapName(const MCHAR* name, bool isUIAction = false) = 0;
    virtual void SetStartTime(TimeValue t) = 0;
    virtual void SetPlaybackRate(float rate) = 0;
    virtual int GetFilterType() = 0;
    virtual int GetAlphaSource() = 0;
    virtual int GetEndCondition() = 0;
    virtual BOOL GetAlphaAsMono(BOOL) = 0;
    virtual BOOL GetAlphaAsRGB(BOOL) = 0;
    virtual BOOL GetPremultAlpha(BOOL) = 0;
    virtual const MCHAR* GetMapName() = 0;
    virtual TimeValue GetStartTime() = 0;
    virtual float GetPlaybackRate() = 0;

    virtual void SetMap(const MaxSDK::AssetManagement::AssetUser& asset) = 0;
    virtual const MaxSDK::AssetManagement::AssetUser& GetMap() = 0;
    virtual void SetBitmapInfo(const BitmapInfo& info) = 0;
    virtual Bitmap* GetBitmap(TimeValue t) = 0;
    virtual void SetBitmap(Bitmap* bitmap) = 0;
    virtual UVGen* GetUVGen() = 0;
    virtual TextureOutput* GetTexout() = 0;
    virtual void ReloadBitmapAndUpdate() = 0;

    virtual void fnReload() = 0;
    virtual void fnViewImage() = 0;

    // The host's descriptor of the bitmap texture's mixin.
    FPInterfaceDesc* GetDesc() override;
    using Texmap::GetInterface;
    BaseInterface* GetInterface(Interface_ID id) override;

protected:
    FPStatus _dispatch_fn(FunctionID fid, TimeValue t, FPValue& result, FPParams* p) override;
};
