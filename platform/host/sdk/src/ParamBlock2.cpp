/*
 * Implements the parameter block that stores values for a block descriptor. ParamBlock keeps one
 * slot per parameter id, holds texture-map values as references, and follows its descriptor so
 * that Sync adds defaults and drops removed or retyped parameters whenever the descriptor changes
 * or goes away. A SetValue wraps its argument as an Incoming, Convert checks it against the
 * parameter type, an optional accessor may rewrite it through a View, then the slot or reference
 * is stored and dependents are notified; GetValue reads through the same View and accessor. Save
 * and Load write and read descriptor, reference-layout and value chunks, and the IParamBlock2
 * shorthand getters call GetValue with zero fallbacks.
 */
#include "BuiltInClasses.h"
#include "ChunkBytes.h"
#include "ParamComponents.h"

#include <hostcore/ClassDirectory.h>
#include <hostsdk/Assert.h>
#include <hostsdk/ClassDesc.h>
#include <hostsdk/ILoad.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/ISave.h>
#include <hostsdk/MtlBase.h>
#include <windows.h>

#include <cstring>
#include <map>

using HostSdk::Components;
using MaxSDK::AssetManagement::AssetUser;

namespace {
// A value handed to SetValue, before it is checked against the parameter's type.
struct Incoming
{
    // kind tells which field of value holds the data.
    enum class Kind { Int, Float, Point2, Point3, Point4, Text, Asset, Map } kind;
    HostSdk::ParamValue value;
};

// The incoming value as a value of that parameter, or false when its type does not fit.
bool Convert(const Incoming& in, const ParamDef& def, HostSdk::ParamValue& out)
{
    using K = Incoming::Kind;
    // out starts cleared, so fields the parameter type does not use hold no leftovers.
    out = HostSdk::ParamValue();
    switch (def.type) {
    case TYPE_INT:
    case TYPE_BOOL:
        if (in.kind != K::Int)
            return false;
        out.i = in.value.i;
        return true;
    case TYPE_FLOAT:
        // An int is widened for a float parameter, 3 becoming 3.0f, but a float is not accepted
        // for an int or bool parameter.
        if (in.kind != K::Float && in.kind != K::Int)
            return false;
        out.f = in.kind == K::Float ? in.value.f : static_cast<float>(in.value.i);
        return true;
    case TYPE_STRING:
        if (in.kind != K::Text)
            return false;
        out.s = in.value.s;
        return true;
    case TYPE_FILENAME:
        // Text becomes an asset of the parameter's asset type; in both cases s is then set from
        // the asset's file name so the two agree.
        if (in.kind == K::Text)
            out.asset = AssetUser(in.value.s, def.asset_type_id);
        else if (in.kind == K::Asset)
            out.asset = in.value.asset;
        else
            return false;
        out.s = out.asset.GetFileName();
        return true;
    case TYPE_TEXMAP:
        if (in.kind != K::Map)
            return false;
        out.r = in.value.r;
        return true;
    default: {
        // Components gives the count of a vector type and 0 for other types; the incoming point
        // must match it exactly, so a 3-component colour takes a Point3 but not a Point4.
        const int components = Components(def.type);
        const int given = in.kind == K::Point2 ? 2 : in.kind == K::Point3 ? 3 : in.kind == K::Point4 ? 4 : -1;
        if (components == 0 || components != given)
            return false;
        out.v = in.value.v;
        return true;
    }
    }
}

// The accessor's view of a value: pointers into the value and the points made of it.
struct View
{
    // For vector types v points at this View's own p2, p3, p4 or color, and for texts at the
    // stored string's buffer, so v is only usable while both the View and the value live.
    PB2Value v;
    Point2 p2;
    Point3 p3;
    Point4 p4;
    AColor color;

    // Every point form is built from value.v, then v is pointed at the one the type needs; RGBA
    // and COLOR share the Point3 form.
    View(HostSdk::ParamValue& value, ParamType2 type)
        : p2(value.v.x, value.v.y), p3(value.v.x, value.v.y, value.v.z), p4(value.v),
          color(value.v.x, value.v.y, value.v.z, value.v.w)
    {
        switch (type) {
        case TYPE_INT:
        case TYPE_BOOL: v.i = value.i; break;
        case TYPE_FLOAT: v.f = value.f; break;
        case TYPE_POINT2: v.p2 = &p2; break;
        case TYPE_POINT3:
        case TYPE_RGBA:
        case TYPE_COLOR: v.p = &p3; break;
        case TYPE_POINT4: v.p4 = &p4; break;
        case TYPE_FRGBA: v.aclr = &color; break;
        case TYPE_STRING:
        case TYPE_FILENAME: v.s = value.s.data(); break;
        case TYPE_TEXMAP: v.r = value.r; break;
        default: break;
        }
    }

