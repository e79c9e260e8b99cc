// The input manager: the dynamic block built from the selected graph's inputs, values set by identifier,
// through the block and from host values of every kind, and the output size.
#include "map_fixture.h"
#include "output_size_refusals.h"
#include "value_texts.h"

#include "inputs/iInputController.h"
#include "module/VorlaneText.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>

#include <hostsdk/MaxException.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace {
// Fixture for the input-manager tests. Its helpers load a sample package into a new map and fetch
// the parameter definition that the dynamic block holds for an input.
class VorlaneInputTest : public MapTest
{
protected:
    // Creates the map under the given name, "map" by default, and points it at the named sample
    // package, so the map's inputs and dynamic block exist once this returns.
    VorlaneTexMap* Loaded(const std::string& sample, const std::wstring& name = L"map")
    {
        VorlaneTexMap* map = NewMap(name);
        SetPackagePath(map, SamplePath(sample));
        return map;
    }
    // Goes from identifier to input, from input to parameter id, then from id to the definition in
    // the dynamic block's descriptor. The reference returned belongs to that descriptor.
    static ParamDef& Def(VorlaneTexMap* map, const char* identifier)
    {
        const ParamID id = map->GetVorlaneInput().GetParamIdForInput(map->GetInputByIdentifier(identifier));
        return map->GetDynamicBlockDesc()->GetParamDef(id);
    }
};

// The parameters of some inputs of the samples, one of each kind the samples hold.
TEST_F(VorlaneInputTest, EachInputGetsAParameterOfItsKind)
{
    // One row per input: the sample that holds it, the expected parameter name and label, its host
    // type, its flags and its default.
    struct Case
    {
        const char* sample;
        const char* identifier;
        const wchar_t* name;
        const wchar_t* label;
        ParamType2 type;
        int flags;
        Point4 defaultValue; // points and colours in x, y, z, w order; numbers in x
    };
    const Case cases[] = {
        {"brick_wall", "$outputsize", L"outputsize", L"Output Size", TYPE_POINT2, 9, {512, 512, 0, 0}},
        {"brick_wall", "$randomseed", L"randomseed", L"Random Seed", TYPE_INT, 9, {0, 0, 0, 0}},
        {"brick_wall", "tiles", L"tiles", L"Bricks", TYPE_POINT2, 9, {4, 10, 0, 0}},
        {"brick_wall", "bond", L"bond", L"Bond", TYPE_INT, 9, {0, 0, 0, 0}},
        {"brick_wall",
         "brick_color",
         L"brick_color",
         L"Brick Color",
         TYPE_FRGBA,
         9,
         {0.55f, 0.22f, 0.14f, 1}},
        {"brick_wall", "weathering", L"weathering", L"Weathering", TYPE_BOOL, 9, {1, 0, 0, 0}},
        {"brick_wall", "grime", L"grime", L"Grime Amount", TYPE_FLOAT, 9, {0.35f, 0, 0, 0}},
        {"wood_planks", "stain", L"stain", L"Stain", TYPE_FRGBA, 9, {0.42f, 0.25f, 0.12f, 0}},
        {"metal_plates", "rivets", L"rivets", L"Rivets", TYPE_POINT4, 9, {1, 1, 1, 1}},
        {"metal_plates",
         "paint_color",
         L"paint_color",
         L"Paint Color (8-bit)",
         TYPE_POINT3,
         9,
         {46, 84, 61, 0}},
        {"metal_plates", "grime_mask", L"grime_mask", L"Grime Mask", TYPE_TEXMAP, 72, {}},
        {"metal_plates", "serial", L"serial", L"Plate Serial", TYPE_STRING, 9, {}},
    };
    // Each case loads a fresh map and deletes it at the end, so no case sees values left by
    // another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        VorlaneTexMap* map = Loaded(c.sample);
        const VorlaneInput& input = map->GetVorlaneInput();
        // A negative id means the input got no parameter, which would make every later check
        // meaningless; hence the assert.
        const ParamID id = input.GetParamIdForInput(map->GetInputByIdentifier(c.identifier));
        ASSERT_GE(id, 0);
        const ParamDef& def = Def(map, c.identifier);
        EXPECT_EQ(def.type, c.type);
        EXPECT_EQ(def.flags, c.flags);
        EXPECT_STREQ(def.int_name, c.name);
        EXPECT_EQ(input.GetParamNames().at(id)->label, MSTR(c.label));
        // Every dynamic parameter shares the map's one accessor, which carries block reads and
        // writes over to the inputs.
        EXPECT_EQ(def.accessor, &VorlaneTexMap::GetDynamicParamAccessor());
        IParamBlock2* block = map->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId);
        // The block's local name is the definition's internal name, so the input "$outputsize"
        // shows here as "outputsize".
        EXPECT_EQ(block->GetLocalName(id), MSTR(c.name));
        // The default is checked per type. A texture parameter has no default, so its button
        // control is checked instead. Colours with alpha and four-component points both fall to
        // the default branch and are read as Point4.
        switch (c.type) {
        case TYPE_TEXMAP: EXPECT_EQ(def.ctrl_type, TYPE_TEXMAPBUTTON); break;
        case TYPE_STRING: EXPECT_STREQ(block->GetStr(id), L"AX-1042"); break; // the block's own copy
        case TYPE_INT:
        case TYPE_BOOL: EXPECT_EQ(block->GetInt(id), int(c.defaultValue.x)); break;
        case TYPE_FLOAT: EXPECT_FLOAT_EQ(block->GetFloat(id), c.defaultValue.x); break;
        case TYPE_POINT2: EXPECT_EQ(block->GetPoint2(id), Point2(c.defaultValue.x, c.defaultValue.y)); break;
        case TYPE_POINT3:
            EXPECT_EQ(block->GetPoint3(id), Point3(c.defaultValue.x, c.defaultValue.y, c.defaultValue.z));
            break;
        default: EXPECT_EQ(block->GetPoint4(id), c.defaultValue); break;
        }
        DeleteMap();
    }
}

