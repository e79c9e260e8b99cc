// Function publishing as a map's script interface uses it: a mixin interface that an object carries, found
// through the object, with arguments and results of every type such an interface takes (texts by reference,
// colours and texts by value, points, tables of texts the caller then owns) and arguments that travel out.
#include "test_objects.h"

#include <hostcore/AssertionLog.h>
#include <hostsdk/FunctionPublishing.h>

#include <gtest/gtest.h>

namespace {
// The id that ScriptMap answers in GetInterface and that its descriptor is built with; Interface()
// below looks the mixin up by it.
constexpr Interface_ID kScriptInterfaceId(0x7e57f001, 0x00000001);

// Function ids count from 0 in this order; any other id, such as 99 below, falls to the default
// case of the dispatch.
enum ScriptFunctions : FunctionID { fn_name, fn_names, fn_color, fn_point3, fn_point4, fn_set, fn_swap };

// The descriptor is a function-local static, built on the first call, so every ScriptMap's GetDesc
// and the tests share one instance.
FPInterfaceDesc& ScriptDesc()
{
    // The by-reference text argument is shared by color and set, second in both; it is a local
    // copied into each function's list.
    const FPParamDef text{L"identifier", TYPE_TSTR_BR, 0, FPP_IN_PARAM};
    // FP_MIXIN marks an interface carried by an object, so, unlike FP_CORE, it is not registered
    // for GetCOREInterface.
    static FPInterfaceDesc desc(
        kScriptInterfaceId, L"ITestScript", 0, nullptr, FP_MIXIN,
        {{fn_name, L"name", TYPE_TSTR_BV, {}},
         {fn_names, L"names", TYPE_TSTR_TAB_BV, {}},
         {fn_color, L"color", TYPE_RGBA_BV, {{L"value", TYPE_RGBA_BV, 0, FPP_IN_PARAM}, text}},
         {fn_point3, L"point3", TYPE_POINT3, {{L"value", TYPE_POINT3_BR, 0, FPP_IN_PARAM}}},
         {fn_point4, L"point4", TYPE_POINT4, {{L"value", TYPE_POINT4_BR, 0, FPP_IN_PARAM}}},
         {fn_set, L"set", TYPE_BOOL, {{L"value", TYPE_FLOAT, 0, FPP_IN_PARAM}, text}},
         {fn_swap,
          L"swap",
          TYPE_VOID,
          {{L"count", TYPE_INT_BR, 0, FPP_IN_OUT_PARAM}, {L"where", TYPE_POINT2_BR, 0, FPP_OUT_PARAM}}}});
    return desc;
}

// What a plug-in's map does: the interface class dispatches, the map carries it.
class ScriptMap : public TestMap, public FPMixinInterface
{
public:
    // Every lookup by name, such as GetFnDef, goes through the one static descriptor.
    FPInterfaceDesc* GetDesc() override { return &ScriptDesc(); }
    using TestMap::GetInterface;
    // Only the script interface id is answered here; every other id goes to TestMap, whose other
    // overloads the using line keeps visible.
    BaseInterface* GetInterface(Interface_ID id) override
    {
        // The cast chooses the FPMixinInterface base, so the caller's dynamic_cast to FPInterface
        // reaches the mixin.
        return id == kScriptInterfaceId ? static_cast<FPMixinInterface*>(this) : TestMap::GetInterface(id);
    }

    // Hold what the last color or set call received, for the tests to read back.
    MSTR lastIdentifier;
    float lastValue = 0;

protected:
    // Each argument is read from the field its declared type implies: clr for the colour, tstr for
    // the text, f for the float, p, p4 and p2 for points.
    FPStatus _dispatch_fn(FunctionID fid, TimeValue, FPValue& result, FPParams* p) override
    {
        // A call without arguments gets an empty local array, so a case that indexes it throws
        // OutOfRangeException instead of dereferencing null.
        FPParams none;
        MaxSDK::Array<FPValue>& a = (p ? *p : none).params;
        switch (fid) {
        // The string is made with new because the by-value code hands its ownership to the result.
        case fn_name: result.LoadPtr(TYPE_TSTR_BV, new MSTR(L"brick_wall.vrlar")); break;
        case fn_names: {
            auto* names = new Tab<MSTR*>;
            MSTR* items[] = {new MSTR(L"baseColor"), new MSTR(L"normal")};
            names->Append(2, items);
            result.LoadPtr(TYPE_TSTR_TAB_BV, names); // the caller owns it from here
            break;
        }
        case fn_color: {
            lastIdentifier = *a[1].tstr;
            const Color& c = *a[0].clr;
            // Halves each channel, so (0.2, 0.4, 0.6) comes back as (0.1, 0.2, 0.3).
            result.Load(TYPE_RGBA_BV, Color(c.r / 2, c.g / 2, c.b / 2));
            break;
        }
        case fn_point3: result.Load(TYPE_POINT3, *a[0].p); break;
        case fn_point4: result.Load(TYPE_POINT4, *a[0].p4); break;
        case fn_set:
            // lastValue is set before a[1] is read, so with only the float given the value is kept
            // when that index throws.
            lastValue = a[0].f;
            lastIdentifier = *a[1].tstr;
            result.Load(TYPE_BOOL, true);
            break;
        case fn_swap:
            // Writes straight into the referred int and point, so the caller's FPParams hold the
            // new values after the call.
            a[0].i += 1;
            *a[1].p2 = Point2(3, 4);
            break;
        // An unknown id returns without touching the result.
        default: return FPS_NO_SUCH_FUNCTION;
        }
        return FPS_OK;
    }
};

FPInterface* Interface(ScriptMap& map)
{
    // A null result means the map answered no FPInterface for this id.
    return dynamic_cast<FPInterface*>(map.GetInterface(kScriptInterfaceId));
}

TEST(FunctionPublishing, AMixinFoundThroughItsObjectAnswersEveryTypeOfAMapInterface)
{
    ScriptMap map;
    FPInterface* script = Interface(map);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetID(), kScriptInterfaceId);
    ASSERT_NE(script->GetDesc()->GetFnDef(L"NAMES"), nullptr) << "names as scripts compare them";

