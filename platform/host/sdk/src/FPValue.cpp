/*
 * Implements FPValue, a tagged union that holds one typed value for function publishing and may
 * own heap storage for it. Every Load and LoadPtr first clears the old content through Begin,
 * which also checks that the type code's kind matches the overload. A mismatch reports an
 * assertion and leaves the value void. mOwns tells Free whether to delete the content, and the
 * copy and move members carry it so that no two values own the same block.
 */
#include <hostsdk/Assert.h>
#include <hostsdk/FPValue.h>

#include <cstring>
#include <cwchar>
#include <utility>

namespace {
MCHAR* CopyText(const MCHAR* text)
{
    // Null text becomes an empty string, and the result always comes from new[], matching Free's
    // delete[].
    const std::size_t n = text ? std::wcslen(text) : 0;
    auto* copy = new MCHAR[n + 1];
    if (n)
        std::wmemcpy(copy, text, n);
    copy[n] = L'\0';
    return copy;
}

Tab<MSTR*>* CopyStrings(const Tab<MSTR*>& strings)
{
    auto* copy = new Tab<MSTR*>;
    copy->SetCount(strings.Count());
    for (int i = 0; i < strings.Count(); ++i)
        (*copy)[i] = strings[i] ? new MSTR(*strings[i]) : nullptr;
    return copy;
}
} // namespace

FPValue::Kind FPValue::KindOf(ParamType2 t)
{
    switch (TypeKindOf(t)) {
    case TYPE_VOID: return Kind::Void;
    case TYPE_INT:
    // Booleans share the int member.
    case TYPE_BOOL: return Kind::Int;
    case TYPE_FLOAT: return Kind::Float;
    case TYPE_POINT2: return Kind::Point2;
    case TYPE_POINT3: return Kind::Point3;
    case TYPE_POINT4: return Kind::Point4;
    case TYPE_RGBA:
    case TYPE_COLOR: return Kind::Color;
    case TYPE_FRGBA: return Kind::AColor;
    case TYPE_STRING:
    case TYPE_FILENAME: return Kind::Text;
    case TYPE_TSTR: return Kind::String;
    case TYPE_TEXMAP: return Kind::Texmap;
    case TYPE_TSTR_TAB: return Kind::StringTab;
    // Unmapped type codes count as void, so Begin rejects them for every overload here.
    default: return Kind::Void;
    }
}

bool FPValue::Begin(ParamType2 t, Kind kind, const char* expression)
{
    // Freeing first means a rejected load still drops the old content.
    Free();
    if (KindOf(t) != kind) {
        HostSdk::ReportAssertion(__LINE__, __FILE__, __PRETTY_FUNCTION__, expression);
        return false;
    }
    type = t;
    return true;
}

// #kind turns the kind into the assertion text, as in "type code names a Float value".
#define FPVALUE_BEGIN(t, kind) Begin(t, Kind::kind, "type code names a " #kind " value")

void FPValue::Load(ParamType2 t, int v)
{
    if (FPVALUE_BEGIN(t, Int))
        i = v;
}

void FPValue::Load(ParamType2 t, float v)
{
    if (FPVALUE_BEGIN(t, Float))
        f = v;
}

// Load copies the argument and owns the copy. LoadPtr refers to the caller's object and owns it
// only under a TYPE_BV code. A by-value pointer with the wrong type is deleted, since it was
// handed over either way.
#define FPVALUE_LOAD_COPY(Type, kind, member)                                                                \
    void FPValue::Load(ParamType2 t, const Type& v)                                                          \
    {                                                                                                        \
        if (FPVALUE_BEGIN(t, kind)) {                                                                        \
            member = new Type(v);                                                                            \
            mOwns = true;                                                                                    \
        }                                                                                                    \
    }                                                                                                        \
    void FPValue::LoadPtr(ParamType2 t, Type* v)                                                             \
    {                                                                                                        \
        if (FPVALUE_BEGIN(t, kind)) {                                                                        \
            member = v;                                                                                      \
            mOwns = v && (t & TYPE_BV);                                                                      \
        } else if (t & TYPE_BV) {                                                                            \
            delete v;                                                                                        \
        }                                                                                                    \
    }

FPVALUE_LOAD_COPY(Point2, Point2, p2)
FPVALUE_LOAD_COPY(Point3, Point3, p)
FPVALUE_LOAD_COPY(Point4, Point4, p4)
FPVALUE_LOAD_COPY(Color, Color, clr)
FPVALUE_LOAD_COPY(AColor, AColor, aclr)

void FPValue::Load(ParamType2 t, const MCHAR* text)
{
    // Text loaded under a string type goes through the MSTR overload, which sends text types back
    // here. Each redirect happens only for the other kind, so they cannot loop, and
    // Load(TYPE_TSTR, L"a") ends up storing a new MSTR.
    if (KindOf(t) == Kind::String) {
        Load(t, MSTR(text));
    } else if (FPVALUE_BEGIN(t, Text)) {
        s = CopyText(text);
        mOwns = true;
    }
}

