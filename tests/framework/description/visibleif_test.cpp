// Visibility expressions: one table of texts and results over fixed input values for
// the grammar, precedence, prefix operators, components, unknown names and malformed
// text; the postfix form; and isVisible on the sample packages.
#include "commalocale.h"
#include "descriptionfixtures.h"
#include "samplepackages.h"

#include <vorlane/framework/description/visibleif.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Quendra;
using namespace QuendraTest;

namespace {

// a = 0.7, b = 0 (a toggle button), n = 5, c = (1, 2, 3), i2 = (6, 7), $size = (9, 9),
// a text s and an image img.
class Expressions : public ::testing::Test
{
protected:
    Expressions()
    {
        // Builds one input element with every attribute given and an optional gui child appended
        // as it stands.
        auto in = [](const char* identifier, unsigned uid, int type, const char* defaultText,
                     const char* gui = "") {
            return "<input identifier=\"" + std::string(identifier) + "\" uid=\"" + std::to_string(uid) +
                   "\" type=\"" + std::to_string(type) + "\" default=\"" + defaultText +
                   "\" alteroutputs=\"1\">" + gui + "</input>";
        };
        mPackage = readPackage(description(graph(
            output(1), in("a", 1, 0, "0.7") + in("b", 2, 4, "0", "<inputgui widget=\"togglebutton\"/>") +
                           in("n", 3, 4, "5", "<inputgui widget=\"slider\"/>") + in("c", 4, 2, "1,2,3") +
                           in("i2", 5, 8, "6,7") + in("$size", 6, 8, "9,9") + in("s", 7, 6, "text") +
                           in("img", 8, 5, "") +
                           in("hidden", 9, 0, "0", "<inputgui visibleif=\"input.a &gt; 1\"/>"))));
        // The instance starts with each input at its default, giving the values the table relies
        // on.
        mInstance = make_shared_aligned<GraphInstance>(mPackage->getGraphs().at(0));
    }

    // Searches the instance's inputs by identifier and throws for an unknown name, so a misspelled
    // test name fails instead of returning a reference to nothing.
    InputInstanceBase& input(const char* identifier) const
    {
        for (const auto& value : mInstance->getInputs()) {
            if (value->getDesc().mIdentifier == identifier)
                return *value;
        }
        throw std::logic_error("no such input");
    }

    VisibleIf::Expression parse(const char* text) const
    {
        return VisibleIf::parse(text, VisibleIf::DefaultFunctor(input("a")));
    }

    // Parses and evaluates at once against the fixture instance's current values.
    bool evaluate(const char* text) const { return VisibleIf::evaluate(parse(text)); }