    // What the accessor left, back into value; texts that it pointed elsewhere are copied.
    void Back(HostSdk::ParamValue& value, const ParamDef& def) const
    {
        switch (def.type) {
        case TYPE_INT:
        case TYPE_BOOL: value.i = v.i; break;
        case TYPE_FLOAT: value.f = v.f; break;
        case TYPE_POINT2: value.v = Point4(p2.x, p2.y, 0, 0); break;
        case TYPE_POINT3:
        case TYPE_RGBA:
        case TYPE_COLOR: value.v = Point4(p3.x, p3.y, p3.z, 0); break;
        case TYPE_POINT4: value.v = p4; break;
        case TYPE_FRGBA: value.v = Point4(color.r, color.g, color.b, color.a); break;
        case TYPE_STRING:
            // An accessor that kept the pointer leaves the text alone; one that pointed v.s at
            // other text has that text copied into the block.
            if (v.s != value.s.data())
                value.s = MSTR(v.s);
            break;
        case TYPE_FILENAME:
            if (v.s != value.s.data()) {
                value.s = MSTR(v.s);
                // A replaced path also rebuilds the asset with the parameter's asset type.
                value.asset = AssetUser(value.s, def.asset_type_id);
            }
            break;
        case TYPE_TEXMAP: value.r = v.r; break;
        default: break;
        }
    }
};

bool IsTexmap(ReferenceTarget* target)
{
    // Null counts as a texture map, so clearing a map slot passes this check.
    return !target || target->SuperClassID() == TEXMAP_CLASS_ID;
}

// A block's chunks in a scene: its descriptor (the class descriptor's super class and class id, then the
// block id), the parameter behind each of its references, and one chunk per value that is not a reference:
// the parameter id, its type, then the value (an int; a float's bits; four floats; a text).
constexpr USHORT kBlockDescriptor = 0x0100;
constexpr USHORT kBlockReferences = 0x0110;
constexpr USHORT kBlockValue = 0x0120;

// The float's exact bit pattern is carried through memcpy, and FromBits restores the same float
// from it.
std::uint32_t Bits(float f)
{
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof f);
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float FromBits(std::uint32_t bits)
{
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The value's record; false for types a block does not keep as values.
bool WriteValue(HostSdk::Details::ByteWriter& out, ParamType2 type, const HostSdk::ParamValue& value)
{
    switch (type) {
    case TYPE_INT:
    // Ints are written as their 32-bit two's-complement word; ReadValue casts back through int32
    // so negative values round-trip.
    case TYPE_BOOL: out.Word(static_cast<std::uint32_t>(value.i)); return true;
    case TYPE_FLOAT: out.Word(Bits(value.f)); return true;
    case TYPE_STRING:
    case TYPE_FILENAME: out.Text(value.s); return true;
    default:
        // Types that Components counts as zero get no value record.
        if (Components(type) == 0)
            return false;
        // Every vector type takes four words whatever its component count; unused components are
        // written as they are stored.
        for (float f : {value.v.x, value.v.y, value.v.z, value.v.w})
            out.Word(Bits(f));
        return true;
    }
}

bool ReadValue(HostSdk::Details::ByteCursor& in, const ParamDef& def, HostSdk::ParamValue& value)
{
    std::uint32_t words[4] = {};
    switch (def.type) {
    case TYPE_INT:
    case TYPE_BOOL:
        if (!in.Word(words[0]))
            return false;
        value.i = static_cast<std::int32_t>(words[0]);
        return true;
    case TYPE_FLOAT:
        if (!in.Word(words[0]))
            return false;
        value.f = FromBits(words[0]);
        return true;
    case TYPE_STRING:
    case TYPE_FILENAME:
        if (!in.Text(value.s))
            return false;
        // The asset is rebuilt from the path with the parameter's current asset type.
        value.asset = AssetUser(value.s, def.asset_type_id);
        return true;
    default:
        if (Components(def.type) == 0)
            return false;
        for (std::uint32_t& word : words)
            if (!in.Word(word))
                return false;
        value.v = Point4(FromBits(words[0]), FromBits(words[1]), FromBits(words[2]), FromBits(words[3]));
        return true;
    }
}

// The open chunk's data, whole.
bool ReadChunk(ILoad& load, std::vector<unsigned char>& bytes)
{
    // The whole chunk is read into bytes at once; an empty chunk succeeds without reading.
    bytes.resize(static_cast<std::size_t>(load.CurChunkLength()));
    ULONG read = 0;
    return bytes.empty() || load.Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read) == IO_OK;
}

// Follows its descriptor through DescFollower, registering in the constructor or in ReadDescriptor
// and unregistering in the destructor, so descriptor edits reach Sync.
class ParamBlock final : public IParamBlock2, private HostSdk::DescFollower
{
public:
    ParamBlock(ParamBlockDesc2* desc, ReferenceMaker* owner) : mDesc(desc), mOwner(owner)
    {
        if (mDesc)
            mDesc->AddFollower(this);
        // Sync fills the slots with the descriptor's defaults; with a null descriptor, as for a
        // block made for loading, it creates none.
        Sync();
    }
    ~ParamBlock() override
    {
        if (mDesc)
            mDesc->RemoveFollower(this);
    }

