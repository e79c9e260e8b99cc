#pragma once
// A value handed between the host and plug-ins (a published function's argument or result, a parameter
// value): one tagged value. The type code names the kind (a by-reference or by-value code the same kind as
// its plain code):
//
//   TYPE_INT, TYPE_BOOL             i              TYPE_STRING, TYPE_FILENAME  s (text)
//   TYPE_FLOAT                      f              TYPE_TSTR                   tstr
//   TYPE_POINT2 / POINT3 / POINT4   p2 / p / p4    TYPE_TEXMAP                 tex
//   TYPE_RGBA, TYPE_COLOR           clr            TYPE_TSTR_TAB               tstr_tab (table of strings)
//   TYPE_FRGBA                      aclr           TYPE_VOID                   nothing
//
// Numbers are held in place. What is reached through a pointer is either the value's own (Load copies,
// Adopt takes over a heap object: a table of strings with its strings), freed with the value, or the
// caller's, referred to (LoadPtr), which the caller keeps alive for as long as the value is used. A
// by-value code is the exception: LoadPtr with it hands the value a heap object (made with new; a table
// with its strings), which the value then owns, as the host frees a by-value result after reading it. Texture
// maps are always referred to: the reference system decides their lifetime. Copying a value copies what it
// owns and refers to what it refers to. A type code that does not name the kind of the value given is a
// programming error: it is reported through the host's assertion routine and the value becomes void.
// Not thread-safe.
#include <hostsdk/Array.h>
#include <hostsdk/Color.h>
#include <hostsdk/HostText.h>
#include <hostsdk/ParamType2.h>
#include <hostsdk/Point.h>
#include <hostsdk/Tab.h>

class Texmap;

class FPValue
{
public:
    FPValue() : ptr(nullptr) {}
    FPValue(const FPValue& other);
    FPValue(FPValue&& other) noexcept;
    FPValue& operator=(const FPValue& other);
    FPValue& operator=(FPValue&& other) noexcept;
    ~FPValue() { Free(); }

    template <class T> FPValue(ParamType2 t, const T& v) : ptr(nullptr) { Load(t, v); }

    void Load(ParamType2 t, int v);
    void Load(ParamType2 t, bool v) { Load(t, v ? 1 : 0); }
    void Load(ParamType2 t, float v);
    void Load(ParamType2 t, double v) { Load(t, static_cast<float>(v)); }
    void Load(ParamType2 t, const Point2& v);
    void Load(ParamType2 t, const Point3& v);
    void Load(ParamType2 t, const Point4& v);
    void Load(ParamType2 t, const Color& v);
    void Load(ParamType2 t, const AColor& v);
    void Load(ParamType2 t, const MCHAR* text); // null is the empty text
    void Load(ParamType2 t, const MSTR& text);
    void Load(ParamType2 t, Texmap* map);
    void Load(ParamType2 t, const Tab<MSTR*>& strings); // copies the strings; null entries stay null

    // Refers to the caller's object; with a by-value code takes over a heap object instead.
    void LoadPtr(ParamType2 t, Point2* v);
    void LoadPtr(ParamType2 t, Point3* v);
    void LoadPtr(ParamType2 t, Point4* v);
    void LoadPtr(ParamType2 t, Color* v);
    void LoadPtr(ParamType2 t, AColor* v);
    void LoadPtr(ParamType2 t, const MCHAR* text);
    void LoadPtr(ParamType2 t, MSTR* text);
    void LoadPtr(ParamType2 t, Tab<MSTR*>* strings);

    // Takes over a table made with new whose strings were made with new.
    void Adopt(ParamType2 t, Tab<MSTR*>* strings);

    // Releases what the value owns; the value becomes void.
    void Free();
    bool OwnsContent() const { return mOwns; }

    ParamType2 type = TYPE_VOID;
    union {
        int i;
        float f;
        Point2* p2;
        Point3* p;
        Point4* p4;
        Color* clr;
        AColor* aclr;
        const MCHAR* s;
        MSTR* tstr;
        Texmap* tex;
        Tab<MSTR*>* tstr_tab;
        void* ptr;
    };

private:
    enum class Kind {
        Void,
        Int,
        Float,
        Point2,
        Point3,
        Point4,
        Color,
        AColor,
        Text,
        String,
        Texmap,
        StringTab
    };
    static Kind KindOf(ParamType2 t);
    // Frees the old content and takes the type when it names the kind; false (value void) otherwise.
    bool Begin(ParamType2 t, Kind kind, const char* expression);
    void CopyFrom(const FPValue& other);

    bool mOwns = false;
};

class FPParams
{
public:
    MaxSDK::Array<FPValue> params;
};
