/*
 * Builds a parameter block descriptor from a flat list of tagged arguments and lets it be changed
 * afterwards. ArgumentReader walks the list one argument at a time and checks each argument's
 * kind, while ReadOptions and ReadValue turn the tag runs after each parameter into ParamDef
 * fields. The constructor, AddParam and ParamOption catch BadArguments and pass it to
 * ReportBadArguments with the block and parameter involved. The constructor registers the
 * descriptor with its class descriptor, and AddParam, ParamOption and DeleteParam notify the
 * registered followers through Changed once a change is stored.
 */
#include "ParamComponents.h"

#include <hostsdk/Assert.h>
#include <hostsdk/ClassDesc.h>
#include <hostsdk/ParamBlockDesc2.h>
#include <win32/Paths.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

using HostSdk::Components;
using HostSdk::DescArgument;
using Kind = DescArgument::Kind;

namespace {
// Why the arguments cannot be read; reported with the block and parameter they belong to.
struct BadArguments : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Reads the argument list strictly in order with a single cursor. Every failed read throws
// BadArguments, so callers can parse a whole layout without checking each step.
class ArgumentReader
{
public:
    // Holds a reference to the caller's vector, so the reader must not outlive the arguments it
    // reads.
    explicit ArgumentReader(const std::vector<DescArgument>& args) : mArgs(args) {}