    Class_ID ClassID() override { return PARAMETER_BLOCK2_CLASS; }
    void GetClassName(MSTR& s) override { s = MSTR(L"ParamBlock2"); }

    BlockID ID() override { return Desc() ? Desc()->ID : BlockID(-1); }
    ParamBlockDesc2* GetDesc() override { return Desc(); }

    ReferenceMaker* GetOwner() override
    {
        // The remembered owner is kept only while it still depends on the block; otherwise the
        // first dependent takes its place, or null when there is none.
        const std::vector<ReferenceMaker*> makers = Dependents();
        if (std::find(makers.begin(), makers.end(), mOwner) == makers.end())
            mOwner = makers.empty() ? nullptr : makers.front(); // a cloned block belongs to who holds it
        return mOwner;
    }

    int NumParams() override { return Desc() ? Desc()->Count() : 0; }
    ParamID IndextoID(int index) override { return Desc() ? Desc()->IndextoID(index) : ParamID(-1); }
    int IDtoIndex(ParamID id) override { return Desc() ? Desc()->IDtoIndex(id) : -1; }
    ParamType2 GetParameterType(ParamID id) override
    {
        const ParamDef* def = Def(id);
        return def ? def->type : TYPE_VOID;
    }
    ParamID LastNotifyParamID() override { return mLastNotify; }

    MSTR GetLocalName(ParamID id, int tabIndex) override
    {
        const ParamDef* def = Def(id);
        if (!def)
            return MSTR();
        // A computed name comes from the accessor; otherwise the class's string resource is tried,
        // and the internal name is the last resort.
        if ((def->flags & P_COMPUTED_NAME) && def->accessor)
            return def->accessor->GetLocalName(GetOwner(), id, tabIndex);
        if (def->local_name != 0 && Desc()->cd) {
            const MCHAR* text = nullptr;
            // With a buffer length of 0, LoadStringW stores a read-only pointer to the resource
            // text in text and returns its length; resource text need not end in a terminator, so
            // it is copied by that length.
            const int length = LoadStringW(Desc()->cd->HInstance(), static_cast<UINT>(def->local_name),
                                           reinterpret_cast<LPWSTR>(&text), 0);
            if (length > 0 && text)
                return MSTR(std::wstring(text, static_cast<std::size_t>(length)));
        }
        return MSTR(def->int_name);
    }

    BOOL SetValue(ParamID id, TimeValue t, int v, int tabIndex) override
    {
        // Each SetValue wraps its argument as an Incoming of the matching kind and leaves all
        // checking to Set.
        return Set(id, t, tabIndex, Make(Incoming::Kind::Int, [&](auto& p) { p.i = v; }));
    }
    BOOL SetValue(ParamID id, TimeValue t, float v, int tabIndex) override
    {
        return Set(id, t, tabIndex, Make(Incoming::Kind::Float, [&](auto& p) { p.f = v; }));
    }
    BOOL SetValue(ParamID id, TimeValue t, const Point2& v, int tabIndex) override
    {
        return Set(id, t, tabIndex,
                   Make(Incoming::Kind::Point2, [&](auto& p) { p.v = Point4(v.x, v.y, 0, 0); }));
    }
    BOOL SetValue(ParamID id, TimeValue t, const Point3& v, int tabIndex) override
    {
        return Set(id, t, tabIndex,
                   Make(Incoming::Kind::Point3, [&](auto& p) { p.v = Point4(v.x, v.y, v.z, 0); }));
    }
    BOOL SetValue(ParamID id, TimeValue t, const Point4& v, int tabIndex) override
    {
        return Set(id, t, tabIndex, Make(Incoming::Kind::Point4, [&](auto& p) { p.v = v; }));
    }
    BOOL SetValue(ParamID id, TimeValue t, const Color& v, int tabIndex) override
    {
        // A Color goes in as a Point3, so it fits only 3-component parameters; an AColor likewise
        // goes in as a Point4.
        return SetValue(id, t, Point3(v.r, v.g, v.b), tabIndex);
    }
    BOOL SetValue(ParamID id, TimeValue t, const AColor& v, int tabIndex) override
    {
        return SetValue(id, t, Point4(v.r, v.g, v.b, v.a), tabIndex);
    }
    BOOL SetValue(ParamID id, TimeValue t, const MCHAR* v, int tabIndex) override
    {
        return Set(id, t, tabIndex, Make(Incoming::Kind::Text, [&](auto& p) { p.s = MSTR(v); }));
    }
    BOOL SetValue(ParamID id, TimeValue t, const AssetUser& v, int tabIndex) override
    {
        return Set(id, t, tabIndex, Make(Incoming::Kind::Asset, [&](auto& p) { p.asset = v; }));
    }
    BOOL SetValue(ParamID id, TimeValue t, Texmap* v, int tabIndex) override
    {
        return Set(id, t, tabIndex, Make(Incoming::Kind::Map, [&](auto& p) { p.r = v; }));
    }