// Ids are handed out in the graph's input order and skip $pixelsize, which maps to -1. Tiles
// carries its range into its definition, and bond lists its combo items.
TEST_F(VorlaneInputTest, ParameterIdsFollowTheInputsWithoutPixelSizeAndRangesTheDescriptions)
{
    VorlaneTexMap* map = Loaded("brick_wall");
    const Quendra::GraphInstance* graph = map->GetSelectedGraphInstance();
    // next counts only the inputs that got a parameter. So an input after $pixelsize gets the id
    // one past the previous parameter, not its own index in the graph.
    ParamID next = 0;
    for (const auto& input : graph->getInputs()) {
        const ParamID id = map->GetVorlaneInput().GetParamIdForInput(input.get());
        if (input->getDesc().mIdentifier == "$pixelsize") {
            EXPECT_EQ(id, -1);
            continue;
        }
        EXPECT_EQ(id, next++);
        // The reverse lookup gives back the same input, so the two mappings agree for every
        // parameter.
        EXPECT_EQ(map->GetVorlaneInput().GetInputForParamId(id), input.get());
    }
    const ParamDef& tiles = Def(map, "tiles");
    ASSERT_TRUE(tiles.has_range);
    // Ranges are held as Point4 whatever the type: tiles' two components fill x and y, while z and
    // w stay 0.
    EXPECT_EQ(tiles.range_low.v, Point4(1, 2, 0, 0));
    EXPECT_EQ(tiles.range_high.v, Point4(16, 40, 0, 0));

    // The combo items are looked up by parameter id; a null result would mean bond has no items.
    const std::vector<VorlaneInput::ComboItem>* items = map->GetVorlaneInput().GetComboBoxItems(
        map->GetVorlaneInput().GetParamIdForInput(map->GetInputByIdentifier("bond")));
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->size(), 3u);
    EXPECT_EQ((*items)[2].value, 2);
    EXPECT_EQ((*items)[2].label, MSTR(L"Third Bond"));

    map->RebuildRollouts(); // ids start again at 0
    EXPECT_EQ(map->GetVorlaneInput().GetParamIdForInput(graph->getInputs()[0].get()), 0);
}