    unique_aligned_ptr<PackageDesc> mPackage;
    std::shared_ptr<GraphInstance> mInstance;
};

struct Case
{
    const char* mText;
    bool mExpected;
};

// Empty text and any text that fails to parse evaluate to true, and an unknown input name reads as
// true where it stands.
const Case gCases[] = {
    // values and references
    {"", true},
    {"   ", true},
    {"true", true},
    {"false", false},
    {"0", false},
    {"0.5", true},
    {".5 == 0.5", true},
    {"1e2 == 100", true},
    {"1.5E-1 == 0.15", true},
    {"1e39 > 1e38", true}, // beyond float: infinity
    {"1e-50 == 0", true},
    {"input.a", true},
    {"input.a == 0.7", true},
    {"input[\"a\"] == 0.7", true},
    {"input.a>0.5&&input.n<6", true},
    {"input.b", false}, // a toggle button reads as a boolean
    {"input.b == 0", true},
    {"input.n == 5", true},
    {"input.$size.y == 9", true},
    {"input[\"$size\"].x == 9", true},
    {"input.s == 0", true}, // texts and images read as the number 0
    {"input.img", false},
    // components
    {"input.c == 1", true},
    {"input.c.x == 1", true},
    {"input.c.y == 2", true},
    {"input.c.z == 2", false},
    {"input.c.w > 100", true}, // no fourth component: malformed
    {"input.a.y > 100", true},
    {"input.i2.y == 7", true},
    {"input.i2.z > 100", true},
    // unknown names count as true where they stand
    {"input.unknown", true},
    {"input[\"unknown\"] && false", false},
    {"!input.unknown", false},
    // precedence and associativity
    {"input.a > 0.5 && !input.b", true},
    {"input.a > 0.5 && input.b", false},
    {"1 + 2 * 3 == 7", true},
    {"1 + 2 * 3 == 9", false},
    {"(1 + 2) * 3 == 9", true},
    {"[1 + 2] * 3 == 9", true},
    {"3 - 1 - 1 == 1", true},
    {"8 / 4 / 2 == 1", true},
    {"1 || 0 && 0", true},
    {"0 && 0 || 1", true},
    {"0 && (0 || 1)", false},
    {"1 < 2 == 1", true},
    {"2 == 2 != 0", true},
    {"2 + 3 > 4", true},
    {"1 >= 1 && 1 <= 1 && !(1 != 1)", true},
    {"1 / 0 > 1000", true},
    // prefix operators
    {"-input.a < 0", true},
    {"-input.a", true},
    {"2 * -3 < 0", true},
    {"2 - -3 == 5", true},
    {"+input.a == 0.7", true},
    {"- -3 < 0", false},
    {"-(-3) == 3", true},
    {"!!input.b", false},
    {"!!input.a", true},
    {"!-1", false},
    {"!0 == 1", true},
    {"-2 * 3 == -6", true},
    // malformed: true
    {"1 2", true},
    {"1 > 2 )", true},
    {"(1 > 2", true},
    {"()", true},
    {"1 >", true},
    {"!", true},
    {"1 > 2 #", true},
    {"falsehood", true},
    {"input.", true},
    {"input[\"a\"", true},
    {"input.a.q > 1", true},
    {". > 2", true},
    // operands and operators that do not alternate, each false if read loosely
    {"2!", true},
    {"0 0 ||", true},
    {"1[0&&0]*", true},
    {"0 (0) &&", true},
    {"(0) 0 ||", true},
    {"0 !0 &&", true},
    {"1 > 0 0 <", true},
    {"(0)(0)", true},
};

} // namespace

TEST_F(Expressions, EvaluateAsTheTableSays)
{
    for (const Case& entry : gCases)
        EXPECT_EQ(evaluate(entry.mText), entry.mExpected) << entry.mText;

    // Repeats the table under a locale whose decimal mark is a comma, so "0.5" and "1e2" must
    // still parse as before.
    const ScopedCommaLocale locale;
    for (const Case& entry : gCases)
        EXPECT_EQ(evaluate(entry.mText), entry.mExpected) << entry.mText << " with a comma locale";
}

TEST_F(Expressions, ParseIntoPostfixWithInputReferences)
{
    using namespace VisibleIf;
    // Renders a postfix expression as text: booleans as T or F, numbers truncated to int, inputs
    // and operators by their codes.
    const auto codes = [](const Expression& expression) {
        std::string text;
        for (const Token& token : expression) {
            switch (token.mKind) {
            case TokenKind_Boolean: text += token.mBoolean ? "T " : "F "; break;
            case TokenKind_Number: text += std::to_string(int(token.mNumber)) + " "; break;
            case TokenKind_Input: text += "in" + std::to_string(token.mCode) + " "; break;
            case TokenKind_Operator: text += "op" + std::to_string(token.mCode) + " "; break;
            }
        }
        return text;
    };
    // The product comes out before the sum, showing that * binds tighter than +, while parentheses
    // delay it until after the sum.
    EXPECT_EQ(codes(parse("1 + 2 * 3")), "1 2 3 op10 op8 ");
    EXPECT_EQ(codes(parse("(1 + 2) * 3")), "1 2 op8 3 op10 ");
    // An unknown input is replaced by the constant T in the postfix form.
    EXPECT_EQ(codes(parse("!!input.b || input.unknown")), "in17 op14 op14 T op0 ");
    EXPECT_EQ(codes(parse("- -3 < 4")), "3 op12 op12 4 op6 ");
    // Malformed text parses to an empty expression, which evaluates to true.
    EXPECT_EQ(codes(parse("1 > 2)")), "");

    // A component reference becomes one token that holds the component code and a pointer to the
    // input itself.
    const Expression reference = parse("input.c.z");
    ASSERT_EQ(reference.size(), 1u);
    EXPECT_EQ(reference[0].mCode, InputComponent0 + 2);
    EXPECT_EQ(reference[0].mInput, &input("c"));
}