    BOOL GetValue(ParamID id, TimeValue t, int& v, Interval& valid, int tabIndex) override
    {
        // Each GetValue lists the parameter types it accepts; an unknown id or any other type
        // returns FALSE and leaves v unchanged.
        return Get(id, t, valid, tabIndex, {TYPE_INT, TYPE_BOOL},
                   [&](const PB2Value& pv, ParamType2) { v = pv.i; });
    }
    BOOL GetValue(ParamID id, TimeValue t, float& v, Interval& valid, int tabIndex) override
    {
        return Get(id, t, valid, tabIndex, {TYPE_FLOAT}, [&](const PB2Value& pv, ParamType2) { v = pv.f; });
    }
    BOOL GetValue(ParamID id, TimeValue t, Point2& v, Interval& valid, int tabIndex) override
    {
        return Get(id, t, valid, tabIndex, {TYPE_POINT2},
                   [&](const PB2Value& pv, ParamType2) { v = *pv.p2; });
    }
    BOOL GetValue(ParamID id, TimeValue t, Point3& v, Interval& valid, int tabIndex) override
    {
        return Get(id, t, valid, tabIndex, {TYPE_POINT3, TYPE_RGBA, TYPE_COLOR},
                   [&](const PB2Value& pv, ParamType2) { v = *pv.p; });
    }
    BOOL GetValue(ParamID id, TimeValue t, Point4& v, Interval& valid, int tabIndex) override
    {
        return Get(
            id, t, valid, tabIndex, {TYPE_POINT4, TYPE_FRGBA}, [&](const PB2Value& pv, ParamType2 type) {
                // An FRGBA parameter is read from the view's colour form, other 4-vectors from its
                // Point4 form.
                v = type == TYPE_FRGBA ? Point4(pv.aclr->r, pv.aclr->g, pv.aclr->b, pv.aclr->a) : *pv.p4;
            });
    }
    BOOL GetValue(ParamID id, TimeValue t, Color& v, Interval& valid, int tabIndex) override
    {
        Point3 p;
        const BOOL ok = GetValue(id, t, p, valid, tabIndex);
        if (ok)
            v = Color(p.x, p.y, p.z);
        return ok;
    }
    BOOL GetValue(ParamID id, TimeValue t, AColor& v, Interval& valid, int tabIndex) override
    {
        Point4 p;
        const BOOL ok = GetValue(id, t, p, valid, tabIndex);
        if (ok)
            v = AColor(p.x, p.y, p.z, p.w);
        return ok;
    }
    BOOL GetValue(ParamID id, TimeValue t, const MCHAR*& v, Interval& valid, int tabIndex) override
    {
        return Get(id, t, valid, tabIndex, {TYPE_STRING, TYPE_FILENAME},
                   [&](const PB2Value& pv, ParamType2) { v = pv.s; });
    }
    BOOL GetValue(ParamID id, TimeValue t, AssetUser& v, Interval& valid, int tabIndex) override
    {
        const ParamDef* def = Def(id);
        return Get(id, t, valid, tabIndex, {TYPE_FILENAME}, [&](const PB2Value& pv, ParamType2) {
            // When the accessor left the stored text in place, the stored asset is handed back; a
            // path it substituted is wrapped in a new asset of the parameter's type.
            v = pv.s == mSlots[id].value.s.data() ? mSlots[id].value.asset
                                                  : AssetUser(MSTR(pv.s), def->asset_type_id);
        });
    }
    BOOL GetValue(ParamID id, TimeValue t, Texmap*& v, Interval& valid, int tabIndex) override
    {
        return Get(id, t, valid, tabIndex, {TYPE_TEXMAP}, [&](const PB2Value& pv, ParamType2) {
            // A reference that is not a texture map reads as null.
            v = IsTexmap(pv.r) ? static_cast<Texmap*>(pv.r) : nullptr;
        });
    }

