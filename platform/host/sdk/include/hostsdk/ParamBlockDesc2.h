#pragma once
// Parameter-block descriptors: the parameters of a block (id, internal name, type, flags, local name,
// default, range, user interface, accessor) from which the host makes parameter blocks.
//
// A descriptor is written as the SDK writes it, one call with the block's fields and then each parameter
// as its fields followed by tag/value pairs, every list closed by p_end:
//
//   ParamBlockDesc2 desc(1, _M("params"), 0, classDesc, P_AUTO_CONSTRUCT, 1,
//       2, _M("path"), TYPE_FILENAME, 0, 10, p_accessor, &accessor, p_assetTypeID, 1, p_end,
//       p_end);
//
// After the flags: the reference index when they hold P_AUTO_CONSTRUCT; the dialog template, title, test
// flags, rollup flags and dialog procedure when they hold P_AUTO_UI. Tags: p_default (one value of the
// parameter's type), p_range (two), p_ui (a control type and its control id), p_accessor (a PBAccessor*),
// p_caption and p_file_types (string ids), p_assetTypeID (an asset type).
//
// The arguments are type-checked, not read as C varargs: an argument of a type no parameter takes does not
// compile, and a value that does not fit its place (a float default of an int parameter, a missing p_end)
// is reported through the host's assertion routine, naming the block and the parameter, and stops the
// reading there. Texts are copied: a default or a name may come from a temporary.
//
// A descriptor registers itself with its class descriptor and unregisters when it is destroyed. Dynamic
// descriptors change after construction (AddParam, ParamOption, DeleteParam); blocks made from them follow.
// Main thread only.
#include <hostsdk/Assets.h>
#include <hostsdk/Color.h>
#include <hostsdk/HostText.h>
#include <hostsdk/Interval.h>
#include <hostsdk/MaxTypes.h>
#include <hostsdk/ParamType2.h>
#include <hostsdk/Point.h>

#include <cstddef>
#include <list>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

class ClassDesc2;
class ParamMap2UserDlgProc;
class ReferenceMaker;
class ReferenceTarget;

using ParamID = short;

// Block flags.
constexpr int P_AUTO_CONSTRUCT = 0x0002;
constexpr int P_AUTO_UI = 0x0004;
constexpr int P_AUTO_UI_QT = 0x0400;

// Parameter flags.
constexpr int P_ANIMATABLE = 0x0001;
constexpr int P_COMPUTED_NAME = 0x0008;
constexpr int P_SUBANIM = 0x0040;

// Tags of a parameter's options.
enum ParamTags : unsigned int {
    p_default = 0xC0000000,
    p_range = 0xC0000001,
    p_ui = 0xC0000003,
    p_accessor = 0xC0000005,
    p_caption = 0xC0000010,
    p_file_types = 0xC0000012,
    p_assetTypeID = 0xC0000017,
    p_end = 0xC0000400,
};

// A parameter value as accessors see it: the member of the parameter's type is set (i for int and bool,
// f for floats, p2, p and p4 for points, p for TYPE_RGBA and TYPE_COLOR, aclr for TYPE_FRGBA, s for strings
// and file names, r for texture maps). Pointers refer to the value being read or set and hold only for the
// duration of the call.
struct PB2Value
{
    union {
        int i;
        float f;
        Point2* p2;
        Point3* p;
        Point4* p4;
        AColor* aclr;
        const MCHAR* s;
        ReferenceTarget* r;
    };
    PB2Value() : r(nullptr) {}
};

// Get and set hooks of a parameter. Set runs before the value is stored and may change it; Get runs after
// the value is read and may replace it. The owner is the block's owner (null when it has none).
class PBAccessor
{
public:
    virtual ~PBAccessor() = default;
    virtual void Get(PB2Value&, ReferenceMaker*, ParamID, int, TimeValue, Interval&) {}
    virtual void Set(PB2Value&, ReferenceMaker*, ParamID, int, TimeValue) {}
    // The parameter's name as shown, for parameters flagged P_COMPUTED_NAME.
    virtual MSTR GetLocalName(ReferenceMaker*, ParamID, int) { return MSTR(); }
};