void FPValue::Load(ParamType2 t, const MSTR& text)
{
    if (KindOf(t) == Kind::Text) {
        Load(t, text.data());
    } else if (FPVALUE_BEGIN(t, String)) {
        tstr = new MSTR(text);
        mOwns = true;
    }
}

void FPValue::LoadPtr(ParamType2 t, const MCHAR* text)
{
    if (FPVALUE_BEGIN(t, Text))
        s = text;
}

void FPValue::LoadPtr(ParamType2 t, MSTR* text)
{
    if (FPVALUE_BEGIN(t, String)) {
        tstr = text;
        mOwns = text && (t & TYPE_BV);
    } else if (t & TYPE_BV) {
        delete text;
    }
}

void FPValue::Load(ParamType2 t, Texmap* map)
{
    if (FPVALUE_BEGIN(t, Texmap))
        tex = map;
}

void FPValue::Load(ParamType2 t, const Tab<MSTR*>& strings)
{
    if (FPVALUE_BEGIN(t, StringTab)) {
        tstr_tab = CopyStrings(strings);
        mOwns = true;
    }
}

void FPValue::LoadPtr(ParamType2 t, Tab<MSTR*>* strings)
{
    // A by-value table is adopted, so it is either owned or freed, and any other table is only
    // referred to.
    if (t & TYPE_BV)
        Adopt(t, strings);
    else if (FPVALUE_BEGIN(t, StringTab))
        tstr_tab = strings;
}

void FPValue::Adopt(ParamType2 t, Tab<MSTR*>* strings)
{
    if (FPVALUE_BEGIN(t, StringTab)) {
        tstr_tab = strings;
        mOwns = strings != nullptr;
    } else if (strings) {
        for (MSTR* text : *strings)
            delete text;
        delete strings; // handed over all the same: it is ours to free
    }
}

void FPValue::Free()
{
    if (mOwns) {
        // Only owned content is deleted, chosen by kind, and referred-to pointers are left alone.
        switch (KindOf(type)) {
        case Kind::Point2: delete p2; break;
        case Kind::Point3: delete p; break;
        case Kind::Point4: delete p4; break;
        case Kind::Color: delete clr; break;
        case Kind::AColor: delete aclr; break;
        case Kind::Text: delete[] s; break;
        case Kind::String: delete tstr; break;
        case Kind::StringTab:
            // Each string is deleted before the table itself.
            for (MSTR* text : *tstr_tab)
                delete text;
            delete tstr_tab;
            break;
        default: break;
        }
    }
    // The value is void afterwards, whatever it held.
    mOwns = false;
    type = TYPE_VOID;
    ptr = nullptr;
}

void FPValue::CopyFrom(const FPValue& other)
{
    type = other.type;
    mOwns = other.mOwns;
    // Owned content is copied deeply so that each value frees its own, while content that is only
    // referred to shares the pointer.
    switch (mOwns ? KindOf(type) : Kind::Void) {
    case Kind::Point2: p2 = new Point2(*other.p2); break;
    case Kind::Point3: p = new Point3(*other.p); break;
    case Kind::Point4: p4 = new Point4(*other.p4); break;
    case Kind::Color: clr = new Color(*other.clr); break;
    case Kind::AColor: aclr = new AColor(*other.aclr); break;
    case Kind::Text: s = CopyText(other.s); break;
    case Kind::String: tstr = new MSTR(*other.tstr); break;
    case Kind::StringTab: tstr_tab = CopyStrings(*other.tstr_tab); break;
    default:
        // Numbers and referred-to content: the union as it stands. Copy the widest member.
        static_assert(sizeof ptr >= sizeof i && sizeof ptr >= sizeof f, "ptr spans the union");
        std::memcpy(&ptr, &other.ptr, sizeof ptr);
        break;
    }
}

FPValue::FPValue(const FPValue& other) : ptr(nullptr)
{
    CopyFrom(other);
}

FPValue::FPValue(FPValue&& other) noexcept : type(other.type), ptr(other.ptr), mOwns(other.mOwns)
{
    // The source becomes void and non-owning, so its destructor frees nothing that was taken.
    other.mOwns = false;
    other.type = TYPE_VOID;
    other.ptr = nullptr;
}

FPValue& FPValue::operator=(const FPValue& other)
{
    if (this != &other) {
        // Copying first and then moving leaves *this untouched if the copy throws.
        FPValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

FPValue& FPValue::operator=(FPValue&& other) noexcept
{
    if (this != &other) {
        // This value's own content is freed before it takes the other's.
        Free();
        type = std::exchange(other.type, TYPE_VOID);
        std::memcpy(&ptr, &other.ptr, sizeof ptr);
        mOwns = std::exchange(other.mOwns, false);
        other.ptr = nullptr;
    }
    return *this;
}