// A host value is read by the input's type, whatever its code (plain, by reference, by value); a value of
// another kind changes nothing, a NaN component is no change, and floats become integers without overflow.
TEST_F(VorlaneInputTest, HostValuesAreReadByTheInputsType)
{
    // NaN marks a component the input must keep. A whole NaN float or int therefore leaves the
    // input unchanged.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* sample;
        const char* identifier;
        FPValue value;
        const char* stored; // null: unchanged
    };
    // Floats become ints by truncation toward zero and are clamped at the int limits: -2.7 gives
    // -2, 1e20 gives 2147483647 and -FLT_MAX gives -2147483648. Tiles given (nan, 5) keeps its x
    // of 4 and takes 5. Stain, which has four components, gets alpha 1 from both a Color and an
    // AColor, while brick_color keeps only three components.
    const Case cases[] = {
        {"brick_wall", "grime", FPValue(TYPE_FLOAT, 0.5f), "0.5"},
        {"brick_wall", "grime", FPValue(TYPE_FLOAT_BR, 0.25f), "0.25"},
        {"brick_wall", "grime", FPValue(TYPE_BOOL, true), "1"}, // a toggle over a float input
        {"brick_wall", "grime", FPValue(TYPE_FLOAT, nan), nullptr},
        {"brick_wall", "grime", FPValue(TYPE_STRING, L"0.9"), nullptr},
        {"brick_wall", "$randomseed", FPValue(TYPE_INT_BR, 7), "7"},
        {"brick_wall", "$randomseed", FPValue(TYPE_FLOAT, -2.7f), "-2"},
        {"brick_wall", "$randomseed", FPValue(TYPE_FLOAT, 1e20f), "2147483647"},
        {"brick_wall", "$randomseed", FPValue(TYPE_FLOAT_BR, -FLT_MAX), "-2147483648"},
        {"brick_wall", "$randomseed", FPValue(TYPE_FLOAT, nan), nullptr},
        {"brick_wall", "$randomseed", FPValue(TYPE_POINT3, Point3(1, 2, 3)), nullptr},
        {"brick_wall", "tiles", FPValue(TYPE_POINT2_BR, Point2(3.9f, -1.5f)), "3,-1"},
        {"brick_wall", "tiles", FPValue(TYPE_POINT2, Point2(1e30f, -1e30f)), "2147483647,-2147483648"},
        {"brick_wall", "tiles", FPValue(TYPE_POINT2, Point2(nan, 5)), "4,5"},
        {"brick_wall", "tiles", FPValue(TYPE_POINT3, Point3(1, 2, 3)), nullptr},
        {"brick_wall", "brick_color", FPValue(TYPE_POINT3_BR, Point3(0.1f, 0.2f, 0.3f)), "0.1,0.2,0.3"},
        {"brick_wall", "brick_color", FPValue(TYPE_COLOR, Color(0.4f, 0.5f, 0.6f)), "0.4,0.5,0.6"},
        {"brick_wall", "brick_color", FPValue(TYPE_FRGBA, AColor(0.7f, 0.8f, 0.9f, 0.5f)), "0.7,0.8,0.9"},
        {"brick_wall", "brick_color", FPValue(TYPE_POINT3, Point3(nan, nan, nan)), nullptr},
        {"brick_wall", "brick_color", FPValue(TYPE_POINT4, Point4(1, 1, 1, 1)), nullptr},
        {"wood_planks", "stain", FPValue(TYPE_POINT4_BR, Point4(1, 2, 3, 4)), "1,2,3,4"},
        {"wood_planks", "stain", FPValue(TYPE_COLOR, Color(0.1f, 0.2f, 0.3f)), "0.1,0.2,0.3,1"},
        {"wood_planks", "stain", FPValue(TYPE_FRGBA, AColor(0.1f, 0.2f, 0.3f, 0.4f)), "0.1,0.2,0.3,1"},
        {"metal_plates", "rivets", FPValue(TYPE_POINT4, Point4(1.9f, 0, -0.5f, 1)), "1,0,0,1"},
        {"metal_plates", "paint_color", FPValue(TYPE_RGBA_BV, Color(10.5f, 20, 30)), "10,20,30"},
        {"metal_plates", "serial", FPValue(TYPE_TSTR_BR, MSTR(L"B-7")), "B-7"},
        {"metal_plates", "serial", FPValue(TYPE_STRING, L"Q\u00E9"), "Q\xC3\xA9"}, // held as UTF-8
        {"metal_plates", "serial", FPValue(TYPE_INT, 3), nullptr},
        {"metal_plates", "grime_mask", FPValue(TYPE_INT, 1), nullptr},
    };
    for (const Case& c : cases) {
        // The trace names the identifier, the FPValue type code and the expected text, so a
        // failing row can be told apart from the others.
        SCOPED_TRACE(std::string(c.identifier) + " " + std::to_string(c.value.type) + " " +
                     (c.stored ? c.stored : "(unchanged)"));
        VorlaneTexMap* map = Loaded(c.sample);
        // Read before the set, so an unchanged case can be compared against the map's own current
        // value.
        const std::string before = InputText(map, c.identifier);
        const bool changed =
            VorlaneInput::SetInputFromFPValue(map->GetInputByIdentifier(c.identifier), &c.value);
        EXPECT_EQ(InputText(map, c.identifier), c.stored ? c.stored : before);
        // A change is reported only when a value was taken and differs from before. The toggle
        // over grime turns 0.35 into 1 and reports true; a refused string reports false.
        EXPECT_EQ(changed, c.stored && before != c.stored);
        DeleteMap();
    }
}

