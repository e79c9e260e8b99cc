// Render states of graph instances: what the first capture records, state deltas and
// their merge modes, text decoding, slot tables and the registry.
#include "descriptionfixtures.h"
#include "testimages.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputimage.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/outputinstance.h>
#include <vorlane/framework/state/graphstate.h>
#include <vorlane/framework/state/graphstates.h>
#include <vorlane/framework/state/statedelta.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace Quendra;
using namespace Quendra::Details;
using namespace QuendraTest;

namespace {

// Inputs: "$outputsize", "$randomseed", "level" (float 0.5), "mask" (image),
// "label" (text "abc"). Outputs 1 and 2.
class RenderState : public ::testing::Test
{
protected:
    // Builds a five-input, two-output graph; the inputs are listed in the same order as the
    // indices 0 to 4 that input<T>() and the deltas use.
    RenderState()
    {
        // Every input gets alteroutputs="1"; extra carries the default attribute or nothing, as
        // for the image input.
        auto in = [](const char* identifier, unsigned uid, int type, const char* extra) {
            return "<input identifier=\"" + std::string(identifier) + "\" uid=\"" + std::to_string(uid) +
                   "\" type=\"" + std::to_string(type) + "\" alteroutputs=\"1\" " + extra + "/>";
        };
        mPackage = readPackage(description(
            graph(output(1) + output(2), in("$outputsize", 10, 8, "default=\"9,9\"") +
                                             in("$randomseed", 11, 4, "default=\"0\"") +
                                             in("level", 12, 0, "default=\"0.5\"") + in("mask", 13, 5, "") +
                                             in("label", 14, 6, "default=\"abc\""))));
        mInstance = make_shared_aligned<GraphInstance>(mPackage->getGraphs().at(0));
        // The state is created before any capture, so the first capture is measured against the
        // state's initial values.
        mState = make_shared_aligned<GraphState>(*mInstance);
    }

    // Throws std::out_of_range for a bad index and std::bad_cast if the input is not of type T.
    template <typename T> T& input(std::size_t index)
    {
        return dynamic_cast<T&>(*mInstance->getInputs().at(index));
    }
    // Captures the instance into a delta and applies it, as a push does.
    StateDelta capture()
    {
        StateDelta delta;
        delta.compute(*mState, *mInstance);
        // Applying right after computing makes the next capture compare against this one, as
        // successive pushes would.
        mState->apply(delta);
        return delta;
    }
    // Collects the input indices of a delta's changes in the order the delta lists them.
    static std::vector<std::uint64_t> indices(const StateDelta& delta)
    {
        std::vector<std::uint64_t> found;
        for (const auto& change : delta.getInputs())
            found.push_back(change.mIndex);
        return found;
    }

    unique_aligned_ptr<PackageDesc> mPackage;
    std::shared_ptr<GraphInstance> mInstance;
    std::shared_ptr<GraphState> mState;
};

// Copies the first float's worth of bytes out of mData, which reads the value without casting the
// pointer to another type.
float floatOf(const StateValue& value)
{
    float number;
    std::memcpy(&number, value.mData, sizeof number);
    return number;
}

// Deltas of a graph with three float inputs, made as pushes make them.
class FloatDeltas
{
public:
    // Three float inputs f1 to f3 with uids 1 to 3, all defaulting to 0, each altering output 1.
    FloatDeltas()
    {
        std::string inputs;
        for (unsigned uid = 1; uid <= 3; ++uid)
            inputs += "<input identifier=\"f" + std::to_string(uid) + "\" uid=\"" + std::to_string(uid) +
                      "\" type=\"0\" default=\"0\" alteroutputs=\"1\"/>";
        mPackage = readPackage(description(graph(output(1), inputs)));
    }
    // The delta of a push that changes each listed input from one value to another.
    StateDelta
    operator()(std::initializer_list<std::pair<std::size_t, std::pair<float, float>>> changes) const
    {
        // A fresh instance and state for each call, so deltas made by separate calls never share a
        // baseline.
        GraphInstance instance(mPackage->getGraphs().at(0));
        GraphState state(instance);
        auto set = [&instance](std::size_t index, float value) {
            dynamic_cast<InputInstanceFloat&>(*instance.getInputs().at(index)).setValue(value);
        };
        for (const auto& [index, values] : changes)
            set(index, values.first);
        StateDelta before;
        before.compute(state, instance);
        // The "from" values are captured and applied first, so the state holds them as its
        // baseline.
        state.apply(before);
        for (const auto& [index, values] : changes)
            set(index, values.second);
        StateDelta delta;
        // Computed but not applied: {{0, {1, 2}}} gives a single change of index 0 from 1 to 2,
        // and inputs left out stay at 0 and do not appear.
        delta.compute(state, instance);
        return delta;
    }

private:
    unique_aligned_ptr<PackageDesc> mPackage;
};

} // namespace