namespace HostSdk {
// One value of any parameter type, holding its own copy; the member of the parameter's type is used.
struct ParamValue
{
    int i = 0;
    float f = 0;
    Point4 v; // points and colours, in x, y, z, w order
    MSTR s;   // strings, and the file name of a file-name parameter's asset
    MaxSDK::AssetManagement::AssetUser asset;
    ReferenceTarget* r = nullptr;
};

// What the descriptor's variadic calls take, one argument each.
struct DescArgument
{
    enum class Kind {
        Int,
        Real,
        Text,
        Null,
        Tag,
        Type,
        Control,
        Point2,
        Point3,
        Point4,
        Color,
        AColor,
        Accessor,
        ClassDesc,
        DlgProc
    };
    Kind kind = Kind::Null;
    long long i = 0;
    double real = 0;
    std::wstring text;
    Point4 v;
    void* pointer = nullptr;
};

template <class> inline constexpr bool kNoDescArgument = false;

template <class T> DescArgument MakeDescArgument(const T& value)
{
    using K = DescArgument::Kind;
    DescArgument a;
    if constexpr (std::is_same_v<T, ParamTags>) {
        a.kind = K::Tag, a.i = value;
    } else if constexpr (std::is_same_v<T, ParamType2>) {
        a.kind = K::Type, a.i = value;
    } else if constexpr (std::is_same_v<T, ControlType2>) {
        a.kind = K::Control, a.i = value;
    } else if constexpr (std::is_same_v<T, bool>) {
        a.kind = K::Int, a.i = value ? 1 : 0;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        a.kind = K::Int, a.i = static_cast<long long>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        a.kind = K::Real, a.real = value;
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        a.kind = K::Null;
    } else if constexpr (std::is_convertible_v<const T&, const MCHAR*>) {
        const MCHAR* text = value;
        a.kind = text ? K::Text : K::Null;
        a.text = text ? text : L"";
    } else if constexpr (std::is_same_v<T, MSTR>) {
        a.kind = K::Text, a.text = value.ToStdWString();
    } else if constexpr (std::is_same_v<T, ::Point2>) {
        a.kind = K::Point2, a.v = Point4(value.x, value.y, 0, 0);
    } else if constexpr (std::is_same_v<T, ::Point3>) {
        a.kind = K::Point3, a.v = Point4(value.x, value.y, value.z, 0);
    } else if constexpr (std::is_same_v<T, ::Point4>) {
        a.kind = K::Point4, a.v = value;
    } else if constexpr (std::is_same_v<T, ::Color>) {
        a.kind = K::Color, a.v = Point4(value.r, value.g, value.b, 1);
    } else if constexpr (std::is_same_v<T, ::AColor>) {
        a.kind = K::AColor, a.v = Point4(value.r, value.g, value.b, value.a);
    } else if constexpr (std::is_convertible_v<T, PBAccessor*>) {
        a.kind = value ? K::Accessor : K::Null, a.pointer = static_cast<PBAccessor*>(value);
    } else if constexpr (std::is_convertible_v<T, ClassDesc2*>) {
        a.kind = value ? K::ClassDesc : K::Null, a.pointer = static_cast<ClassDesc2*>(value);
    } else if constexpr (std::is_convertible_v<T, ParamMap2UserDlgProc*>) {
        a.kind = value ? K::DlgProc : K::Null, a.pointer = static_cast<ParamMap2UserDlgProc*>(value);
    } else {
        static_assert(kNoDescArgument<T>, "a parameter-block descriptor takes no argument of this type");
    }
    return a;
}

template <class... Args> std::vector<DescArgument> MakeDescArguments(const Args&... args)
{
    return {MakeDescArgument(args)...};
}

// What follows a descriptor's changes: the blocks made from it.
class DescFollower
{
public:
    virtual void DescriptorChanged() = 0;
    virtual void DescriptorDestroyed() = 0;

protected:
    ~DescFollower() = default;
};
} // namespace HostSdk

