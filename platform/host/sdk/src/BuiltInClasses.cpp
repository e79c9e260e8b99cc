// The host's own classes: the UV generator and the texture output that every map carries, a material with
// four map slots, the output-channel selector (OutputChannelSelector.cpp), and the parameter block, made
// when a scene is loaded. The first three keep their settings in one parameter block (block 0, reference 0).
#include "BuiltInClasses.h"
#include "MapEvaluation.h"

#include <hostcore/RollupMaker.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/MtlBase.h>
#include <hostsdk/MultipleOutputChannels.h>
#include <hostsdk/ShadeContext.h>
#include <hostsdk/TexHandle.h>

namespace {
// Class ids for three of the host's own classes. The parameter block class uses the SDK's
// PARAMETER_BLOCK2_CLASS instead.
constexpr Class_ID kUVGenClassId(0x7a3c0001, 0x00000001);
constexpr Class_ID kTextureOutputClassId(0x7a3c0002, 0x00000001);
constexpr Class_ID kMaterialClassId(0x7a3c0003, 0x00000001);

// A descriptor of one built-in class, made by a factory.
class BuiltInClassDesc final : public ClassDesc2
{
public:
    using Factory = void* (*)();
    // The name is used both as the class name and as the internal name. Create ignores its BOOL
    // argument and just calls the factory. IsPublic returns 0 for all of these classes.
    BuiltInClassDesc(const MCHAR* name, SClass_ID superClass, Class_ID classId, Factory factory)
        : mName(name), mSuperClass(superClass), mClassId(classId), mFactory(factory)
    {
    }

    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return mFactory(); }
    const MCHAR* ClassName() override { return mName; }
    const MCHAR* InternalName() override { return mName; }
    SClass_ID SuperClassID() override { return mSuperClass; }
    Class_ID ClassID() override { return mClassId; }
    const MCHAR* Category() override { return L""; }

private:
    const MCHAR* mName;
    SClass_ID mSuperClass;
    Class_ID mClassId;
    Factory mFactory;
};

// Declared ahead of the classes because the descriptors below take these factories before the
// classes are defined.
void* NewUVGen();
void* NewTextureOutput();
void* NewMaterial();

// The block it returns has no descriptor until its Load gives it one.
void* NewParamBlock()
{
    return HostSdk::Details::NewLoadingParamBlock();
}

// Each descriptor is a function-local static, built on its first call, so the order of calls sets
// the order of construction.
BuiltInClassDesc& UVGenClassDesc()
{
    static BuiltInClassDesc desc(L"UVGenerator", UVGEN_CLASS_ID, kUVGenClassId, NewUVGen);
    return desc;
}

BuiltInClassDesc& TextureOutputClassDesc()
{
    static BuiltInClassDesc desc(L"TextureOutput", TEXOUTPUT_CLASS_ID, kTextureOutputClassId,
                                 NewTextureOutput);
    return desc;
}

BuiltInClassDesc& ParamBlockClassDesc()
{
    static BuiltInClassDesc desc(L"ParamBlock2", PARAMETER_BLOCK2_CLASS_ID, PARAMETER_BLOCK2_CLASS,
                                 NewParamBlock);
    return desc;
}

BuiltInClassDesc& MaterialClassDesc()
{
    static BuiltInClassDesc desc(L"Standard", MATERIAL_CLASS_ID, kMaterialClassId, NewMaterial);
    return desc;
}

// The lambda captures nothing, so it converts to the plain Factory function pointer.
BuiltInClassDesc& OutputChannelSelectorClassDesc()
{
    static BuiltInClassDesc desc(
        HostSdk::Details::kOutputChannelSelectorName, TEXMAP_CLASS_ID, OUTPUT_CHANNEL_SELECTOR_CLASS_ID,
        [] { return static_cast<void*>(HostSdk::Details::NewOutputChannelSelector()); });
    return desc;
}

// Parameter ids count from 0 in declaration order. mtl_slots must stay last: it equals the number
// of map slots (4), and Slot relies on the slot parameters being 0 to 3.
enum UVGenParams : ParamID { uv_u_offset, uv_v_offset, uv_u_tiling, uv_v_tiling, uv_w_angle, uv_map_channel };
enum TextureOutputParams : ParamID { out_amount, out_rgb_offset, out_rgb_level, out_invert };
enum MaterialParams : ParamID { mtl_diffuse_map, mtl_specular_map, mtl_bump_map, mtl_opacity_map, mtl_slots };