    void Reset(ParamID id, int tabIndex) override
    {
        const ParamDef* def = Def(id);
        if (!def)
            return;
        // The default is taken as stored in the definition and labelled with the kind its type
        // expects so that Convert accepts it; a FILENAME default goes in as an Asset, a COLOR
        // default as a Point3, ints and bools stay Int.
        Incoming in{Incoming::Kind::Int, def->def};
        switch (def->type) {
        case TYPE_FLOAT: in.kind = Incoming::Kind::Float; break;
        case TYPE_POINT2: in.kind = Incoming::Kind::Point2; break;
        case TYPE_STRING: in.kind = Incoming::Kind::Text; break;
        case TYPE_FILENAME: in.kind = Incoming::Kind::Asset; break;
        case TYPE_TEXMAP: in.kind = Incoming::Kind::Map; break;
        default:
            if (Components(def->type) == 3)
                in.kind = Incoming::Kind::Point3;
            else if (Components(def->type) == 4)
                in.kind = Incoming::Kind::Point4;
            break;
        }
        // Resets are set at time 0, and a negative tab index becomes 0.
        Set(id, 0, tabIndex < 0 ? 0 : tabIndex, in);
    }

    void ResetAll() override
    {
        // ResetAll passes -1, which Reset turns into tab index 0.
        for (int i = 0; i < NumParams(); ++i)
            Reset(IndextoID(i), -1);
    }

    int NumRefs() override { return static_cast<int>(mRefs.size()); }
    RefTargetHandle GetReference(int i) override
    {
        return i >= 0 && i < NumRefs() ? mRefs[static_cast<std::size_t>(i)] : nullptr;
    }

    RefResult NotifyRefChanged(const Interval&, RefTargetHandle target, PartID&, RefMessage message,
                               BOOL) override
    {
        // A change in a referenced map records the parameter it belongs to so LastNotifyParamID
        // names it; references of deleted parameters, marked -1, are skipped.
        if (message == REFMSG_CHANGE)
            for (std::size_t i = 0; i < mRefs.size(); ++i)
                if (mRefs[i] == target && mRefParams[i] >= 0)
                    mLastNotify = mRefParams[i];
        return REF_SUCCEED;
    }

    RefTargetHandle Clone(RemapDir& remap) override
    {
        // The copy is built on the same descriptor, so its slots and references already exist at
        // defaults; values are copied, and references cloned through remap, only for ids the copy
        // also has. Its owner stays null until GetOwner finds a dependent.
        auto* copy = new ParamBlock(Desc(), nullptr);
        for (const auto& [id, slot] : mSlots) {
            auto found = copy->mSlots.find(id);
            if (found == copy->mSlots.end())
                continue;
            if (slot.ref >= 0)
                copy->ReplaceReference(found->second.ref,
                                       remap.CloneRef(mRefs[static_cast<std::size_t>(slot.ref)]));
            else
                found->second.value = slot.value;
        }
        remap.AddEntry(this, copy);
        return copy;
    }

    IOResult Save(ISave* isave) override
    {
        using HostSdk::Details::ByteWriter;
        ParamBlockDesc2* desc = Desc();
        // Without a descriptor or class descriptor no descriptor chunk is written, and Load then
        // cannot reattach one.
        if (desc && desc->cd) {
            ByteWriter out;
            for (std::uint32_t word : {desc->cd->SuperClassID(), desc->cd->ClassID().PartA(),
                                       desc->cd->ClassID().PartB(), static_cast<std::uint32_t>(desc->ID)})
                out.Word(word);
            WriteChunk(*isave, kBlockDescriptor, out);
        }
        ByteWriter layout;
        // The parameter id behind each reference, in reference order and -1 for deleted ones, lets
        // Load put restored references back at the same indices.
        layout.Word(static_cast<std::uint32_t>(mRefParams.size()));
        for (ParamID id : mRefParams)
            layout.Word(static_cast<std::uint32_t>(static_cast<int>(id)));
        WriteChunk(*isave, kBlockReferences, layout);
        for (const auto& [id, slot] : mSlots) {
            ByteWriter out;
            out.Word(static_cast<std::uint32_t>(static_cast<int>(id)));
            out.Word(static_cast<std::uint32_t>(slot.type));
            // Only slots not held in a reference and of a type WriteValue can encode get a value
            // chunk.
            if (slot.ref < 0 && WriteValue(out, slot.type, slot.value))
                WriteChunk(*isave, kBlockValue, out);
        }
        return IO_OK;
    }