TEST_F(RenderState, FirstCaptureSendsTheOutputSizeAndTheTextOnlyOnce)
{
    const StateDelta first = capture();
    // Only indices 0 and 4 appear: the seed and the level still equal their defaults, and the
    // image input has no image.
    EXPECT_EQ(indices(first), (std::vector<std::uint64_t>{0, 4}));
    EXPECT_FALSE(first.getInputs()[0].mTo.mType & StateValue::Flag_Hint); // a system input
    EXPECT_TRUE(first.getInputs()[1].mTo.mType & StateValue::Flag_Hint);
    const auto& text = first.getString(first.getInputs()[1].mTo);
    ASSERT_NE(text, nullptr);
    // The decoded text ends with a 0 code point after 'a', 'b' and 'c'.
    EXPECT_EQ(*text, (CodePoints{'a', 'b', 'c', 0}));
    // Nothing changed since the first capture, so the second one is empty: the text is not sent
    // again.
    EXPECT_TRUE(capture().empty());
}

TEST_F(RenderState, NumbersChangedBackAreNotSentButImagesAndTextsAre)
{
    capture();
    auto& level = input<InputInstanceFloat>(2);
    level.setValue(0.7f);
    level.setValue(0.5f);
    auto& mask = input<InputInstanceImage>(3);
    mask.setImage(makeImage());
    mask.setImage(nullptr);
    auto& label = input<InputInstanceString>(4);
    label.setString("x");
    label.setString("abc");
    // The level returned to 0.5 and is left out, but the image and text inputs appear even though
    // they ended where they started.
    EXPECT_EQ(indices(capture()), (std::vector<std::uint64_t>{3, 4}));

    level.setValue(0.25f);
    const StateDelta changed = capture();
    ASSERT_EQ(indices(changed), std::vector<std::uint64_t>{2});
    EXPECT_EQ(floatOf(changed.getInputs()[0].mFrom), 0.5f);
    EXPECT_EQ(floatOf(changed.getInputs()[0].mTo), 0.25f);
    // The applied state holds the new value at the input's own index 2.
    EXPECT_EQ(floatOf(mState->getValues()[2]), 0.25f);
}

TEST_F(RenderState, ImagesMoveThroughTheStateSlotsAndAlwaysCapturedInputsAreMarkedUnchanged)
{
    capture();
    auto& mask = input<InputInstanceImage>(3);
    const auto image = makeImage();
    mask.setImage(image);
    const StateDelta set = capture();
    EXPECT_EQ(set.getImage(set.getInputs()[0].mTo), image);
    // The image is stored in a state slot, and the value at index 3 holds that slot's index.
    EXPECT_EQ(mState->getImage(mState->getValues()[3].getIndex()), image);

    // Makes index 2 appear in the next capture even though its value does not change.
    input<InputInstanceFloat>(2).setAlwaysCaptured(true);
    mask.setImage(nullptr);
    const StateDelta cleared = capture();
    ASSERT_EQ(indices(cleared), (std::vector<std::uint64_t>{2, 3}));
    // The always-captured level is listed with Flag_Unchanged set on its target value.
    EXPECT_TRUE(cleared.getInputs()[0].mTo.mType & StateValue::Flag_Unchanged);
    EXPECT_EQ(cleared.getImage(cleared.getInputs()[1].mFrom), image);
    EXPECT_EQ(cleared.getImage(cleared.getInputs()[1].mTo), nullptr);
    // Clearing the image leaves the input's state value with no slot.
    EXPECT_EQ(mState->getValues()[3].getIndex(), StateValue::NoIndex);
}

TEST_F(RenderState, FormatOverridesAreCapturedOnce)
{
    capture();
    OutputFormat format;
    format.mFormat = 12;
    mInstance->getOutputs()[1]->setFormatOverride(format);
    // Only the format override of output 1 changed, so the capture lists that single format
    // change.
    const StateDelta delta = capture();
    ASSERT_EQ(delta.getFormats().size(), 1u);
    EXPECT_EQ(delta.getFormats()[0].mIndex, 1u);
    EXPECT_FALSE(delta.getFormats()[0].mFrom.mOverrideSet);
    EXPECT_EQ(delta.getFormats()[0].mTo.mFormat.mFormat, 12);
    EXPECT_TRUE(mState->getFormats()[1].mOverrideSet);
    // The override is recorded in the state, so capturing again sends nothing.
    EXPECT_TRUE(capture().empty());
}

