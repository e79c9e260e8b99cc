// Visibility expressions, evaluated on a small graph: malformed text reads as true.
// Raw text is checked against itself: an expression, the same followed by "|| false"
// and the same after "true &&" agree (each is malformed when the expression is, and
// the lowest operators keep its truth otherwise; parentheses would not do: they can
// pair with a stray close and open in the text). Text built from tokens is checked against a reference
// reader of the grammar (recursive descent, where the framework uses a shunting-yard).
#include "fuzzcheck.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/packagedesc.h>

#include <vector>

using namespace Quendra;

namespace {

// Values of the graph's inputs, chosen by one byte of the input.
struct Values
{
    float a;    // a float
    int b;      // an integer shown as a toggle button: a boolean
    int n;      // an integer slider: a number
    float c[3]; // a float3
    int d[2];   // an integer2
};

// Bits 0 and 1 pick a from four floats, bit 2 sets b, bit 3 makes n 5 instead of 0, bit 4 turns c
// from {1, 2, 3} into {0, -1, 0.5}, and bit 5 turns d from {6, 7} into {0, -3}; bits 6 and 7 are
// ignored. For example, 0x2D (bits 0, 2, 3 and 5) gives a = 0.5, b = 1, n = 5, c = {1, 2, 3} and d
// = {0, -3}.
Values valuesOf(std::uint8_t selector)
{
    static const float as[] = {0.0f, 0.5f, 0.7f, -2.5f};
    Values v{as[selector & 3], (selector >> 2) & 1, (selector >> 3) & 1 ? 5 : 0, {1, 2, 3}, {6, 7}};
    if ((selector >> 4) & 1) {
        v.c[0] = 0.0f;
        v.c[1] = -1.0f;
        v.c[2] = 0.5f;
    }
    if ((selector >> 5) & 1) {
        v.d[0] = 0;
        v.d[1] = -3;
    }
    return v;
}

std::string number(float value)
{
    char text[32];
    // %.9g gives enough significant digits for any float to read back as the same value, so the
    // graph holds exactly what the reference uses. For example, -2.5 prints as "-2.5".
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

std::string input(const char* identifier, unsigned uid, int type, const std::string& defaultText,
                  const std::string& gui = "")
{
    // The identifier, type and default go into the attributes as given; only the visibleif texts
    // pass through FuzzSupport::xmlAttribute in the caller.
    return "<input identifier=\"" + std::string(identifier) + "\" uid=\"" + std::to_string(uid) +
           "\" type=\"" + std::to_string(type) + "\" default=\"" + defaultText + "\">" + gui + "</input>";
}

// The graph, with x1, x2 and x3 visible if the expression, the expression followed by
// "|| false", and the expression after "true &&".
unique_aligned_ptr<PackageDesc> package(const Values& v, const std::string& expression)
{
    const std::string inputs =
        input("a", 1, 0, number(v.a)) +
        input("b", 2, 4, std::to_string(v.b), "<inputgui widget=\"togglebutton\"/>") +
        input("n", 3, 4, std::to_string(v.n), "<inputgui widget=\"slider\"/>") +
        input("c", 4, 2, number(v.c[0]) + "," + number(v.c[1]) + "," + number(v.c[2])) +
        input("d", 5, 8, std::to_string(v.d[0]) + "," + std::to_string(v.d[1])) + input("s", 6, 6, "text") +
        input("img", 7, 5, "") +
        input("x1", 11, 0, "0", "<inputgui visibleif=\"" + FuzzSupport::xmlAttribute(expression) + "\"/>") +
        input("x2", 12, 0, "0",
              "<inputgui visibleif=\"" + FuzzSupport::xmlAttribute(expression + " || false") + "\"/>") +
        input("x3", 13, 0, "0",
              "<inputgui visibleif=\"" + FuzzSupport::xmlAttribute("true && " + expression) + "\"/>");
    // There is one graph with one output, so the entry point can take getGraphs().at(0).
    const std::string xml =
        "<vrldescription asmuid=\"1\"><graphs><graph><outputs><output uid=\"100\"/></outputs><inputs>" +
        inputs + "</inputs></graph></graphs></vrldescription>";
    return make_unique_aligned<PackageDesc>("", 0, xml.c_str());
}

// The reference: a value is a boolean or a number, as the grammar says.
struct Value
{
    // isBoolean tells which of boolean and number holds the value; the other stays false or 0.
    bool isBoolean;
    bool boolean;
    float number;

    static Value ofBoolean(bool b) { return {true, b, 0.0f}; }
    static Value ofNumber(float n) { return {false, false, n}; }
    // A number is true when it is nonzero, so 0.5 is true and -0.0 is false.
    bool truth() const { return isBoolean ? boolean : number != 0.0f; }
    // Booleans take part in arithmetic and comparisons as 1 or 0, so "true + 1" gives 2.
    float asNumber() const { return isBoolean ? (boolean ? 1.0f : 0.0f) : number; }
};

// Failing marks operand words that make the whole expression fail. Minus and Plus serve both as
// prefix and as binary operators.
enum Kind { Operand, Failing, Binary, Not, Minus, Plus, Open, Close };

struct Word
{
    const char* text;
    Kind kind;
    int precedence; // binary operators
};

// Each byte of structured input picks an entry modulo kWordCount, which is 38, so the order of the
// entries fixes which byte gives which word. Precedence rises from || at 0 to * and / at 5. Any
// open word pairs with any close word.
const Word kWords[] = {
    {"0", Operand, 0},
    {"1", Operand, 0},
    {"2", Operand, 0},
    {"0.5", Operand, 0},
    {"3.25", Operand, 0},
    {"true", Operand, 0},
    {"false", Operand, 0},
    {"input.a", Operand, 0},
    {"input.a.x", Operand, 0},
    {"input.b", Operand, 0},
    {"input.n", Operand, 0},
    {"input[\"c\"]", Operand, 0},
    {"input.c.y", Operand, 0},
    {"input.c.z", Operand, 0},
    {"input[\"d\"]", Operand, 0},
    {"input.d.y", Operand, 0},
    {"input.zz", Operand, 0},
    {"input.s", Operand, 0},
    {"input.img", Operand, 0},
    {"input.c.w", Failing, 0},
    {"input.a.y", Failing, 0},
    {"||", Binary, 0},
    {"&&", Binary, 1},
    {"==", Binary, 2},
    {"!=", Binary, 2},
    {">", Binary, 3},
    {">=", Binary, 3},
    {"<", Binary, 3},
    {"<=", Binary, 3},
    {"-", Minus, 4},
    {"+", Plus, 4},
    {"*", Binary, 5},
    {"/", Binary, 5},
    {"!", Not, 0},
    {"(", Open, 0},
    {"[", Open, 0},
    {")", Close, 0},
    {"]", Close, 0},
};
constexpr std::size_t kWordCount = sizeof kWords / sizeof kWords[0];

// Evaluates the chosen words by recursive descent with precedence climbing. A failure, a leftover
// word or a Failing word anywhere makes the result true.
class Reference
{
public:
    // Keeps references to the words and the values, so both must outlive the object; the temporary
    // in the entry point meets this.
    Reference(const std::vector<const Word*>& words, const Values& values) : mWords(words), mValues(values) {}

    bool evaluate()
    {
        // Failing words are looked for before parsing, so they count even where the parse would
        // stop early, such as after a stray ")".
        for (const Word* word : mWords)
            if (word->kind == Failing)
                return true; // reading fails: the empty expression
        if (mWords.empty())
            return true;
        const Value value = expression(0);
        // A position short of the end means words were left over. For example, "1 2" reads 1,
        // stops at 2 and gives true.
        return mBad || mPosition != mWords.size() ? true : value.truth();
    }

private:
    const Word* peek() const { return mPosition < mWords.size() ? mWords[mPosition] : nullptr; }

    // The loop takes binary operators at or above lowest and reads each right side at one level
    // higher, so equal levels group to the left. For example, "1 - 2 - 3" reads 1, then "-" with
    // right side 2, giving -1, then "-" 3, giving -4.
    Value expression(int lowest)
    {
        Value left = unary();
        for (;;) {
            const Word* word = peek();
            // Once mBad is set, no further words are taken; evaluate discards the value anyway.
            if (!word || mBad)
                return left;
            // Minus and Plus count as binary here and as prefix in unary, so "1 - -2" is 1 minus
            // -2, which is 3.
            const bool binary = word->kind == Binary || word->kind == Minus || word->kind == Plus;
            if (!binary || word->precedence < lowest)
                return left;
            ++mPosition;
            const Value right = expression(word->precedence + 1);
            left = apply(word->text, left, right);
        }
    }

    // Prefix operators recurse into unary, so they bind tighter than any binary one: "-1 * 2" is
    // (-1) * 2.
    Value unary()
    {
        const Word* word = peek();
        if (!word)
            return fail();
        if (word->kind == Not || word->kind == Minus || word->kind == Plus) {
            ++mPosition;
            const Value operand = unary();
            if (word->kind == Not)
                return Value::ofBoolean(!operand.truth());
            return Value::ofNumber(word->kind == Minus ? -operand.asNumber() : operand.asNumber());
        }
        // The close need not match the kind of open, so "( 1 ]" reads as 1.
        if (word->kind == Open) {
            ++mPosition;
            const Value inner = expression(0);
            if (!peek() || peek()->kind != Close)
                return fail();
            ++mPosition;
            return inner;
        }
        // A close word or a binary-only operator in an operand's place fails, as in "* 1".
        if (word->kind != Operand)
            return fail();
        ++mPosition;
        return operand(word->text);
    }

    // input.zz, which names no input, reads as true. The string and image inputs read as 0,
    // input.a.x reads as a itself, and the bracket forms give the first component of c and d.
    Value operand(const std::string& text) const
    {
        if (text == "true" || text == "input.zz")
            return Value::ofBoolean(true);
        if (text == "false")
            return Value::ofBoolean(false);
        if (text == "input.a" || text == "input.a.x")
            return Value::ofNumber(mValues.a);
        if (text == "input.b")
            return Value::ofBoolean(mValues.b != 0);
        if (text == "input.n")
            return Value::ofNumber(float(mValues.n));
        if (text == "input[\"c\"]")
            return Value::ofNumber(mValues.c[0]);
        if (text == "input.c.y")
            return Value::ofNumber(mValues.c[1]);
        if (text == "input.c.z")
            return Value::ofNumber(mValues.c[2]);
        if (text == "input[\"d\"]")
            return Value::ofNumber(float(mValues.d[0]));
        if (text == "input.d.y")
            return Value::ofNumber(float(mValues.d[1]));
        if (text == "input.s" || text == "input.img")
            return Value::ofNumber(0.0f);
        // Only the numeric literals reach this point; strtof reads "3.25" as 3.25.
        return Value::ofNumber(std::strtof(text.c_str(), nullptr));
    }

    static Value apply(const std::string& op, const Value& left, const Value& right)
    {
        // Both sides are converted to numbers first; only || and && use truth instead.
        const float a = left.asNumber(), b = right.asNumber();
        if (op == "||")
            return Value::ofBoolean(left.truth() || right.truth());
        if (op == "&&")
            return Value::ofBoolean(left.truth() && right.truth());
        if (op == "==")
            return Value::ofBoolean(!(a < b) && !(a > b));
        if (op == "!=")
            return Value::ofBoolean(a < b || a > b);
        if (op == ">")
            return Value::ofBoolean(a > b);
        if (op == ">=")
            return Value::ofBoolean(a >= b);
        if (op == "<")
            return Value::ofBoolean(a < b);
        if (op == "<=")
            return Value::ofBoolean(a <= b);
        if (op == "+")
            return Value::ofNumber(a + b);
        if (op == "-")
            return Value::ofNumber(a - b);
        if (op == "*")
            return Value::ofNumber(a * b);
        // Division is the only operator left. "1 / 0" gives infinity under IEEE floats, which
        // counts as true.
        return Value::ofNumber(a / b);
    }

    // Returns a dummy value so the recursion can unwind; evaluate turns mBad into true.
    Value fail()
    {
        mBad = true;
        return Value::ofBoolean(true);
    }

    const std::vector<const Word*>& mWords;
    const Values& mValues;
    std::size_t mPosition = 0;
    bool mBad = false;
};

const InputInstanceBase& find(const GraphInstance& instance, const char* identifier)
{
    for (const auto& value : instance.getInputs())
        if (value->getDesc().mIdentifier == identifier)
            return *value;
    // An identifier that is not found aborts, so the fuzzer reports it as a crash rather than
    // reading a wrong input.
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Byte 0 chooses the mode and byte 1 the values, so fewer than two bytes hold no case.
    if (size < 2)
        return 0;
    const bool structured = data[0] & 1;
    const Values values = valuesOf(data[1]);
    std::string expression;
    std::vector<const Word*> words;
    if (structured) {
        // The text has at most 64 words, joined by single spaces. Each byte picks kWords[byte %
        // 38], so byte 40 gives "2".
        for (std::size_t i = 2; i < size && words.size() < 64; ++i) {
            words.push_back(&kWords[data[i] % kWordCount]);
            expression += (expression.empty() ? "" : " ") + std::string(words.back()->text);
        }
    } else {
        // Raw text is checked only for agreement among x1, x2 and x3, not against the reference.
        expression = FuzzSupport::Text(data + 2, size - 2).str();
    }

    const auto described = package(values, expression);
    FUZZ_CHECK(described->isValid());
    const auto shared = make_shared_aligned<GraphInstance>(described->getGraphs().at(0));
    const GraphInstance& instance = *shared;
    const InputInstanceBase& x1 = find(instance, "x1");
    const InputInstanceBase& x2 = find(instance, "x2");
    const InputInstanceBase& x3 = find(instance, "x3");
    // x1's visibility is the baseline that x2, x3 and the reference are compared with.
    const bool visible = x1.isVisible();
    // The texts as the description holds them, so that the comparison stands on what was read.
    const std::string text = x1.getDesc().mVisibleIf.c_str();
    // When the three texts as read do not line up exactly, the x2 and x3 checks are skipped rather
    // than failed.
    if (x2.getDesc().mVisibleIf.c_str() == text + " || false" &&
        x3.getDesc().mVisibleIf.c_str() == "true && " + text) {
        FUZZ_CHECK(x2.isVisible() == visible, "\"%s\"", text.c_str());
        FUZZ_CHECK(x3.isVisible() == visible, "\"%s\"", text.c_str());
    }
    if (structured) {
        // Structured text must come back from the description unchanged, including the quotes, '<'
        // and '&' its words can hold.
        FUZZ_CHECK(text == expression, "\"%s\"", expression.c_str());
        // The reference must agree with the engine's reading of x1 for every word sequence,
        // malformed ones included.
        FUZZ_CHECK(Reference(words, values).evaluate() == visible, "\"%s\" is %s", expression.c_str(),
                   visible ? "true" : "false");
    }
    return 0;
}