// Records the integers the input manager forwards to it instead of showing them. It is bound to
// one input, so the manager can match it to that input.
class RecordingController : public iInputController
{
public:
    explicit RecordingController(Quendra::InputInstanceBase* input) : iInputController(nullptr)
    {
        SetInput(input); // bound as the widgets are: to the input and the map that owns it
    }
    // There is nothing to show, so initialising from the input does nothing.
    void IntializeWithInput(Quendra::InputInstanceBase*) override {}
    // Keeps the value's int member from each call, in call order.
    void SetInputValue(FPValue* value) override { received.push_back(value->i); }
    std::vector<int> received;
};

TEST_F(VorlaneInputTest, AValueByIdentifierGoesToTheWidgetShowingTheInputOrIntoTheInput)
{
    VorlaneTexMap* map = Loaded("brick_wall");
    VorlaneInput& input = map->GetVorlaneInput();
    const FPValue value(TYPE_INT_BR, 12);

    // Loading rendered the outputs synchronously; no queued run since.
    ASSERT_NE(Vorlane::VorlaneRenderer::FindInstance(), nullptr);
    const std::uint32_t loadedRun = Vorlane::VorlaneRenderer::FindInstance()->GetLastRunId();
    // Names that match no input must neither change a value nor queue a render; the last run id
    // must stay what loading left.
    input.SetInputByIdentifier(L"nothing", &value);
    input.SetInputByIdentifier(L"$pixel", &value);
    EXPECT_EQ(Vorlane::VorlaneRenderer::FindInstance()->GetLastRunId(), loadedRun); // no render was asked for

    // The identifier without its leading "$" still finds $randomseed.
    input.SetInputByIdentifier(L"randomseed", &value);
    EXPECT_EQ(InputText(map, "$randomseed"), "12");
    // Only a nonzero run id is checked: the set has asked for a render.
    EXPECT_NE(Vorlane::VorlaneRenderer::FindInstance()->GetLastRunId(), 0u);

    {
        // Two widgets bound to different inputs. They are added in reverse order, so the match
        // cannot depend on their position in the list.
        RecordingController controller(map->GetInputByIdentifier("$randomseed"));
        RecordingController other(map->GetInputByIdentifier("grime"));
        input.AddInputController(&other);
        input.AddInputController(&controller);
        const FPValue next(TYPE_INT_BR, 13);
        // While a widget shows the input, the value goes to that widget alone, not into the input
        // and not to the other widget.
        input.SetInputByIdentifier(L"randomseed", &next);
        EXPECT_EQ(controller.received, std::vector<int>{13});
        EXPECT_TRUE(other.received.empty());
        EXPECT_EQ(InputText(map, "$randomseed"), "12"); // the widget stores it
        input.RemoveInputController(nullptr);           // not listed: nothing changes
        EXPECT_EQ(input.GetInputControllers().size(), 2u);
    }
    EXPECT_TRUE(input.GetInputControllers().empty()); // each left the list when destroyed
    Settle();
}