    FPValue name;
    ASSERT_EQ(script->Invoke(fn_name, name), FPS_OK);
    EXPECT_EQ(name.type, TYPE_TSTR_BV);
    EXPECT_EQ(*name.tstr, MSTR(L"brick_wall.vrlar"));
    EXPECT_TRUE(name.OwnsContent());

    FPValue names;
    ASSERT_EQ(script->Invoke(fn_names, names), FPS_OK);
    ASSERT_EQ(names.tstr_tab->Count(), 2);
    EXPECT_EQ(*(*names.tstr_tab)[1], MSTR(L"normal"));
    EXPECT_TRUE(names.OwnsContent()); // freed with the value (ASan checks)

    FPParams params;
    params.params.append(FPValue(TYPE_RGBA_BV, Color(0.2f, 0.4f, 0.6f)));
    // The text argument is by reference to a temporary MSTR; the dispatch copies it into
    // lastIdentifier during the call.
    params.params.append(FPValue(TYPE_TSTR_BR, MSTR(L"tint")));
    FPValue color;
    ASSERT_EQ(script->Invoke(fn_color, color, &params), FPS_OK);
    EXPECT_EQ(*color.clr, Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(map.lastIdentifier, MSTR(L"tint"));

    FPParams points;
    points.params.append(FPValue(TYPE_POINT4_BR, Point4(1, 2, 3, 4)));
    FPValue point;
    ASSERT_EQ(script->Invoke(fn_point4, point, &points), FPS_OK);
    EXPECT_EQ(point.type, TYPE_POINT4);
    EXPECT_EQ(*point.p4, Point4(1, 2, 3, 4));

    // 99 names no function, so the status is FPS_NO_SUCH_FUNCTION and no assertion is filed.
    EXPECT_EQ(script->Invoke(99, point, &points), FPS_NO_SUCH_FUNCTION);
    EXPECT_TRUE(HostCore::TakeAssertionReports().empty());
}

TEST(FunctionPublishing, OutArgumentsAreReadBackFromTheArgumentsAfterTheCall)
{
    ScriptMap map;
    FPParams params;
    params.params.append(FPValue(TYPE_INT_BR, 41));
    params.params.append(FPValue(TYPE_POINT2_BR, Point2()));
    // This Invoke takes only the arguments, which suits swap, since swap has no result.
    ASSERT_EQ(Interface(map)->Invoke(fn_swap, &params), FPS_OK);
    // 41 went in and the dispatch added 1; the value is read from the same params array.
    EXPECT_EQ(params.params[0].i, 42);
    EXPECT_EQ(*params.params[1].p2, Point2(3, 4));

    const FPFunctionDef* swap = ScriptDesc().GetFnDef(L"swap");
    EXPECT_EQ(swap->params[0].flags, FPP_IN_OUT_PARAM);
    // An out-only argument carries no in flag.
    EXPECT_EQ(swap->params[1].flags & FPP_IN_PARAM, 0u);
}

TEST(FunctionPublishing, TooFewArgumentsFailInTheArgumentArray)
{
    ScriptMap map;
    FPParams params;
    // set needs a float and a text, but only the float is given, so reading a[1] throws.
    params.params.append(FPValue(TYPE_FLOAT, 0.5f));
    FPValue result;
    try {
        Interface(map)->Invoke(fn_set, result, &params);
        FAIL() << "no exception";
    } catch (const MaxSDK::Util::OutOfRangeException& e) {
        EXPECT_STREQ(e.CurrentMessage(),
                     L"Argument index out of bounds, passed into a MaxSDK::Array::operator[]");
    }
    EXPECT_EQ(map.lastValue, 0.5f) << "what ran before the missing argument stays done";
}

TEST(FunctionPublishing, ADescriptorWithAnIdTwiceOrAnOutArgumentByValueIsReported)
{
    // A by-reference out argument passes without any report.
    FPInterfaceDesc good(Interface_ID(0x7e57f002, 1), L"IGood", 0, nullptr, FP_MIXIN,
                         {{0, L"a", TYPE_VOID, {{L"x", TYPE_POINT3_BR, 0, FPP_OUT_PARAM}}}});
    EXPECT_TRUE(HostCore::TakeAssertionReports().empty());

    FPInterfaceDesc twice(Interface_ID(0x7e57f002, 2), L"ITwice", 0, nullptr, FP_MIXIN,
                          {{0, L"a", TYPE_VOID, {}}, {0, L"b", TYPE_VOID, {}}});
    FPInterfaceDesc byValue(Interface_ID(0x7e57f002, 3), L"IByValue", 0, nullptr, FP_MIXIN,
                            {{0, L"a", TYPE_VOID, {{L"x", TYPE_INT, 0, FPP_IN_OUT_PARAM}}}});
    // Both faulty descriptors report while being built, in the order they were built.
    const std::vector<HostCore::AssertionReport> reports = HostCore::TakeAssertionReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].expression, "function ids are unique");
    EXPECT_EQ(reports[1].expression, "an out argument is passed by reference");
}
} // namespace