TEST(StateDelta, MergeModesComposeUndoAndFill)
{
    const FloatDeltas deltaOf;
    // Compose: 1 -> 2 then 2 -> 1 cancels out; 1 -> 2 then 2 -> 3 gives 1 -> 3.
    StateDelta composed = deltaOf({{0, {1, 2}}, {1, {1, 2}}});
    // Index 0 goes 1 to 2 and back to 1 and is removed; index 1 becomes 1 to 3; index 2 exists
    // only in the other delta and is added as 5 to 6.
    composed.merge(deltaOf({{0, {2, 1}}, {1, {2, 3}}, {2, {5, 6}}}), StateDelta::Merge_Compose);
    ASSERT_EQ(composed.getInputs().size(), 2u);
    EXPECT_EQ(composed.getInputs()[0].mIndex, 1u);
    EXPECT_EQ(floatOf(composed.getInputs()[0].mFrom), 1.0f);
    EXPECT_EQ(floatOf(composed.getInputs()[0].mTo), 3.0f);
    EXPECT_EQ(composed.getInputs()[1].mIndex, 2u);

    // Undo into an empty delta exchanges the records; in front of a change, the
    // change then starts from where the other ended.
    StateDelta undone;
    undone.merge(deltaOf({{0, {1, 2}}}), StateDelta::Merge_UndoOther);
    EXPECT_EQ(floatOf(undone.getInputs()[0].mFrom), 2.0f);
    EXPECT_EQ(floatOf(undone.getInputs()[0].mTo), 1.0f);
    StateDelta later = deltaOf({{0, {5, 6}}});
    // The undone record runs 2 to 1, and this delta's change then starts from 2 and keeps its own
    // end of 6.
    later.merge(deltaOf({{0, {1, 2}}}), StateDelta::Merge_UndoOther);
    EXPECT_EQ(floatOf(later.getInputs()[0].mFrom), 2.0f);
    EXPECT_EQ(floatOf(later.getInputs()[0].mTo), 6.0f);

    // Fill keeps what this delta touches and adds the rest.
    StateDelta filled = deltaOf({{1, {1, 2}}});
    // Index 1 keeps this delta's 1 to 2 and ignores the other's 3 to 4; index 0 is added from the
    // other delta.
    filled.merge(deltaOf({{0, {7, 8}}, {1, {3, 4}}}), StateDelta::Merge_Fill);
    ASSERT_EQ(filled.getInputs().size(), 2u);
    // Entries stay ordered by index, so the kept index 1 comes second, after the added index 0.
    EXPECT_EQ(floatOf(filled.getInputs()[1].mTo), 2.0f);
}

TEST(StateDelta, TextsAreDecodedWithinTheirBytes)
{
    struct Case
    {
        std::string mText;
        CodePoints mPoints;
    };
    // Each expected list ends with a 0 code point; the invalid sequences give one 0xFFFD for each
    // byte listed in their row.
    const Case cases[] = {
        {"", {0}},
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {'a', 0xE9, 0x20AC, 0x1F600, 0}},
        {"\xE2\x82", {0xFFFD, 0xFFFD, 0}},             // truncated at the end
        {"\xC0\xAF", {0xFFFD, 0xFFFD, 0}},             // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0}}, // a surrogate
        {"\xF0\x9F\x98", {0xFFFD, 0xFFFD, 0xFFFD, 0}},
        {"x\xFFy", {'x', 0xFFFD, 'y', 0}},
    };
    for (const Case& c : cases) {
        // Decoded from a copy without a terminator: nothing past it may be read.
        std::vector<char> bytes(c.mText.begin(), c.mText.end());
        EXPECT_EQ(decodeUtf8(bytes.data(), bytes.size()), c.mPoints) << c.mText;
    }
}

TEST(SlotTable, FreedSlotsAreReusedLowestFirst)
{
    // Slots are handed out from 0 upward, and add returns the slot index.
    SlotTable<int> table;
    auto value = std::make_shared<int>(1);
    EXPECT_EQ(table.add(value), 0);
    EXPECT_EQ(table.add(value), 1);
    EXPECT_EQ(table.add(value), 2);
    table.release(1);
    table.release(0);
    EXPECT_EQ(table.at(0), nullptr);
    EXPECT_EQ(table.add(value), 0);
    EXPECT_EQ(table.add(value), 1);
    // Slots 0 and 1 are reused lowest first, and slot 2 is still taken, so the next add gets 3.
    EXPECT_EQ(table.add(value), 3);
    // -1 marks the absence of an image: releasing it does nothing, and looking it up gives null.
    table.release(-1); // no image: nothing
    EXPECT_EQ(table.at(-1), nullptr);
}

TEST_F(RenderState, RegistryMakesOneStatePerInstanceAndListsThemById)
{
    GraphStates registry;
    auto second = make_shared_aligned<GraphInstance>(mPackage->getGraphs().at(0));
    const auto& forSecond = registry.findOrCreate(*second);
    const auto& forFirst = registry.findOrCreate(*mInstance);
    // Asking again for the same instance gives back the same state object rather than a second
    // one.
    EXPECT_EQ(registry.findOrCreate(*second), forSecond);
    EXPECT_EQ(forSecond->getLinkData(), mPackage->getLinkData());
    GraphStateList states;
    registry.collectStates(states);
    ASSERT_EQ(states.size(), 2u);
    // The list is ordered by id; the state for the second instance was created first and comes
    // first.
    EXPECT_LT(states[0]->getId(), states[1]->getId());
    EXPECT_EQ(states[0], forSecond);
    EXPECT_EQ(states[1], forFirst);
    EXPECT_NE(states[0]->getId() & 0x80000000u, 0u);
}