// Block 0 of the UV generator, auto-made as reference 0. Offsets and angle default to 0, tiling to
// 1, and the map channel to 1 within 1 to 99. It must exist before MakeAutoParamBlocks runs for
// this class.
ParamBlockDesc2& UVGenBlockDesc()
{
    // clang-format off
    static ParamBlockDesc2 desc(0, L"coordinates", 0, &UVGenClassDesc(), P_AUTO_CONSTRUCT, 0,
        uv_u_offset, L"U_Offset", TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 0.0f, p_end,
        uv_v_offset, L"V_Offset", TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 0.0f, p_end,
        uv_u_tiling, L"U_Tiling", TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 1.0f, p_end,
        uv_v_tiling, L"V_Tiling", TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 1.0f, p_end,
        uv_w_angle, L"W_Angle", TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 0.0f, p_end,
        uv_map_channel, L"mapChannel", TYPE_INT, 0, 0, p_default, 1, p_range, 1, 99, p_end,
        p_end);
    // clang-format on
    return desc;
}

// Defaults: amount 1, RGB offset 0, RGB level 1, invert off.
ParamBlockDesc2& TextureOutputBlockDesc()
{
    // clang-format off
    static ParamBlockDesc2 desc(0, L"output", 0, &TextureOutputClassDesc(), P_AUTO_CONSTRUCT, 0,
        out_amount, L"Output_Amount", TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 1.0f, p_end,
        out_rgb_offset, L"RGB_Offset", TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 0.0f, p_end,
        out_rgb_level, L"RGB_Level", TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 1.0f, p_end,
        out_invert, L"Invert", TYPE_BOOL, 0, 0, p_default, 0, p_end,
        p_end);
    // clang-format on
    return desc;
}

// Four texture-map parameters, each also a sub-anim, with no default, so every slot starts empty.
ParamBlockDesc2& MaterialBlockDesc()
{
    // clang-format off
    static ParamBlockDesc2 desc(0, L"maps", 0, &MaterialClassDesc(), P_AUTO_CONSTRUCT, 0,
        mtl_diffuse_map, L"diffuseMap", TYPE_TEXMAP, P_SUBANIM, 0, p_end,
        mtl_specular_map, L"specularMap", TYPE_TEXMAP, P_SUBANIM, 0, p_end,
        mtl_bump_map, L"bumpMap", TYPE_TEXMAP, P_SUBANIM, 0, p_end,
        mtl_opacity_map, L"opacityMap", TYPE_TEXMAP, P_SUBANIM, 0, p_end,
        p_end);
    // clang-format on
    return desc;
}

// What the built-in classes with a block share: one auto-made block as reference 0.
template <class Base> class WithBlock : public Base
{
public:
    // MakeAutoParamBlocks creates the block described for this class and installs it through
    // SetReference, which fills mBlock. Until then mBlock is null.
    WithBlock(ClassDesc2& classDesc, ParamBlockDesc2& blockDesc) : mClassDesc(classDesc)
    {
        (void)blockDesc; // built before the class makes its blocks
        classDesc.MakeAutoParamBlocks(this);
    }

    Class_ID ClassID() override { return mClassDesc.ClassID(); }
    void GetClassName(MSTR& s) override { s = MSTR(mClassDesc.ClassName()); }
    int NumRefs() override { return 1; }
    // Reference 0 and sub-anim 0 are both the block; any other index gives null.
    RefTargetHandle GetReference(int i) override { return i == 0 ? mBlock : nullptr; }
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int i) override { return i == 0 ? mBlock : nullptr; }
    int SubNumToRefNum(int i) override { return i == 0 ? 0 : -1; }
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int i) override { return i == 0 ? mBlock : nullptr; }
    // All three block descriptors use id 0, so only 0 finds the block.
    IParamBlock2* GetParamBlockByID(BlockID id) override
    {
        return mBlock && mBlock->ID() == id ? mBlock : nullptr;
    }

    // Leaves the interval unchanged, since settings are read from the block each time they are
    // used.
    void Update(TimeValue, Interval& valid) override { valid &= FOREVER; }
    // Restores every parameter of the block to its default.
    void Reset() override
    {
        if (mBlock)
            mBlock->ResetAll();
    }
    Interval Validity(TimeValue) override { return FOREVER; }
    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override { return nullptr; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override
    {
        return REF_SUCCEED;
    }

    // The class descriptor makes a fresh object that already has its own auto-made block;
    // ReplaceReference swaps that block for a clone of this one. The dynamic_cast relies on Create
    // returning the same class. AddEntry records the pair so later remapping can find the copy.
    RefTargetHandle Clone(RemapDir& remap) override
    {
        auto* copy = dynamic_cast<WithBlock*>(static_cast<Animatable*>(mClassDesc.Create(FALSE)));
        copy->ReplaceReference(0, remap.CloneRef(mBlock));
        this->BaseClone(this, copy, remap);
        remap.AddEntry(this, copy);
        return copy;
    }

protected:
    // A target that is not a parameter block leaves mBlock null, so the accessors fall back to
    // their defaults.
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i == 0)
            mBlock = dynamic_cast<IParamBlock2*>(target);
    }

    IParamBlock2* mBlock = nullptr;