    bool AtEnd() const { return mNext >= mArgs.size(); }
    const DescArgument& Peek(const char* what) const
    {
        // Running out of arguments usually means a closing p_end was left out, which is why the
        // message suggests it.
        if (AtEnd())
            throw BadArguments(std::string("the arguments end before ") + what + " (p_end missing?)");
        return mArgs[mNext];
    }
    // Peek is called only for its end check, and the comma operator then returns the current
    // argument and advances the cursor.
    const DescArgument& Take(const char* what) { return (Peek(what), mArgs[mNext++]); }
    const DescArgument& Take(Kind kind, const char* what)
    {
        const DescArgument& a = Take(what);
        if (a.kind != kind)
            throw BadArguments(std::string("argument ") + std::to_string(mNext) + " is not " + what);
        return a;
    }
    long long Int(const char* what) { return Take(Kind::Int, what).i; }
    // A text or null.
    const DescArgument& Name(const char* what)
    {
        const DescArgument& a = Take(what);
        if (a.kind != Kind::Text && a.kind != Kind::Null)
            throw BadArguments(std::string("argument ") + std::to_string(mNext) + " is not " + what);
        return a;
    }
    bool TakeEnd()
    {
        // Consumes the argument only when it is the p_end tag. Anything else is left for the
        // caller to read as the next parameter or option.
        if (!AtEnd() && mArgs[mNext].kind == Kind::Tag && mArgs[mNext].i == p_end) {
            ++mNext;
            return true;
        }
        return false;
    }

private:
    const std::vector<DescArgument>& mArgs;
    std::size_t mNext = 0;
};

// Tells whether an argument's point kind has the given component count. Colours count as
// 3-component and AColor as 4-component values. The caller only passes counts of 2, 3 or 4.
bool IsPoint(Kind k, int components)
{
    switch (components) {
    case 2: return k == Kind::Point2;
    case 3: return k == Kind::Point3 || k == Kind::Color;
    default: return k == Kind::Point4 || k == Kind::AColor;
    }
}

// One value of the parameter's type (a default or a range end).
HostSdk::ParamValue ReadValue(ArgumentReader& in, const ParamDef& def)
{
    const DescArgument& a = in.Take("a value");
    HostSdk::ParamValue value;
    const int components = Components(def.type);
    // A float parameter also accepts an integer, so an Int argument of 5 is stored as 5.0f.
    if (def.type == TYPE_FLOAT && (a.kind == Kind::Real || a.kind == Kind::Int)) {
        value.f = static_cast<float>(a.kind == Kind::Real ? a.real : static_cast<double>(a.i));
    } else if ((def.type == TYPE_INT || def.type == TYPE_BOOL) && a.kind == Kind::Int) {
        value.i = static_cast<int>(a.i);
    } else if (def.type == TYPE_BOOL && a.kind == Kind::Real) {
        // For example, 0.5 becomes 1 and 0.0 becomes 0.
        value.i = a.real != 0; // a toggle built over a float input takes the float's value
    } else if (components > 0 && IsPoint(a.kind, components)) {
        value.v = a.v;
    } else if ((def.type == TYPE_STRING || def.type == TYPE_FILENAME) &&
               (a.kind == Kind::Text || a.kind == Kind::Null)) {
        value.s = MSTR(a.text);
        // The asset is built from the text together with the asset type that is current at this
        // moment. p_assetTypeID rebuilds it if the type arrives later.
        value.asset = MaxSDK::AssetManagement::AssetUser(value.s, def.asset_type_id);
    } else if (def.type == TYPE_TEXMAP && a.kind == Kind::Null) {
        // A texmap can only default to null here. Any other argument kind falls through to the
        // error below.
        value.r = nullptr;
    } else {
        throw BadArguments("a value does not fit the parameter's type " + std::to_string(def.type));
    }
    return value;
}

// Control types and the number of control ids each takes.
int ControlIdCount(long long control)
{
    // Only the two button types are accepted, and each one binds exactly one control id. A result
    // of -1 makes p_ui reject the type.
    switch (control) {
    case TYPE_TEXMAPBUTTON:
    case TYPE_FILEOPENBUTTON: return 1;
    default: return -1;
    }
}

void ReadOptions(ArgumentReader& in, ParamDef& def)
{
    // Reads tag groups until the parameter's p_end. Each tag consumes its own fixed number of
    // following arguments, and a repeated tag overwrites the earlier value.
    while (!in.TakeEnd()) {
        const DescArgument& tag = in.Take(Kind::Tag, "a parameter tag");
        switch (static_cast<ParamTags>(tag.i)) {
        case p_default:
            def.def = ReadValue(in, def);
            def.has_default = true;
            break;
        case p_range:
            // A range reads two values in a row, low then high, and both are checked against the
            // parameter's type.
            def.range_low = ReadValue(in, def);
            def.range_high = ReadValue(in, def);
            def.has_range = true;
            break;
        case p_ui: {
            const long long control = in.Take(Kind::Control, "a control type").i;
            const int ids = ControlIdCount(control);
            if (ids < 0)
                throw BadArguments("control type " + std::to_string(control) + " is not offered");
            def.has_ui = true;
            def.ctrl_type = static_cast<ControlType2>(control);
            // Cleared first, so a second p_ui replaces the earlier ids instead of adding to them.
            def.ctrl_IDs.clear();
            for (int n = 0; n < ids; ++n)
                def.ctrl_IDs.push_back(static_cast<int>(in.Int("a control id")));
            break;
        }
        case p_accessor: {
            const DescArgument& a = in.Take("an accessor");
            if (a.kind != Kind::Accessor && a.kind != Kind::Null)
                throw BadArguments("p_accessor takes a PBAccessor*");
            def.accessor = static_cast<PBAccessor*>(a.pointer);
            break;
        }
        case p_caption: def.caption = static_cast<StringResID>(in.Int("a caption string id")); break;
        case p_file_types: def.file_types = static_cast<StringResID>(in.Int("a file types string id")); break;
        case p_assetTypeID:
            def.asset_type_id = static_cast<MaxSDK::AssetManagement::AssetType>(in.Int("an asset type"));
            // Rebuilds the default's asset with the new type, so the result is the same whether
            // p_default comes before or after this tag.
            def.def.asset = MaxSDK::AssetManagement::AssetUser(def.def.s, def.asset_type_id);
            break;
        default: throw BadArguments("tag " + std::to_string(tag.i) + " is not offered");
        }
    }
}

// paramId -1: the block's own arguments.
void ReportBadArguments(const ParamBlockDesc2& desc, int paramId, const std::exception& error)
{
    // A descriptor with no internal name is reported with empty quotes.
    std::string where =
        "ParamBlockDesc2 \"" + Win32::Utf8FromWide(desc.int_name ? desc.int_name : L"") + "\"";
    if (paramId >= 0)
        where += " parameter " + std::to_string(paramId);
    const std::string expression = where + ": " + error.what();
    assert1(__LINE__, __FILE__, "ParamBlockDesc2", expression.c_str());
}
} // namespace