    // Values go in as stored, without the accessors (a file path's accessor would load the file). IO_ERROR
    // when a record is damaged or the descriptor is not there; what could be read stays.
    IOResult Load(ILoad* iload) override
    {
        bool whole = true;
        std::vector<ParamID> layout;
        std::vector<std::vector<unsigned char>> values;
        std::vector<unsigned char> bytes;
        // Chunks may come in any order; value records are held back until descriptor and layout
        // are known, since decoding needs the parameter definitions.
        for (IOResult r; (r = iload->OpenChunk()) != IO_END; iload->CloseChunk()) {
            if (r != IO_OK)
                return IO_ERROR;
            const USHORT chunk = iload->CurChunkID();
            // Chunks of other ids are skipped.
            if (chunk != kBlockDescriptor && chunk != kBlockReferences && chunk != kBlockValue)
                continue;
            // An unreadable chunk marks the load incomplete but does not stop it.
            if (!ReadChunk(*iload, bytes)) {
                whole = false;
                continue;
            }
            HostSdk::Details::ByteCursor in(bytes);
            if (chunk == kBlockDescriptor)
                whole = ReadDescriptor(in) && whole;
            else if (chunk == kBlockReferences)
                whole = ReadLayout(in, layout) && whole;
            else
                values.push_back(bytes);
        }
        // References first where the saved block had them, so that restored references find their place.
        mRefs.assign(layout.size(), nullptr);
        // Each saved reference index whose id is still an unslotted texture-map parameter gets its
        // slot at that same index; a layout of 7 then -1 gives parameter 7 reference 0 and leaves
        // reference 1 null with parameter -1.
        mRefParams.assign(layout.size(), ParamID(-1));
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const ParamDef* def = Def(layout[i]);
            if (def && def->type == TYPE_TEXMAP && !mSlots.count(layout[i])) {
                mRefParams[i] = layout[i];
                mSlots.emplace(layout[i], Slot{TYPE_TEXMAP, {}, static_cast<int>(i)});
            }
        }
        // Sync then adds default slots for every other parameter, appending their references after
        // the saved ones.
        Sync();
        for (const std::vector<unsigned char>& record : values) {
            HostSdk::Details::ByteCursor in(record);
            std::uint32_t word = 0, type = 0;
            if (!in.Word(word) || !in.Word(type)) {
                whole = false;
                continue;
            }
            const auto id = static_cast<ParamID>(static_cast<std::int32_t>(word));
            const ParamDef* def = Def(id);
            auto slot = mSlots.find(id);
            // A record is applied only when its id is known, its slot holds a value rather than a
            // reference, and the saved type word equals the definition's type.
            if (def && slot != mSlots.end() && slot->second.ref < 0 &&
                static_cast<ParamType2>(type) == def->type) {
                HostSdk::ParamValue value;
                // The record must be used up exactly; trailing bytes count as damage and the value
                // is not applied.
                if (ReadValue(in, *def, value) && in.AtEnd())
                    slot->second.value = std::move(value);
                else
                    whole = false;
            } // a parameter the descriptor no longer has, or has with another type, is dropped
        }
        return whole ? IO_OK : IO_ERROR;
    }

protected:
    void SetReference(int i, RefTargetHandle target) override
    {
        // Out-of-range indices are ignored.
        if (i >= 0 && i < NumRefs())
            mRefs[static_cast<std::size_t>(i)] = target;
    }

private:
    static void WriteChunk(ISave& save, USHORT id, const HostSdk::Details::ByteWriter& out)
    {
        save.BeginChunk(id);
        save.Write(out.Bytes().data(), static_cast<ULONG>(out.Bytes().size()), nullptr);
        save.EndChunk();
    }

