#pragma once
// A parameter block: the values of the parameters its descriptor lists, owned by a reference maker (its
// owner references it). Texture-map values are references of the block.
//
// Setting a value follows one rule: the parameter's accessor Set (which may change the value), then the
// value is stored, the block records the parameter as the last one notified, and its dependents hear
// REFMSG_CHANGE. A set fails (FALSE, with an assertion report) for an id the descriptor does not list or a
// value of another type; an accessor's exception leaves the value as it was. A block loaded from a scene
// takes its values as saved, without the accessors. Getting reads the stored
// value, then the accessor Get may replace it. Values are kept per id: when a dynamic descriptor changes,
// the block follows it (new parameters get their defaults, deleted ones drop their values and
// references). Main thread only.
#include <hostsdk/Assets.h>
#include <hostsdk/Color.h>
#include <hostsdk/ParamBlockDesc2.h>
#include <hostsdk/Point.h>
#include <hostsdk/Reference.h>

class IParamMap2;
class Texmap;

constexpr SClass_ID PARAMETER_BLOCK2_CLASS_ID = 0x82;
// The class of the host's parameter blocks, under which scenes save them.
constexpr Class_ID PARAMETER_BLOCK2_CLASS(PARAMETER_BLOCK2_CLASS_ID, 0);

class IParamBlock2 : public ReferenceTarget
{
public:
    virtual BlockID ID() = 0;
    virtual ParamBlockDesc2* GetDesc() = 0;
    // The maker the block was made for while it references the block, else null.
    virtual ReferenceMaker* GetOwner() = 0;

    virtual int NumParams() = 0;
    virtual ParamID IndextoID(int index) = 0;
    virtual int IDtoIndex(ParamID id) = 0;
    // TYPE_VOID for an id the descriptor does not list.
    virtual ParamType2 GetParameterType(ParamID id) = 0;
    // The name shown: the accessor's for P_COMPUTED_NAME parameters, else the descriptor's string.
    virtual MSTR GetLocalName(ParamID id, int tabIndex = -1) = 0;
    // The id of the parameter whose change was notified last, -1 before any.
    virtual ParamID LastNotifyParamID() = 0;

    // int sets int and bool parameters (and float ones); points and colours of three or four components
    // set either kind of that size; a text sets strings and file names (as an asset of the parameter's
    // asset type); a texture map sets texture-map parameters.
    virtual BOOL SetValue(ParamID id, TimeValue t, int v, int tabIndex = 0) = 0;
    virtual BOOL SetValue(ParamID id, TimeValue t, float v, int tabIndex = 0) = 0;
    virtual BOOL SetValue(ParamID id, TimeValue t, const Point2& v, int tabIndex = 0) = 0;
    virtual BOOL SetValue(ParamID id, TimeValue t, const Point3& v, int tabIndex = 0) = 0;
    virtual BOOL SetValue(ParamID id, TimeValue t, const Point4& v, int tabIndex = 0) = 0;
    virtual BOOL SetValue(ParamID id, TimeValue t, const Color& v, int tabIndex = 0) = 0;
    virtual BOOL SetValue(ParamID id, TimeValue t, const AColor& v, int tabIndex = 0) = 0;
    virtual BOOL SetValue(ParamID id, TimeValue t, const MCHAR* v, int tabIndex = 0) = 0;
    virtual BOOL SetValue(ParamID id, TimeValue t, const MaxSDK::AssetManagement::AssetUser& v,
                          int tabIndex = 0) = 0;
    virtual BOOL SetValue(ParamID id, TimeValue t, Texmap* v, int tabIndex = 0) = 0;
    BOOL SetValue(ParamID id, TimeValue t, double v, int tabIndex = 0)
    {
        return SetValue(id, t, static_cast<float>(v), tabIndex);
    }

    virtual BOOL GetValue(ParamID id, TimeValue t, int& v, Interval& ivalid, int tabIndex = 0) = 0;
    virtual BOOL GetValue(ParamID id, TimeValue t, float& v, Interval& ivalid, int tabIndex = 0) = 0;
    virtual BOOL GetValue(ParamID id, TimeValue t, Point2& v, Interval& ivalid, int tabIndex = 0) = 0;
    virtual BOOL GetValue(ParamID id, TimeValue t, Point3& v, Interval& ivalid, int tabIndex = 0) = 0;
    virtual BOOL GetValue(ParamID id, TimeValue t, Point4& v, Interval& ivalid, int tabIndex = 0) = 0;
    virtual BOOL GetValue(ParamID id, TimeValue t, Color& v, Interval& ivalid, int tabIndex = 0) = 0;
    virtual BOOL GetValue(ParamID id, TimeValue t, AColor& v, Interval& ivalid, int tabIndex = 0) = 0;
    // The text stays valid until the block's value changes (or, from an accessor, as the accessor says).
    virtual BOOL GetValue(ParamID id, TimeValue t, const MCHAR*& v, Interval& ivalid, int tabIndex = 0) = 0;
    virtual BOOL GetValue(ParamID id, TimeValue t, MaxSDK::AssetManagement::AssetUser& v, Interval& ivalid,
                          int tabIndex = 0) = 0;
    virtual BOOL GetValue(ParamID id, TimeValue t, Texmap*& v, Interval& ivalid, int tabIndex = 0) = 0;

    // The parameter back to its default (the accessor's Set runs as for any set); ResetAll every one.
    virtual void Reset(ParamID id, int tabIndex = -1) = 0;
    virtual void ResetAll() = 0;

    // The parameter map of the block's rollup with that id while the rollup is up (a Win32 rollup or a Qt
    // rollup the material editor shows), else null.
    IParamMap2* GetMap(MapID id = 0);

    // Shorthands of GetValue; a failed get answers the type's zero.
    int GetInt(ParamID id, TimeValue t = 0, int tabIndex = 0);
    float GetFloat(ParamID id, TimeValue t = 0, int tabIndex = 0);
    Point2 GetPoint2(ParamID id, TimeValue t = 0, int tabIndex = 0);
    Point3 GetPoint3(ParamID id, TimeValue t = 0, int tabIndex = 0);
    Point4 GetPoint4(ParamID id, TimeValue t = 0, int tabIndex = 0);
    AColor GetAColor(ParamID id, TimeValue t = 0, int tabIndex = 0);
    const MCHAR* GetStr(ParamID id, TimeValue t = 0, int tabIndex = 0);
    MaxSDK::AssetManagement::AssetUser GetAssetUser(ParamID id, TimeValue t = 0, int tabIndex = 0);
    Texmap* GetTexmap(ParamID id, TimeValue t = 0, int tabIndex = 0);

    SClass_ID SuperClassID() override { return PARAMETER_BLOCK2_CLASS_ID; }
};

// A new block of that descriptor for owner, with every parameter at its default. The caller installs it as
// a reference of the owner (until then nothing keeps it alive).
IParamBlock2* CreateParameterBlock2(ParamBlockDesc2* pdesc, ReferenceMaker* owner);
