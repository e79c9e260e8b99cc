/*
 * Exercises graph-instance input values through a fixture that builds a one-graph package with one
 * input of each value kind and two outputs. Setters, parsers and restoreDefault mark the outputs
 * an input alters as dirty only when the stored value really changes; the fixture's takeDirty
 * reads and clears both outputs' marks. Further tests cover text parsing and formatting, raw value
 * bytes and modification polling, copying every value between two instances of the same graph, and
 * the table of component counts per input type.
 */
#include "descriptionfixtures.h"
#include "testimages.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputimage.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/outputinstance.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Quendra;
using namespace QuendraTest;
using Math::Vector2;
using Math::Vector3;

namespace {

// One input of every kind; each alters output 1 only, except "free", which alters
// nothing. Outputs: 1, 2.
class InputValues : public ::testing::Test
{
protected:
    InputValues()
    {
        // Builds one input element. The uid counter is static inside the lambda, so it keeps
        // rising across fixture constructions and every input of a package gets a distinct uid. An
        // empty alters string gives alteroutputs="".
        auto in = [](const char* identifier, int type, const char* extra, const char* alters = "1") {
            static unsigned uid = 0;
            return "<input identifier=\"" + std::string(identifier) + "\" uid=\"" + std::to_string(++uid) +
                   "\" type=\"" + std::to_string(type) + "\" alteroutputs=\"" + alters + "\" " + extra + "/>";
        };
        mPackage = readPackage(description(
            graph(output(1) + output(2),
                  in("float", 0, "default=\"0.5\"") + in("float3", 2, "default=\"1,2,3\"") +
                      in("int", 4, "default=\"-3\"") + in("int2", 8, "default=\"4,5\"") + in("image", 5, "") +
                      in("text", 6, "default=\"abc\"") + in("free", 0, "", ""))));
        // The package stays a member because later tests build further instances from the same
        // graph.
        mInstance = make_shared_aligned<GraphInstance>(mPackage->getGraphs().at(0));
        // Clears every output's dirty mark so that later takeDirty results reflect only what a
        // test does.
        cleanOutputs();
    }

    // Linear search by identifier. A reference dynamic_cast throws std::bad_cast if the input is
    // of another kind, and an unknown identifier throws std::logic_error, so a typo fails the test
    // instead of yielding a wrong input.
    template <typename T> T& value(const char* identifier)
    {
        for (const auto& input : mInstance->getInputs()) {
            if (input->getDesc().mIdentifier == identifier)
                return dynamic_cast<T&>(*input);
        }
        throw std::logic_error("no such input");
    }

    void cleanOutputs()
    {
        for (const auto& output : mInstance->getOutputs())
            output->takeDirty();
    }

    // Which outputs were marked dirty since the last look, then clean again.
    std::pair<bool, bool> takeDirty()
    {
        // Reads outputs[0] and outputs[1] as outputs 1 and 2, so the graph must have both.
        const auto& outputs = mInstance->getOutputs();
        return {outputs[0]->takeDirty(), outputs[1]->takeDirty()};
    }

    unique_aligned_ptr<PackageDesc> mPackage;
    std::shared_ptr<GraphInstance> mInstance;
};

// Only output 1 dirty, since every bound input alters output 1 alone.
const std::pair<bool, bool> kFirstDirty{true, false};
const std::pair<bool, bool> kNoneDirty{false, false};

} // namespace

TEST_F(InputValues, StartAtTheirDefaults)
{
    EXPECT_EQ(value<InputInstanceFloat>("float").mValue, 0.5f);
    EXPECT_EQ(value<InputInstanceFloat3>("float3").getValue(), (Vector3<float>{{1, 2, 3}}));
    EXPECT_EQ(value<InputInstanceInt>("int").mValue, -3);
    EXPECT_EQ(value<InputInstanceImage>("image").getImage(), nullptr);
    EXPECT_EQ(value<InputInstanceString>("text").getString(), "abc");
    // After construction no input, the image and the unbound one included, differs from its
    // default.
    for (const auto& input : mInstance->getInputs())
        EXPECT_FALSE(input->differsFromDefault()) << input->getDesc().mIdentifier;
}

TEST_F(InputValues, NumericalChangesMarkTheAlteredOutputsOncePerRealChange)
{
    auto& number = value<InputInstanceFloat>("float");
    number.setValue(0.75f);
    EXPECT_EQ(takeDirty(), kFirstDirty);
    // Setting the same value again, or parsing text that yields it, succeeds but marks nothing.
    number.setValue(0.75f);
    EXPECT_TRUE(number.parseValue("0.75"));
    EXPECT_EQ(takeDirty(), kNoneDirty);
    EXPECT_TRUE(number.differsFromDefault());

    // Restoring the default counts as a change once; a second restore finds nothing to change.
    number.restoreDefault();
    EXPECT_EQ(number.mValue, 0.5f);
    EXPECT_EQ(takeDirty(), kFirstDirty);
    number.restoreDefault();
    EXPECT_EQ(takeDirty(), kNoneDirty);

    // The unbound input alters no output, so even an explicit markAlteredOutputsDirty leaves both
    // outputs clean.
    auto& unbound = value<InputInstanceFloat>("free");
    unbound.setValue(3.0f);
    unbound.markAlteredOutputsDirty();
    EXPECT_EQ(takeDirty(), kNoneDirty);
}