// The output size holds only sizes the engines render, powers of two from 1 to 8192 a side, whether it is
// set in pixels (the input manager, the block) or as base-2 logarithms by a script: anything else is
// refused with the side's message, width first, and the size stays.
TEST_F(VorlaneInputTest, TheOutputSizeHoldsOnlySizesTheEnginesRender)
{
    // The messages the refused cases expect, one for each side.
    const std::wstring& width = kWidthRefused;
    const std::wstring& height = kHeightRefused;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    VorlaneTexMap* map = Loaded("brick_wall");
    VorlaneInput& input = map->GetVorlaneInput();
    IParamBlock2* block = map->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId);
    const ParamID id = input.GetParamIdForInput(map->GetInputByIdentifier("$outputsize"));
    // Pixel sizes go through the input manager. Each helper returns a closure, so every case runs
    // its set inside the try below; w and h are copied.
    const auto pixels = [&](int w, int h) { return [&input, w, h] { input.SetOutputSize(w, h); }; };
    // Pixel sizes go through the block, given as the Point2 floats the block holds.
    const auto onBlock = [&](float w, float h) { return [=] { block->SetValue(id, 0, Point2(w, h)); }; };
    // Base-2 logarithms go through a script value, by the full or the short identifier. identifier
    // points at a literal, so copying the pointer is enough.
    const auto script = [&](const wchar_t* identifier, float x, float y) {
        return [&input, identifier, x, y] {
            FPValue value(TYPE_POINT2_BR, Point2(x, y));
            input.SetInputByIdentifier(identifier, &value);
        };
    };
    struct Case
    {
        const char* what;
        std::function<void()> set;
        const char* stored;   // null: refused
        const wchar_t* error; // the message when refused
    };
    // 1024 x 512 is stored as 10,9, since 2^10 = 1024 and 2^9 = 512. A script's 4.9 is truncated
    // to 4 before the check. Exponents past 13 (8192 = 2^13), such as 20 or the height's 14, are
    // refused.
    const Case cases[] = {
        {"1024 x 512", pixels(1024, 512), "10,9", nullptr},
        {"1 x 8192", pixels(1, 8192), "0,13", nullptr},
        {"1000 x 512", pixels(1000, 512), nullptr, width.c_str()},
        {"0 x 0", pixels(0, 0), nullptr, width.c_str()},
        {"512 x 3", pixels(512, 3), nullptr, height.c_str()},
        {"-2 x 512", pixels(-2, 512), nullptr, width.c_str()},
        {"INT_MIN x 512", pixels(INT_MIN, 512), nullptr, width.c_str()},
        {"16384 x 512", pixels(16384, 512), nullptr, width.c_str()},
        {"512 x 16384", pixels(512, 16384), nullptr, height.c_str()},
        {"block 2048 x 256", onBlock(2048, 256), "11,8", nullptr},
        {"block 300 x 256", onBlock(300, 256), nullptr, width.c_str()},
        {"block 16384 x 16384", onBlock(16384, 16384), nullptr, width.c_str()},
        {"script 4.9, 13", script(L"$outputsize", 4.9f, 13), "4,13", nullptr},
        {"script 0, 0 by the short name", script(L"outputsize", 0, 0), "0,0", nullptr},
        {"script -1, 3", script(L"$outputsize", -1, 3), nullptr, width.c_str()},
        {"script 20, 20", script(L"outputsize", 20, 20), nullptr, width.c_str()},
        {"script 5, 14", script(L"$outputsize", 5, 14), nullptr, height.c_str()},
        {"script NaN, 5", script(L"$outputsize", nan, 5), nullptr, width.c_str()},
    };
    // The cases run in order on one map, each starting from the size the last accepted case left.
    // The last accepted one is the script's 0,0, that is 1 x 1 pixels, which the block reads after
    // the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = InputText(map, "$outputsize");
        // A case either returns, and must then expect no error, or throws MAXException with the
        // refused side's message and error code 0. A throw where none was expected stops the test
        // at the assert.
        try {
            c.set();
            EXPECT_EQ(c.error, nullptr);
        } catch (const MAXException& e) {
            ASSERT_NE(c.error, nullptr);
            EXPECT_EQ(e.message, MSTR(c.error));
            EXPECT_EQ(e.error_code, 0);
        }
        // A refused size leaves the stored text as it was before the case.
        EXPECT_EQ(InputText(map, "$outputsize"), c.stored ? c.stored : before);
    }
    // The block reads the size the map holds, in pixels.
    EXPECT_EQ(block->GetPoint2(id), Point2(1, 1));
    Settle();
}