ParamBlockDesc2::ParamBlockDesc2(BlockID id, const MCHAR* internalName, StringResID localName,
                                 ClassDesc2* classDesc, int blockFlags, std::vector<DescArgument> args)
    : ID(id), int_name(nullptr), local_name(localName), cd(classDesc), flags(blockFlags),
      mInternalName(internalName ? internalName : L"")
{
    // int_name points into the descriptor's own copy of the name, so the caller's string does not
    // need to outlive the descriptor.
    int_name = mInternalName.c_str();
    ArgumentReader in(args);
    // The id of the parameter being read, or -1 while the block's own arguments are being read.
    // The error report uses it to say where the problem was.
    int current = -1;
    try {
        // Layout: the reference index if P_AUTO_CONSTRUCT is set, then five UI arguments if
        // P_AUTO_UI is set, then parameters until a final p_end.
        if (flags & P_AUTO_CONSTRUCT)
            ref_no = static_cast<int>(in.Int("the block's reference index"));
        if (flags & P_AUTO_UI) {
            dlg_template = static_cast<int>(in.Int("the dialog template"));
            title = static_cast<StringResID>(in.Int("the rollup title"));
            test_flags = static_cast<int>(in.Int("the test flags"));
            rollup_flags = static_cast<int>(in.Int("the rollup flags"));
            const DescArgument& proc = in.Take("a dialog procedure");
            if (proc.kind != Kind::DlgProc && proc.kind != Kind::Null)
                throw BadArguments("the dialog procedure is not a ParamMap2UserDlgProc*");
            dlgProc = static_cast<ParamMap2UserDlgProc*>(proc.pointer);
        }
        // Each parameter consists of id, internal name, type, flags and local name string id,
        // followed by its options and its own p_end.
        while (!in.TakeEnd()) {
            ParamDef def;
            def.ID = static_cast<ParamID>(in.Int("a parameter id"));
            current = def.ID;
            const DescArgument& name = in.Name("a parameter's internal name");
            def.int_name = name.kind == Kind::Text ? KeepText(name.text) : nullptr;
            def.type = static_cast<ParamType2>(in.Take(Kind::Type, "a parameter type").i);
            def.flags = static_cast<int>(in.Int("parameter flags"));
            def.local_name = static_cast<StringResID>(in.Int("a local name string id"));
            ReadOptions(in, def);
            // The duplicate check runs only after the parameter's options are read, so the reader
            // stays aligned, and the first definition of an id is kept.
            if (IDtoIndex(def.ID) >= 0)
                throw BadArguments("the id is in use");
            // Reset before the push, so a later failure is reported against the block rather than
            // this parameter.
            current = -1;
            paramdefs.push_back(std::move(def));
        }
    } catch (const BadArguments& error) {
        // Parameters read before the error stay in the descriptor. The remaining arguments are not
        // read.
        ReportBadArguments(*this, current, error);
    }
    // Registration happens even when the arguments failed to read.
    if (cd)
        cd->AddParamBlockDesc(this);
}

ParamBlockDesc2::~ParamBlockDesc2()
{
    if (cd)
        cd->RemoveParamBlockDesc(this);
    // The list is emptied before any follower is notified, so a follower that calls RemoveFollower
    // from DescriptorDestroyed finds nothing to remove and cannot disturb this loop.
    for (HostSdk::DescFollower* follower : std::exchange(mFollowers, {}))
        follower->DescriptorDestroyed();
}

void ParamBlockDesc2::AddFollower(HostSdk::DescFollower* follower)
{
    // Null and already registered followers are ignored, so each follower is notified at most once
    // per event.
    if (follower && std::find(mFollowers.begin(), mFollowers.end(), follower) == mFollowers.end())
        mFollowers.push_back(follower);
}