TEST_F(InputValues, NaNIsNeverAChange)
{
    auto& number = value<InputInstanceFloat>("float");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // setValue refuses NaN outright, so the value stays at the default 0.5.
    number.setValue(nan);
    EXPECT_EQ(number.mValue, 0.5f);
    number.mValue = nan; // written in place, as widgets do
    // A NaN stored directly still does not count as differing from the default.
    EXPECT_FALSE(number.differsFromDefault());

    auto& vector = value<InputInstanceFloat3>("float3");
    // Replacing 2 by NaN marks nothing; changing the third component from 3 to 4 in the next call
    // does.
    vector.setValue({{1, nan, 3}});
    EXPECT_EQ(takeDirty(), kNoneDirty);
    vector.setValue({{1, nan, 4}});
    EXPECT_EQ(takeDirty(), kFirstDirty);
}

TEST_F(InputValues, FormatAndParseEveryNumericalKind)
{
    struct Case
    {
        const char* identifier;
        const char* text;
        bool parses;
        const char* formatted; // after the parse
    };
    // Formatting gives six significant digits, so 0.1234567 comes back as 0.123457, and a failed
    // parse leaves the default for formatValue to print. Trailing junk after a number is accepted
    // and 12.9 truncates to 12. An out-of-range float or int is refused, while an out-of-range
    // piece of a vector is clamped to the limit.
    const Case cases[] = {
        {"float", "0.1234567", true, "0.123457"},
        {"float", "3abc", true, "3"},
        {"float", " -2", true, "-2"},
        {"float", "", false, "0.5"},
        {"float", "abc", false, "0.5"},
        {"float", "1e99", false, "0.5"},
        {"float", "1e-50", true, "0"}, // too small for a float: reads as zero
        {"int", "12.9", true, "12"},
        {"int", "", false, "-3"},
        {"int", "2147483648", false, "-3"},
        {"float3", "0.5,x,2", true, "0.5,2,2"}, // a piece that is not a number keeps its component
        {"float3", "1,2", false, "1,2,3"},      // too few pieces: unchanged
        {"float3", "7,8,9,10", true, "7,8,9"},
        {"int2", "1,2,3", true, "1,2"},
        {"int2", "6,", false, "4,5"},
        {"int2", "1,99999999999", true, "1,2147483647"}, // a piece too large stores the limit
    };
    for (const Case& c : cases) {
        // A fresh instance per case keeps one case's parse from changing the next case's starting
        // value; the package is reused.
        mInstance = make_shared_aligned<GraphInstance>(mPackage->getGraphs().at(0));
        auto& input = value<InputInstanceNumericalBase>(c.identifier);
        EXPECT_EQ(input.parseValue(c.text), c.parses) << c.identifier << " " << c.text;
        EXPECT_EQ(input.formatValue(), c.formatted) << c.identifier << " " << c.text;
    }
}

TEST_F(InputValues, RawBytesAndModificationPolls)
{
    auto& vector = value<InputInstanceInt2>("int2");
    // Two 4-byte ints give 8 bytes; the float3 further down takes 12.
    EXPECT_EQ(vector.rawValueSize(), 8u);
    // A byte snapshot to compare against: pollModified reports whether the current bytes differ
    // from it.
    const auto before = vector.rawValueBytes();
    EXPECT_FALSE(vector.pollModified(before.data()));
    vector.setValue({{4, 6}});
    EXPECT_TRUE(vector.pollModified(before.data()));
    EXPECT_EQ(value<InputInstanceFloat3>("float3").rawValueSize(), 12u);
}

TEST_F(InputValues, TextValues)
{
    auto& text = value<InputInstanceString>("text");
    EXPECT_TRUE(text.pollModified(nullptr)); // a new text input is sent once
    // The first poll consumed the report, so the second sees nothing.
    EXPECT_FALSE(text.pollModified(nullptr));

    text.setString("abc");
    EXPECT_EQ(takeDirty(), kNoneDirty);
    EXPECT_FALSE(text.pollModified(nullptr));

    // Emptying the text is a real change and makes it differ from its default.
    text.setString("");
    EXPECT_EQ(takeDirty(), kFirstDirty);
    EXPECT_TRUE(text.differsFromDefault());
    EXPECT_TRUE(text.pollModified(nullptr));

    text.restoreDefault();
    EXPECT_EQ(text.getString(), "abc");
    EXPECT_EQ(takeDirty(), kFirstDirty);
}