struct ParamDef
{
    ParamID ID = -1;
    // The names. Texts given to the descriptor are its own copies; a plug-in may point them at texts of
    // its own that live as long as the parameter.
    const MCHAR* int_name = nullptr;
    ParamType2 type = TYPE_VOID;
    int flags = 0;
    StringResID local_name = 0;

    HostSdk::ParamValue def; // the type's zero value without p_default
    bool has_default = false;
    HostSdk::ParamValue range_low, range_high;
    bool has_range = false;

    bool has_ui = false;
    ControlType2 ctrl_type = TYPE_TEXMAPBUTTON;
    std::vector<int> ctrl_IDs;
    StringResID caption = 0;
    StringResID file_types = 0;
    MaxSDK::AssetManagement::AssetType asset_type_id = MaxSDK::AssetManagement::kOtherAsset;
    PBAccessor* accessor = nullptr;
};

class ParamBlockDesc2
{
public:
    template <class... Args>
    ParamBlockDesc2(BlockID id, const MCHAR* internalName, StringResID localName, ClassDesc2* classDesc,
                    int blockFlags, const Args&... args)
        : ParamBlockDesc2(id, internalName, localName, classDesc, blockFlags,
                          HostSdk::MakeDescArguments(args...))
    {
    }
    ParamBlockDesc2(const ParamBlockDesc2&) = delete;
    ParamBlockDesc2& operator=(const ParamBlockDesc2&) = delete;
    ~ParamBlockDesc2();

    // One parameter, written as in the constructor from its id on (id, internal name, type, flags, local
    // name, tag/value pairs, p_end). An id in use is reported and ignored.
    template <class... Args> void AddParam(ParamID paramId, const Args&... args)
    {
        AddParam(HostSdk::MakeDescArguments(paramId, args...));
    }
    // Options of a parameter: tag/value pairs ending in p_end, starting with the tag given.
    template <class... Args> void ParamOption(ParamID paramId, ParamTags tag, const Args&... args)
    {
        ParamOption(paramId, HostSdk::MakeDescArguments(tag, args...));
    }
    void DeleteParam(ParamID paramId);

    int Count() const { return static_cast<int>(paramdefs.size()); }
    // The index of the parameter with that id, or -1.
    int IDtoIndex(ParamID paramId) const;
    ParamID IndextoID(int index) const;
    // The definition of that parameter; an id that names none is reported ("i >= 0") and answers an empty
    // definition.
    ParamDef& GetParamDef(ParamID paramId);
    // Blocks made from the descriptor hear of its changes, and of its end.
    void AddFollower(HostSdk::DescFollower* follower);
    void RemoveFollower(HostSdk::DescFollower* follower);

    void SetUserDlgProc(ParamMap2UserDlgProc* proc) { dlgProc = proc; }
    // The class descriptor goes first: the descriptor no longer belongs to it.
    void DetachFromClassDesc() { cd = nullptr; }

    BlockID ID;
    const MCHAR* int_name;
    StringResID local_name;
    ClassDesc2* cd;
    int flags;
    int ref_no = -1;
    int dlg_template = 0;
    StringResID title = 0;
    int test_flags = 0;
    int rollup_flags = 0;
    ParamMap2UserDlgProc* dlgProc = nullptr;
    std::vector<ParamDef> paramdefs;

private:
    ParamBlockDesc2(BlockID id, const MCHAR* internalName, StringResID localName, ClassDesc2* classDesc,
                    int blockFlags, std::vector<HostSdk::DescArgument> args);
    void AddParam(std::vector<HostSdk::DescArgument> args);
    void ParamOption(ParamID paramId, std::vector<HostSdk::DescArgument> args);
    const MCHAR* KeepText(const std::wstring& text);

    std::wstring mInternalName;
    std::list<std::wstring> mTexts; // copies of the names given; a list keeps their addresses
    void Changed();

    std::vector<HostSdk::DescFollower*> mFollowers;
};