    // The block follows the descriptor of the class and block id recorded; false when there is none.
    bool ReadDescriptor(HostSdk::Details::ByteCursor& in)
    {
        std::uint32_t words[4] = {};
        for (std::uint32_t& word : words)
            if (!in.Word(word))
                return false;
        // The words are super class, the two class id halves and the block id, in the order Save
        // writes them; the class is looked up in the host's class directory.
        auto* desc = dynamic_cast<ClassDesc2*>(HostCore::FindClass(words[0], Class_ID(words[1], words[2])));
        ParamBlockDesc2* pbd =
            desc ? desc->GetParamBlockDescByID(static_cast<BlockID>(static_cast<std::int32_t>(words[3])))
                 : nullptr;
        // Fails on trailing bytes, an unknown class or block, or a block that already has a
        // descriptor; nothing is registered then.
        if (!in.AtEnd() || !pbd || mDesc)
            return false;
        mDesc = pbd;
        mDesc->AddFollower(this);
        return true;
    }

    static bool ReadLayout(HostSdk::Details::ByteCursor& in, std::vector<ParamID>& layout)
    {
        std::uint32_t count = 0;
        // The count must fit the remaining bytes at four per id, so 12 bytes left allow at most 3
        // ids, and the reads below cannot run short.
        if (!in.Word(count) || count > in.Left() / 4) // checked before anything is allocated
            return false;
        layout.assign(count, ParamID(-1));
        for (ParamID& id : layout) {
            std::uint32_t word = 0;
            in.Word(word);
            id = static_cast<ParamID>(static_cast<std::int32_t>(word));
        }
        // Extra bytes after the ids make the layout fail, though the ids read stay in layout.
        return in.AtEnd();
    }

    struct Slot
    {
        ParamType2 type;
        HostSdk::ParamValue value;
        int ref = -1; // the reference that holds a texture-map value
    };

    // Starts from a default ParamValue and lets fill set the one field its kind uses.
    template <class Fill> static Incoming Make(Incoming::Kind kind, Fill fill)
    {
        Incoming in{kind, {}};
        fill(in.value);
        return in;
    }

    ParamBlockDesc2* Desc() const { return mDesc; }

    // The definition of id; null when none.
    const ParamDef* Def(ParamID id)
    {
        const int index = mDesc ? mDesc->IDtoIndex(id) : -1;
        // Null when there is no descriptor or the id is not in it; Set looks the definition up
        // again after an accessor runs.
        return index < 0 ? nullptr : &mDesc->paramdefs[static_cast<std::size_t>(index)];
    }

    void DescriptorChanged() override { Sync(); }
    // With the descriptor gone, Sync drops every slot and clears every held reference.
    void DescriptorDestroyed() override
    {
        mDesc = nullptr;
        Sync();
    }

    // Values for the descriptor's parameters as they are now: new ones at their defaults, those of deleted
    // parameters (or of a parameter whose type changed) dropped with their references.
    void Sync()
    {
        InUse self(this);
        ParamBlockDesc2* desc = Desc();
        std::vector<ParamID> gone;
        // Ids are collected first and erased afterwards, so the map does not change while it is
        // walked.
        for (const auto& [id, slot] : mSlots) {
            const int index = desc ? desc->IDtoIndex(id) : -1;
            if (index < 0 || desc->paramdefs[static_cast<std::size_t>(index)].type != slot.type)
                gone.push_back(id);
        }
        for (ParamID id : gone) {
            const int ref = mSlots[id].ref;
            mSlots.erase(id);
            // A dropped map keeps its reference index, now null with parameter -1, so later
            // reference indices do not shift.
            if (ref >= 0) {
                mRefParams[static_cast<std::size_t>(ref)] = -1;
                ReplaceReference(ref, nullptr);
            }
        }
        for (int i = 0; desc && i < desc->Count(); ++i) {
            const ParamDef& def = desc->paramdefs[static_cast<std::size_t>(i)];
            if (mSlots.count(def.ID))
                continue;
            // New parameters start at the definition's default; a texture map starts null and
            // takes the next reference index, index 2 when two references exist.
            Slot slot{def.type, def.def, -1};
            if (def.type == TYPE_TEXMAP) {
                slot.value.r = nullptr;
                slot.ref = static_cast<int>(mRefs.size());
                mRefs.push_back(nullptr);
                mRefParams.push_back(def.ID);
            }
            mSlots.emplace(def.ID, std::move(slot));
        }
    }