TEST_F(Expressions, ReadTheValuesCurrentWhenEvaluated)
{
    // The expression holds pointers to the inputs, so the same parsed expression follows later
    // value changes.
    const VisibleIf::Expression expression = parse("input.a > 0.5 && !input.b");
    EXPECT_TRUE(VisibleIf::evaluate(expression));
    static_cast<InputInstanceInt&>(input("b")).setValue(1);
    EXPECT_FALSE(VisibleIf::evaluate(expression));
}

TEST_F(Expressions, InputsAreVisibleUnlessTheirExpressionIsFalse)
{
    // An input with no visibleif text is always visible; hidden's "input.a > 1" is false at 0.7
    // and becomes true once a is 1.5.
    EXPECT_TRUE(input("a").isVisible()); // no expression
    EXPECT_FALSE(input("hidden").isVisible());
    static_cast<InputInstanceFloat&>(input("a")).setValue(1.5f);
    EXPECT_TRUE(input("hidden").isVisible());
}

TEST(VisibilityNames, AnIdentifierSharedByInputsNamesTheFirst)
{
    // Builds a float input of type 0 with an optional gui element.
    auto in = [](const char* identifier, unsigned uid, const char* defaultText, const char* gui = "") {
        return "<input identifier=\"" + std::string(identifier) + "\" uid=\"" + std::to_string(uid) +
               "\" type=\"0\" default=\"" + defaultText + "\" alteroutputs=\"1\">" + gui + "</input>";
    };
    // Two inputs share the identifier dup; x's expression resolves to the first, uid 1, default 0,
    // so x stays hidden until that input is set to 1.
    auto package = readPackage(
        description(graph(output(1), in("dup", 1, "0") + in("dup", 2, "1") +
                                         in("x", 3, "0", "<inputgui visibleif=\"input.dup\"/>"))));
    GraphInstance instance(package->getGraphs().at(0));
    EXPECT_FALSE(instance.findInput(3)->isVisible());
    static_cast<InputInstanceFloat&>(*instance.findInput(1)).setValue(1.0f);
    EXPECT_TRUE(instance.findInput(3)->isVisible());
}

TEST(SampleExpressions, FollowTheirInputs)
{
    auto bricks = loadArchive(archiveOf("brick_wall"));
    GraphInstances walls;
    instantiateGraphs(walls, *bricks);
    // Input 220's expression depends on input 219, so setting 219 to 0 hides it.
    InputInstanceBase& grime = *walls.at(0)->findInput(220); // input.weathering
    EXPECT_TRUE(grime.isVisible());
    static_cast<InputInstanceInt&>(*walls[0]->findInput(219)).setValue(0);
    EXPECT_FALSE(grime.isVisible());

    auto metal = loadArchive(archiveOf("metal_plates"));
    GraphInstances plates;
    instantiateGraphs(plates, *metal);
    InputInstanceBase& rivetSize = *plates.at(0)->findInput(2213); // any of the four rivet corners
    auto& rivets = static_cast<InputInstanceInt4&>(*plates[0]->findInput(2212));
    EXPECT_TRUE(rivetSize.isVisible());
    // The rivet size stays visible while any component of input 2212 is non-zero and hides only
    // when all four are 0.
    rivets.setValue({{0, 0, 0, 1}});
    EXPECT_TRUE(rivetSize.isVisible());
    rivets.setValue({{0, 0, 0, 0}});
    EXPECT_FALSE(rivetSize.isVisible());
}