void ParamBlockDesc2::RemoveFollower(HostSdk::DescFollower* follower)
{
    mFollowers.erase(std::remove(mFollowers.begin(), mFollowers.end(), follower), mFollowers.end());
}

void ParamBlockDesc2::Changed()
{
    // Loops over a copy so followers may add or remove followers while being notified. Followers
    // added during the loop are not notified this time.
    const std::vector<HostSdk::DescFollower*> followers = mFollowers;
    for (HostSdk::DescFollower* follower : followers)
        if (std::find(mFollowers.begin(), mFollowers.end(), follower) != mFollowers.end())
            follower->DescriptorChanged();
}

const MCHAR* ParamBlockDesc2::KeepText(const std::wstring& text)
{
    // Keeps its own copy of the text in the descriptor and hands out that copy's characters, so
    // ParamDef::int_name does not depend on the caller's string.
    return mTexts.emplace_back(text).c_str();
}

void ParamBlockDesc2::AddParam(std::vector<DescArgument> args)
{
    // Reads the same fields as one parameter in the constructor, but expects no closing p_end for
    // the block.
    ArgumentReader in(args);
    ParamDef def;
    try {
        def.ID = static_cast<ParamID>(in.Int("a parameter id"));
        const DescArgument& name = in.Name("a parameter's internal name");
        def.int_name = name.kind == Kind::Text ? KeepText(name.text) : nullptr;
        def.type = static_cast<ParamType2>(in.Take(Kind::Type, "a parameter type").i);
        def.flags = static_cast<int>(in.Int("parameter flags"));
        def.local_name = static_cast<StringResID>(in.Int("a local name string id"));
        ReadOptions(in, def);
        if (IDtoIndex(def.ID) >= 0)
            throw BadArguments("the id is in use");
    } catch (const BadArguments& error) {
        // On failure nothing is added and followers are not told.
        ReportBadArguments(*this, def.ID, error);
        return;
    }
    paramdefs.push_back(std::move(def));
    Changed();
}

void ParamBlockDesc2::ParamOption(ParamID paramId, std::vector<DescArgument> args)
{
    const int index = IDtoIndex(paramId);
    if (index < 0) {
        ReportBadArguments(*this, paramId, BadArguments("ParamOption names no parameter"));
        return;
    }
    // Options are applied to a copy, so a failing option list leaves the stored definition as it
    // was.
    ParamDef def = paramdefs[static_cast<std::size_t>(index)];
    try {
        ArgumentReader in(args);
        ReadOptions(in, def);
    } catch (const BadArguments& error) {
        ReportBadArguments(*this, def.ID, error);
        return;
    }
    paramdefs[static_cast<std::size_t>(index)] = std::move(def);
    Changed();
}

void ParamBlockDesc2::DeleteParam(ParamID paramId)
{
    const int index = IDtoIndex(paramId);
    // An unknown id is ignored, and followers are not told.
    if (index < 0)
        return;
    paramdefs.erase(paramdefs.begin() + index);
    Changed();
}

int ParamBlockDesc2::IDtoIndex(ParamID paramId) const
{
    // Linear search that returns the first matching index, or -1 when no parameter has the id.
    for (std::size_t i = 0; i < paramdefs.size(); ++i)
        if (paramdefs[i].ID == paramId)
            return static_cast<int>(i);
    return -1;
}

ParamID ParamBlockDesc2::IndextoID(int index) const
{
    // Returns ParamID(-1) for any index outside 0 to Count()-1.
    return index >= 0 && index < Count() ? paramdefs[static_cast<std::size_t>(index)].ID : ParamID(-1);
}

ParamDef& ParamBlockDesc2::GetParamDef(ParamID paramId)
{
    const int i = IDtoIndex(paramId);
    DbgAssert(i >= 0);
    if (i < 0) {
        // A miss returns a shared blank ParamDef that is reset on every miss, so anything a caller
        // wrote into it does not carry over to the next miss.
        static ParamDef none;
        none = ParamDef();
        return none;
    }
    return paramdefs[static_cast<std::size_t>(i)];
}