private:
    ClassDesc2& mClassDesc;
};

class HostUVGen final : public WithBlock<UVGen>
{
public:
    HostUVGen() : WithBlock(UVGenClassDesc(), UVGenBlockDesc()) {}
    int GetUVWSource() override { return 0; } // explicit map channel
    // Falls back to 1, the parameter's default.
    int GetMapChannel() override { return mBlock ? mBlock->GetInt(uv_map_channel) : 1; }
    void SetMapChannel(int channel) override
    {
        if (mBlock)
            mBlock->SetValue(uv_map_channel, 0, channel);
    }
    int GetTextureTiling() override { return 0; }
    // The "Coordinates" page, made by the host's Qt library.
    ParamDlg* CreateParamDlg(HWND, IMtlParams* imp) override
    {
        HostCore::RollupMaker* maker = HostCore::GetRollupMaker();
        // Without a rollup maker or without imp, no page is made.
        return maker && imp ? maker->MakeUVGenDlg(*this, *imp) : nullptr;
    }
    int SymFlags() override { return U_WRAP | V_WRAP; }

    // The mapping is read at the shade context's current time, so animated offsets, tiling and
    // angle follow time.
    void GetUV(ShadeContext& sc, Point2& uv, Point2& dUV) override
    {
        HostSdk::Details::MapUV(Mapping(sc.CurTime()), sc, uv, dUV);
    }
    AColor EvalUVMap(ShadeContext& sc, MapSampler* sampler, BOOL filter) override
    {
        return HostSdk::Details::EvalUVMap(Mapping(sc.CurTime()), sc, sampler, filter != FALSE);
    }
    float EvalUVMapMono(ShadeContext& sc, MapSampler* sampler, BOOL filter) override
    {
        return HostSdk::Details::EvalUVMapMono(Mapping(sc.CurTime()), sc, sampler, filter != FALSE);
    }
    Point2 EvalDeriv(ShadeContext& sc, MapSampler* sampler, BOOL filter) override
    {
        return HostSdk::Details::EvalDeriv(Mapping(sc.CurTime()), sc, sampler, filter != FALSE);
    }
    // DPdUVW fills three derivative vectors for the generator's map channel; only the U and V ones
    // are kept.
    void GetBumpDP(ShadeContext& sc, Point3& dPdu, Point3& dPdv) override
    {
        Point3 dP[3];
        sc.DPdUVW(dP, GetMapChannel());
        dPdu = dP[0];
        dPdv = dP[1];
    }

private:
    // With no block, the mapping keeps the UVMapping defaults.
    HostSdk::Details::UVMapping Mapping(TimeValue t)
    {
        HostSdk::Details::UVMapping mapping;
        if (mBlock) {
            mapping.uOffset = mBlock->GetFloat(uv_u_offset, t);
            mapping.vOffset = mBlock->GetFloat(uv_v_offset, t);
            mapping.uTiling = mBlock->GetFloat(uv_u_tiling, t);
            mapping.vTiling = mBlock->GetFloat(uv_v_tiling, t);
            mapping.wAngle = mBlock->GetFloat(uv_w_angle, t);
        }
        return mapping;
    }
};