    BOOL Set(ParamID id, TimeValue t, int tabIndex, const Incoming& in)
    {
        InUse self(this);
        const ParamDef* def = Def(id);
        HostSdk::ParamValue value;
        const bool known = def != nullptr;
        // Unknown ids and values that do not fit are asserted on and then refused with FALSE.
        DbgAssert(known);
        const bool fits =
            known && Convert(in, *def, value) && (def->type != TYPE_TEXMAP || IsTexmap(value.r));
        DbgAssert(!known || fits);
        if (!fits)
            return FALSE;
        if (def->accessor) {
            View view(value, def->type);
            // The accessor sees the converted value and may rewrite it in place; if its call
            // removed the parameter from the descriptor, the set counts as done with nothing
            // stored.
            def->accessor->Set(view.v, GetOwner(), id, tabIndex, t);
            def = Def(id); // the accessor may have changed the descriptor
            if (!def)
                return TRUE;
            view.Back(value, *def);
        }
        Slot& slot = mSlots[id];
        if (slot.ref >= 0) {
            // Map slots store through ReplaceReference into mRefs; a value the accessor turned
            // into a non-map, or a refused replacement, returns FALSE.
            if (!IsTexmap(value.r) || ReplaceReference(slot.ref, value.r) != REF_SUCCEED)
                return FALSE;
        } else {
            slot.value = std::move(value);
        }
        // The change is recorded and broadcast only after the store succeeded.
        mLastNotify = id;
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        return TRUE;
    }

    template <class Out>
    BOOL Get(ParamID id, TimeValue t, Interval& valid, int tabIndex, std::initializer_list<ParamType2> types,
             Out out)
    {
        const ParamDef* def = Def(id);
        if (!def || std::find(types.begin(), types.end(), def->type) == types.end())
            return FALSE;
        Slot& slot = mSlots[id];
        // A map slot's value is refreshed from its reference before the view is built, since the
        // reference is where the map is held.
        if (slot.ref >= 0)
            slot.value.r = mRefs[static_cast<std::size_t>(slot.ref)];
        View view(slot.value, def->type);
        // Intersecting with FOREVER leaves the caller's interval as it was; only an accessor can
        // narrow it.
        valid &= FOREVER;
        // The accessor may change what the view hands out; that change is not written back to the
        // slot.
        if (def->accessor)
            def->accessor->Get(view.v, GetOwner(), id, tabIndex, t, valid);
        out(view.v, def->type);
        return TRUE;
    }

    ParamBlockDesc2* mDesc;
    ReferenceMaker* mOwner;
    std::map<ParamID, Slot> mSlots;
    std::vector<ReferenceTarget*> mRefs;
    std::vector<ParamID> mRefParams; // the parameter of each reference, -1 once it is deleted
    ParamID mLastNotify = -1;
};
} // namespace

IParamBlock2* CreateParameterBlock2(ParamBlockDesc2* pdesc, ReferenceMaker* owner)
{
    // A null descriptor gives no block.
    return pdesc ? new ParamBlock(pdesc, owner) : nullptr;
}

namespace HostSdk::Details {
Animatable* NewLoadingParamBlock()
{
    // A block with neither descriptor nor owner, which takes its descriptor from the first
    // descriptor chunk Load reads.
    return new ParamBlock(nullptr, nullptr);
}
} // namespace HostSdk::Details

// Each shorthand returns the value, or the type's zero when GetValue refuses an unknown id or
// another type; the validity interval is discarded.
#define PB_SHORTHAND(Type, Name, Zero)                                                                       \
    Type IParamBlock2::Name(ParamID id, TimeValue t, int tabIndex)                                           \
    {                                                                                                        \
        Type value = Zero;                                                                                   \
        Interval valid = FOREVER;                                                                            \
        return GetValue(id, t, value, valid, tabIndex) ? value : Type(Zero);                                 \
    }

PB_SHORTHAND(int, GetInt, 0)
PB_SHORTHAND(float, GetFloat, 0.0f)
PB_SHORTHAND(Point2, GetPoint2, Point2())
PB_SHORTHAND(Point3, GetPoint3, Point3())
PB_SHORTHAND(Point4, GetPoint4, Point4())
PB_SHORTHAND(AColor, GetAColor, AColor())

Texmap* IParamBlock2::GetTexmap(ParamID id, TimeValue t, int tabIndex)
{
    // A null map and a refused read both give null.
    Texmap* value = nullptr;
    Interval valid = FOREVER;
    return GetValue(id, t, value, valid, tabIndex) ? value : nullptr;
}

const MCHAR* IParamBlock2::GetStr(ParamID id, TimeValue t, int tabIndex)
{
    // The text points into the block's stored string unless an accessor substituted another
    // pointer.
    const MCHAR* value = nullptr;
    Interval valid = FOREVER;
    return GetValue(id, t, value, valid, tabIndex) ? value : nullptr;
}

AssetUser IParamBlock2::GetAssetUser(ParamID id, TimeValue t, int tabIndex)
{
    AssetUser value;
    Interval valid = FOREVER;
    // A refused read gives a default AssetUser rather than one for an empty path.
    return GetValue(id, t, value, valid, tabIndex) ? value : AssetUser();
}