// Each value set on the block reaches the input (strings too), and the block then reads what the input
// took: a value the input takes otherwise (truncated, opaque, a NaN left out) shows as taken.
TEST_F(VorlaneInputTest, ValuesSetThroughTheBlockReachTheInputs)
{
    struct Case
    {
        const char* sample;
        const char* identifier;
        // Returns the block's BOOL, so each set can be checked as accepted.
        std::function<BOOL(IParamBlock2*, ParamID)> set;
        const char* stored;
        const char* shown; // what the block then reads
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN float leaves grime at its default 0.35. An output size of 256.9 x 64 is truncated to
    // 256 and stored as 8,6, while the block reads back 256,64 pixels. A colour's alpha is dropped
    // for brick_color and becomes 1 for stain.
    const Case cases[] = {
        {"brick_wall", "grime", [](IParamBlock2* b, ParamID id) { return b->SetValue(id, 0, 0.75f); }, "0.75",
         "0.75"},
        {"brick_wall", "grime", [nan](IParamBlock2* b, ParamID id) { return b->SetValue(id, 0, nan); },
         "0.35", "0.35"},
        {"brick_wall", "bond", [](IParamBlock2* b, ParamID id) { return b->SetValue(id, 0, 2); }, "2", "2"},
        {"brick_wall", "weathering", [](IParamBlock2* b, ParamID id) { return b->SetValue(id, 0, 0); }, "0",
         "0"},
        {"brick_wall", "tiles", [](IParamBlock2* b, ParamID id) { return b->SetValue(id, 0, Point2(6, 12)); },
         "6,12", "6,12"},
        {"brick_wall", "tiles",
         [](IParamBlock2* b, ParamID id) { return b->SetValue(id, 0, Point2(6.7f, 12.9f)); }, "6,12", "6,12"},
        {"brick_wall", "outputsize",
         [](IParamBlock2* b, ParamID id) { return b->SetValue(id, 0, Point2(256.9f, 64)); }, "8,6", "256,64"},
        {"brick_wall", "brick_color",
         [](IParamBlock2* b, ParamID id) { return b->SetValue(id, 0, AColor(0.5f, 0.25f, 0.125f, 1)); },
         "0.5,0.25,0.125", "0.5,0.25,0.125,1"},
        {"brick_wall", "brick_color_variation",
         [](IParamBlock2* b, ParamID id) { return b->SetValue(id, 0, AColor(0.25f, 0, 1, 0.375f)); },
         "0.25,0,1", "0.25,0,1,1"},
        {"metal_plates", "paint_color",
         [](IParamBlock2* b, ParamID id) { return b->SetValue(id, 0, Point3(1, 2, 3)); }, "1,2,3", "1,2,3"},
        {"metal_plates", "rivets",
         [](IParamBlock2* b, ParamID id) { return b->SetValue(id, 0, Point4(0, 1, 0, 1)); }, "0,1,0,1",
         "0,1,0,1"},
        {"metal_plates", "serial", [](IParamBlock2* b, ParamID id) { return b->SetValue(id, 0, L"ABC-9"); },
         "ABC-9", "ABC-9"},
        {"wood_planks", "stain",
         [](IParamBlock2* b, ParamID id) { return b->SetValue(id, 0, AColor(0.5f, 0.5f, 0.5f, 0.5f)); },
         "0.5,0.5,0.5,1", "0.5,0.5,0.5,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        VorlaneTexMap* map = Loaded(c.sample);
        IParamBlock2* block = map->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId);
        // The block names the output size "outputsize", without the "$", so the case's short name
        // is turned back into the input's identifier.
        const std::string identifier =
            std::string(c.identifier) == "outputsize" ? "$outputsize" : std::string(c.identifier);
        const ParamID id = map->GetVorlaneInput().GetParamIdForInput(map->GetInputByIdentifier(identifier));
        const std::string before = InputText(map, identifier.c_str());
        // SetValue reports success even when the input takes part of the value differently, as in
        // the NaN row.
        EXPECT_TRUE(c.set(block, id));
        EXPECT_EQ(InputText(map, identifier.c_str()), c.stored);
        EXPECT_EQ(ParamText(map, identifier.c_str()), c.shown);
        // A value the input took is rendered.
        EXPECT_TRUE(
            before == c.stored || Vorlane::VorlaneRenderer::FindInstance()->GetLastRunId() != 0 ||
            Vorlane::VorlaneRenderer::FindInstance()->IsRenderPending(*map->GetSelectedGraphInstance()));
        DeleteMap();
    }
    Settle();
}

// A text set through the block is the input's: rendered, and held by a preset made afterwards.
TEST_F(VorlaneInputTest, ATextSetThroughTheBlockIsRenderedAndKeptByPresets)
{
    VorlaneTexMap* map = Loaded("metal_plates");
    // Settling first makes the pixels compared those of the loaded values.
    Settle();
    const auto before = OutputPixels(map);
    IParamBlock2* block = map->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId);
    EXPECT_TRUE(block->SetValue(
        map->GetVorlaneInput().GetParamIdForInput(map->GetInputByIdentifier("serial")), 0, L"ABC-9"));
    Settle();
    EXPECT_TRUE(OutputPixels(map) != before);
    // The preset is read right after it is created, so the new preset has to be the selected one.
    // Its stored value is raw bytes, compared here as text.
    map->GetVorlaneInput().CreateNewPreset(L"After");
    const Quendra::Preset& preset = map->GetVorlaneInput().GetSelectedPreset();
    const auto serial = std::find_if(preset.mInputValues.begin(), preset.mInputValues.end(),
                                     [](const auto& value) { return value.mIdentifier == "serial"; });
    ASSERT_NE(serial, preset.mInputValues.end());
    EXPECT_EQ(std::string(serial->mValue.data(), serial->mValue.size()), "ABC-9");
}