class HostTextureOutput final : public WithBlock<TextureOutput>
{
public:
    HostTextureOutput() : WithBlock(TextureOutputClassDesc(), TextureOutputBlockDesc()) {}
    // Falls back to 1, the parameter's default.
    float GetOutputLevel(TimeValue t) override { return mBlock ? mBlock->GetFloat(out_amount, t) : 1.0f; }
    void SetOutputLevel(TimeValue t, float level) override
    {
        if (mBlock)
            mBlock->SetValue(out_amount, t, level);
    }
    BOOL GetInvert() override { return mBlock ? mBlock->GetInt(out_invert) : FALSE; }
    void SetInvert(BOOL invert) override
    {
        if (mBlock)
            mBlock->SetValue(out_invert, 0, invert ? 1 : 0);
    }
    // All three overloads apply the same settings, read fresh from the block on each call.
    AColor Filter(AColor c) override { return HostSdk::Details::Adjust(Adjustment(), c); }
    float Filter(float f) override { return HostSdk::Details::Adjust(Adjustment(), f); }
    Point3 Filter(Point3 p) override { return HostSdk::Details::Adjust(Adjustment(), p); }

private:
    // The settings at time 0: filtering is asked without a time.
    HostSdk::Details::OutputAdjustment Adjustment()
    {
        HostSdk::Details::OutputAdjustment adjustment;
        if (mBlock) {
            adjustment.amount = mBlock->GetFloat(out_amount);
            adjustment.rgbOffset = mBlock->GetFloat(out_rgb_offset);
            adjustment.rgbLevel = mBlock->GetFloat(out_rgb_level);
            adjustment.invert = mBlock->GetInt(out_invert) != 0;
        }
        return adjustment;
    }
};

// A material whose sub-texture slots are the texture-map parameters of its block.
class HostMaterial final : public WithBlock<Mtl>
{
public:
    HostMaterial() : WithBlock(MaterialClassDesc(), MaterialBlockDesc()) {}
    // Always 4, the same count as the names table and the block's map parameters.
    int NumSubTexmaps() override { return mtl_slots; }
    Texmap* GetSubTexmap(int i) override
    {
        // An index outside 0 to 3, or a missing block, gives null.
        return mBlock && InSlots(i) ? mBlock->GetTexmap(Slot(i)) : nullptr;
    }
    void SetSubTexmap(int i, Texmap* map) override
    {
        // Stored at time 0; an index out of range is ignored.
        if (mBlock && InSlots(i))
            mBlock->SetValue(Slot(i), 0, map);
    }
    MSTR GetSubTexmapSlotName(int i) override
    {
        // Listed in the same order as the slot parameters.
        static const wchar_t* const names[mtl_slots] = {L"Diffuse", L"Specular", L"Bump", L"Opacity"};
        return InSlots(i) ? MSTR(names[i]) : MSTR();
    }

private:
    static bool InSlots(int i) { return i >= 0 && i < mtl_slots; }
    // The identity cast is valid because slot i is parameter id i.
    static ParamID Slot(int i) { return static_cast<ParamID>(i); }
};

// The pointer is cast to Animatable* before becoming void*, so a caller can cast it back through
// Animatable*, as Clone does.
void* NewUVGen()
{
    return static_cast<Animatable*>(new HostUVGen);
}

void* NewTextureOutput()
{
    return static_cast<Animatable*>(new HostTextureOutput);
}

void* NewMaterial()
{
    return static_cast<Animatable*>(new HostMaterial);
}
} // namespace

namespace HostSdk::Details {
// The block descriptors are built first so each class descriptor holds its block before any object
// is created. The list then contains five descriptors.
std::vector<ClassDesc*> BuiltInClasses()
{
    UVGenBlockDesc();
    TextureOutputBlockDesc();
    MaterialBlockDesc();
    return {&UVGenClassDesc(), &TextureOutputClassDesc(), &MaterialClassDesc(),
            &OutputChannelSelectorClassDesc(), &ParamBlockClassDesc()};
}
} // namespace HostSdk::Details

// Builds the block descriptor first for the same reason as BuiltInClasses.
UVGen* GetNewDefaultUVGen()
{
    UVGenBlockDesc();
    return new HostUVGen;
}

TextureOutput* GetNewDefaultTextureOutput()
{
    TextureOutputBlockDesc();
    return new HostTextureOutput;
}