TEST_F(InputValues, ImageValues)
{
    auto& image = value<InputInstanceImage>("image");
    EXPECT_FALSE(image.pollModified(nullptr)); // a new image input is not
    // Restoring the null default of an unset image changes nothing.
    image.restoreDefault();
    EXPECT_EQ(takeDirty(), kNoneDirty);
    EXPECT_FALSE(image.pollModified(nullptr));

    auto pixels = makeImage();
    ASSERT_NE(pixels, nullptr);
    image.setImage(pixels);
    EXPECT_EQ(takeDirty(), kFirstDirty);
    // Setting the same image pointer again marks nothing.
    image.setImage(pixels);
    EXPECT_EQ(takeDirty(), kNoneDirty);
    EXPECT_TRUE(image.differsFromDefault());
    EXPECT_TRUE(image.pollModified(nullptr));
    EXPECT_FALSE(image.pollModified(nullptr));

    {
        // Opening and closing an access without writing is enough to count.
        InputImage::ScopedAccess access(pixels);
    } // the pixels may have changed
    EXPECT_TRUE(image.pollModified(nullptr));
    EXPECT_FALSE(image.pollModified(nullptr));

    // Going back to the null default is a change: output 1 is marked and the poll reports it.
    image.restoreDefault();
    EXPECT_EQ(image.getImage(), nullptr);
    EXPECT_EQ(takeDirty(), kFirstDirty);
    EXPECT_TRUE(image.pollModified(nullptr));
}

// A copy takes every value exactly: a float that its text form ("%g") would round, a NaN, a text and the
// image itself; only the outputs whose values changed are marked.
TEST_F(InputValues, AnotherInstanceTakesEveryValueExactly)
{
    value<InputInstanceFloat>("float").setValue(0.123456789f);
    // NaN and negative zero are told apart from other values only by their bytes, which is why the
    // copy is compared by raw bytes below.
    value<InputInstanceFloat3>("float3").setValue({{std::nanf(""), -0.0f, 1e-30f}});
    value<InputInstanceInt2>("int2").setValue({{-7, 1 << 30}});
    // A UTF-8 text whose bytes the copy must keep.
    value<InputInstanceString>("text").setString("M\xC3\xBCller");
    const auto pixels = makeImage();
    value<InputInstanceImage>("image").setImage(pixels);

    const auto copy = make_shared_aligned<GraphInstance>(mPackage->getGraphs().at(0));
    // Clears the new instance's marks so the checks after copying see only what the copy marked.
    for (const auto& output : copy->getOutputs())
        output->takeDirty();
    copy->copyValuesFrom(*mInstance);
    // Inputs are matched by index, which holds because both instances come from the same graph
    // description.
    for (std::size_t i = 0; i < copy->getInputs().size(); ++i) {
        const InputInstanceBase& from = *mInstance->getInputs()[i];
        const InputInstanceBase& to = *copy->getInputs()[i];
        SCOPED_TRACE(from.getDesc().mIdentifier.c_str());
        if (const auto* number = dynamic_cast<const InputInstanceNumericalBase*>(&from)) {
            EXPECT_EQ(dynamic_cast<const InputInstanceNumericalBase&>(to).rawValueBytes(),
                      number->rawValueBytes());
        }
    }
    // Index 5 is the text and index 4 the image, following the fixture's declaration order.
    EXPECT_EQ(dynamic_cast<const InputInstanceString&>(*copy->getInputs()[5]).getString(), "M\xC3\xBCller");
    EXPECT_EQ(dynamic_cast<const InputInstanceImage&>(*copy->getInputs()[4]).getImage(), pixels);
    // Output 1 changed; output 2, which no changed input alters, stays clean.
    EXPECT_TRUE(copy->getOutputs()[0]->takeDirty());
    EXPECT_FALSE(copy->getOutputs()[1]->takeDirty());

    // Taken again, nothing changes; an input of another type is refused.
    copy->copyValuesFrom(*mInstance);
    // Copying identical values again marks nothing.
    EXPECT_FALSE(copy->getOutputs()[0]->takeDirty());
    // Copying the int input at index 2 into the float input at index 0 is refused.
    EXPECT_FALSE(copy->getInputs()[0]->copyValueFrom(*mInstance->getInputs()[2]));
}

TEST(InputValueTypes, ComponentCountsAndFloatTypes)
{
    // Pairs of input type code and expected component count; codes 5 and 6, the fixture's image
    // and text, expect zero.
    const std::pair<int, unsigned> counts[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 1},  {5, 0},
                                               {6, 0}, {7, 0}, {8, 2}, {9, 3}, {10, 4}, {11, 0}};
    for (const auto& [type, count] : counts)
        EXPECT_EQ(getComponentCount(type), count) << type;
    EXPECT_TRUE(isFloatType(InputType_Float4));
    EXPECT_FALSE(isFloatType(InputType_Integer));
}