// An input set by any other way than its parameter: the parameter reads what the input holds.
TEST_F(VorlaneInputTest, TheBlockReadsWhatTheInputsHoldHoweverTheyWereSet)
{
    // Each step sets an input by some path other than its parameter; the block must then read the
    // input's current value.
    struct Case
    {
        const char* name;
        std::function<void(VorlaneTexMap*)> step;
        const char* identifier;
        const char* shown;
    };
    // The script's output size 7,5 is in base-2 logarithms, so the block reads 2^7 = 128 by 2^5 =
    // 32 pixels. SetOutputSize takes pixels, so 64,1024 reads back as given.
    const Case cases[] = {
        {"a script value by identifier",
         [](VorlaneTexMap* map) {
             const FPValue value(TYPE_FLOAT_BR, 0.5f);
             map->GetVorlaneInput().SetInputByIdentifier(L"grime", &value);
         },
         "grime", "0.5"},
        {"the script interface", [](VorlaneTexMap* map) { map->setInputVec2(Point2(3, 7), MSTR(L"tiles")); },
         "tiles", "3,7"},
        {"a widget's value",
         [](VorlaneTexMap* map) {
             const FPValue value(TYPE_INT, 2);
             VorlaneInput::SetInputFromFPValue(map->GetInputByIdentifier("bond"), &value);
         },
         "bond", "2"},
        {"the output size", [](VorlaneTexMap* map) { map->GetVorlaneInput().SetOutputSize(64, 1024); },
         "$outputsize", "64,1024"},
        {"the script's output size",
         [](VorlaneTexMap* map) { map->setInputVec2(Point2(7, 5), MSTR(L"$outputsize")); }, "$outputsize",
         "128,32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VorlaneTexMap* map = Loaded("brick_wall");
        c.step(map);
        EXPECT_EQ(ParamText(map, c.identifier), c.shown);
        DeleteMap();
    }
    Settle();
}

// A text input holds its text as UTF-8 (the bytes the engine gets) however the host hands the text over,
// and its parameter reads the text back: 16-bit units, a character beyond U+FFFF as a surrogate pair.
TEST_F(VorlaneInputTest, ATextInputHoldsItsTextAsUtf8HoweverItIsSet)
{
    struct Text
    {
        const char* name;
        std::wstring given;
        std::string held;
        std::wstring read;
    };
    // The last two rows give the same emoji in two forms. Both must hold the same four UTF-8 bytes
    // and read back as the same surrogate pair.
    const Text texts[] = {
        {"ASCII", L"AX-1042", "AX-1042", L"AX-1042"},
        {"Latin-1 letters", L"M\u00FCller", "M\xC3\xBCller", L"M\u00FCller"},
        {"CJK", L"\u91D1\u5C5E", "\xE9\x87\x91\xE5\xB1\x9E", L"\u91D1\u5C5E"},
        {"an emoji as a surrogate pair", L"Bolt \xD83D\xDD29", "Bolt \xF0\x9F\x94\xA9", L"Bolt \xD83D\xDD29"},
        {"an emoji as one character", L"Bolt \U0001F529", "Bolt \xF0\x9F\x94\xA9", L"Bolt \xD83D\xDD29"},
    };
    using Set = std::function<void(VorlaneTexMap*, ParamID, const std::wstring&)>;
    const std::pair<const char*, Set> ways[] = {
        {"the block",
         [](VorlaneTexMap* map, ParamID id, const std::wstring& text) {
             map->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId)->SetValue(id, 0, text.c_str());
         }},
        {"a script's string",
         [](VorlaneTexMap* map, ParamID, const std::wstring& text) {
             const FPValue value(TYPE_TSTR_BR, MSTR(text));
             map->GetVorlaneInput().SetInputByIdentifier(L"serial", &value);
         }},
        {"a plain text",
         [](VorlaneTexMap* map, ParamID, const std::wstring& text) {
             const FPValue value(TYPE_STRING, text.c_str());
             map->GetVorlaneInput().SetInputByIdentifier(L"serial", &value);
         }},
    };
    VorlaneTexMap* map = Loaded("metal_plates");
    const ParamID id = map->GetVorlaneInput().GetParamIdForInput(map->GetInputByIdentifier("serial"));
    IParamBlock2* block = map->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId);
    // Every way sets every text on the one map. Each check follows its own set, so what the
    // previous pair left does not matter.
    for (const auto& [way, set] : ways) {
        for (const Text& text : texts) {
            SCOPED_TRACE(std::string(way) + ": " + text.name);
            set(map, id, text.given);
            EXPECT_EQ(InputText(map, "serial"), text.held);
            // GetStr returns the block's text as 16-bit units, compared with the expected read
            // form.
            EXPECT_EQ(std::wstring(block->GetStr(id)), text.read);
        }
    }
    Settle();
}

// A package's identifiers, labels and texts beyond ASCII reach the host decoded, and an identifier given in
// host text finds its input.
TEST_F(VorlaneInputTest, TheDescriptionsTextsReachTheHostDecoded)
{
    VorlaneTexMap* map = NewMap();
    // This package's descriptions hold text beyond ASCII, so it is loaded by its own path rather
    // than through Loaded.
    SetPackagePath(map, std::string(VORLANE_TEST_PACKAGES_DIR) + "/texts_beyond_ascii.vrlar");
    const VorlaneInput& input = map->GetVorlaneInput();
    IParamBlock2* block = map->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId);
    struct Case
    {
        const char* identifier;
        const wchar_t* name;
        const wchar_t* label;
    };
    // Identifiers are given as UTF-8 bytes; names and labels are given as the host text they must
    // decode to.
    const Case cases[] = {
        {"serial", L"serial", L"Num\u00E9ro de s\u00E9rie"},
        {"gr\xC3\xB6\xC3\x9F"
         "e",
         L"gr\u00F6\u00DFe", L"Gr\u00F6\u00DFe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        const ParamID id = input.GetParamIdForInput(map->GetInputByIdentifier(c.identifier));
        ASSERT_GE(id, 0);
        EXPECT_STREQ(Def(map, c.identifier).int_name, c.name);
        EXPECT_EQ(block->GetLocalName(id), MSTR(c.name));
        EXPECT_EQ(input.GetParamNames().at(id)->label, MSTR(c.label));
    }
    // The string default also arrives decoded, both in the definition and as the block's current
    // value.
    EXPECT_EQ(Def(map, "serial").def.s, MSTR(L"M\u00FCller"));
    EXPECT_STREQ(block->GetStr(input.GetParamIdForInput(map->GetInputByIdentifier("serial"))),
                 L"M\u00FCller");

    const FPValue half(TYPE_FLOAT_BR, 0.25f);
    // The lookup takes host text and finds the input whose UTF-8 identifier encodes it.
    map->GetVorlaneInput().SetInputByIdentifier(L"gr\u00F6\u00DFe", &half);
    EXPECT_EQ(InputText(map, "gr\xC3\xB6\xC3\x9F"
                             "e"),
              "0.25");
    Settle();
}

// Malformed input decodes to one U+FFFD per byte: a sequence cut short gives one, a two-byte
// overlong form two, and a three-byte encoded surrogate three. Encoding joins a surrogate pair
// into one four-byte sequence.
TEST_F(VorlaneInputTest, TextsDecodeAndEncodeAsUtf8)
{
    EXPECT_EQ(DecodeUtf8("Caf\xC3\xA9 \xE7\xA0\x96"), L"Caf\u00E9 \u7816");
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98\x80"), std::wstring(L"\xD83D\xDE00")); // a surrogate pair
    EXPECT_EQ(DecodeUtf8("a\xC3"), L"a\uFFFD");                               // cut short
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), L"\uFFFD\uFFFD");                       // overlong
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), L"\uFFFD\uFFFD\uFFFD");             // a surrogate
    EXPECT_EQ(EncodeUtf8(L"Caf\u00E9 \xD83D\xDE00"), "Caf\xC3\xA9 \xF0\x9F\x98\x80");
}
} // namespace
