// Visibility expressions: reading tokens, the shunting-yard into postfix, and the
// evaluation over current input values.
#include <vorlane/framework/description/visibleif.h>

#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/inputtype.h>

#include <charconv>
#include <cstring>
#include <limits>
#include <new>

namespace Quendra {
namespace VisibleIf {

Token Token::boolean(bool value)
{
    Token token;
    token.mKind = TokenKind_Boolean;
    token.mBoolean = value;
    return token;
}

Token Token::number(float value)
{
    Token token;
    token.mKind = TokenKind_Number;
    token.mNumber = value;
    return token;
}

Token Token::input(const InputInstanceBase* input, unsigned component)
{
    Token token;
    token.mKind = TokenKind_Input;
    token.mCode = InputComponent0 + component;
    token.mInput = input;
    return token;
}

Token Token::op(Operator code)
{
    Token token;
    token.mKind = TokenKind_Operator;
    token.mCode = code;
    return token;
}

// Tokens that are neither booleans nor numbers, such as inputs and operators, read as true.
bool Token::toBoolean() const
{
    switch (mKind) {
    case TokenKind_Boolean: return mBoolean;
    case TokenKind_Number: return mNumber != 0.0f;
    default: return true;
    }
}

// Non-value tokens read as 1, and booleans read as 1 or 0.
float Token::toNumber() const
{
    switch (mKind) {
    case TokenKind_Boolean: return mBoolean ? 1.0f : 0.0f;
    case TokenKind_Number: return mNumber;
    default: return 1.0f;
    }
}

bool Token::isOperatorExceptClose() const
{
    return mKind == TokenKind_Operator && mCode != Operator_Close;
}

// The table is indexed by the Operator code, and a higher value binds tighter. Codes past the
// table get 0, the same as the first entry.
int precedence(Operator code)
{
    static constexpr int table[] = {0, 1, 2, 2, 3, 3, 3, 3, 4, 4, 5, 5, 6, 6, 6, 7, 7};
    return code < sizeof table / sizeof table[0] ? table[code] : 0;
}

namespace {

// The longest identifier readInput accepts. Its copy buffer holds one more byte for the
// terminator.
constexpr std::size_t MaxNameLength = 127;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isNameChar(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

bool isPrefix(Operator code)
{
    return code == Operator_Negate || code == Operator_Plus || code == Operator_Not;
}

// What a decimal number too large or too small for a float reads as: its leading
// digit's decimal exponent tells, being far above 38 or far below -38.
float outOfRange(const char* begin, const char* end)
{
    const char* position = begin;
    // Starts at -1 so that the first significant integer digit gives exponent 0. For example,
    // "123" gives 2, and "0.001" gives -3 through the fraction loop.
    long exponent = -1;
    bool significant = false;
    for (; position != end && isDigit(*position); ++position) {
        significant = significant || *position != '0';
        if (significant)
            ++exponent;
    }
    if (position != end && *position == '.') {
        ++position;
        // Without integer digits the first fraction digit stands at 10^-1; each
        // leading zero moves the significant one a place further down.
        for (; !significant && position != end && *position == '0'; ++position)
            --exponent;
        while (position != end && isDigit(*position))
            ++position;
    }
    if (position != end && (*position == 'e' || *position == 'E')) {
        ++position;
        const bool negative = position != end && *position == '-';
        if (position != end && (*position == '-' || *position == '+'))
            ++position;
        long written = 0;
        for (; position != end && isDigit(*position); ++position)
            written = written < 100000 ? written * 10 + (*position - '0') : written;
        exponent += negative ? -written : written;
    }
    // from_chars has already reported the value as out of range, so only the sign is needed:
    // "1e50" gives 50 and infinity, while "1e-50" gives -50 and zero.
    return exponent > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
}

// Reads one token at a time from an expression's text.
class Reader
{
public:
    enum Result {
        Read,
        Ended,
        Failed,
    };

    Reader(const char* text, const VisibleIfFunctor& functor)
        : mPosition(text), mEnd(text + std::strlen(text)), mFunctor(functor)
    {
    }

    // Tokens are tried in this order: signs (always as binary operators, which parse turns into
    // prefix ones), numbers, other operators, input references, then the words true and false.
    // Anything else fails the whole parse. Because signs come first, "-1" is read as an operator
    // followed by the number 1.
    Result next(Token& token)
    {
        while (mPosition != mEnd && isSpace(*mPosition))
            ++mPosition;
        if (mPosition == mEnd)
            return Ended;
        if (*mPosition == '+' || *mPosition == '-') {
            token = Token::op(*mPosition++ == '+' ? Operator_Add : Operator_Subtract);
            return Read;
        }
        if (readNumber(token) || readOperator(token))
            return Read;
        switch (readInput(token)) {
        case Read: return Read;
        case Failed: return Failed;
        case Ended: break; // not an input reference
        }
        // Words are matched as prefixes. "trueish" reads true, and the next call fails on "ish"
        // because nothing matches it.
        for (const bool value : {true, false}) {
            const char* word = value ? "true" : "false";
            const std::size_t length = std::strlen(word);
            if (std::size_t(mEnd - mPosition) >= length && std::strncmp(mPosition, word, length) == 0) {
                mPosition += length;
                token = Token::boolean(value);
                return Read;
            }
        }
        return Failed;
    }

private:
    // A decimal number as "%f" reads one, but independent of the locale: digits with
    // an optional fraction, or a fraction alone, then an optional exponent. Signs are
    // operators and never reach here.
    bool readNumber(Token& token)
    {
        // A '.' starts a number only when a digit follows it.
        const bool fractionOnly = *mPosition == '.' && mPosition + 1 != mEnd && isDigit(mPosition[1]);
        if (!isDigit(*mPosition) && !fractionOnly)
            return false;
        float value = 0.0f;
        const auto [end, error] = std::from_chars(mPosition, mEnd, value, std::chars_format::general);
        // Out of range is not an error here. The value becomes infinity or zero, depending on the
        // magnitude of the digits, and end still points past the whole number.
        if (error == std::errc::result_out_of_range)
            value = outOfRange(mPosition, end);
        else if (error != std::errc())
            return false;
        mPosition = end;
        token = Token::number(value);
        return true;
    }

    bool readOperator(Token& token)
    {
        // Two-character operators are listed first, so "<=" is not read as "<" followed by "=".
        // "[" and "]" act as parentheses.
        static constexpr struct
        {
            char mText[3];
            Operator mCode;
        } operators[] = {
            {"||", Operator_Or},       {"&&", Operator_And},          {"==", Operator_Equal},
            {"!=", Operator_NotEqual}, {">=", Operator_GreaterEqual}, {"<=", Operator_LessEqual},
            {"!", Operator_Not},       {"(", Operator_Open},          {"[", Operator_Open},
            {")", Operator_Close},     {"]", Operator_Close},         {"*", Operator_Multiply},
            {"/", Operator_Divide},    {"<", Operator_Less},          {">", Operator_Greater},
        };
        for (const auto& entry : operators) {
            const std::size_t length = std::strlen(entry.mText);
            if (std::size_t(mEnd - mPosition) >= length &&
                std::strncmp(mPosition, entry.mText, length) == 0) {
                mPosition += length;
                token = Token::op(entry.mCode);
                return true;
            }
        }
        return false;
    }

    // input["NAME"] or input.NAME, with an optional component .x to .w. Ended when
    // the text holds no reference here, Failed when the functor refuses the component.
    Result readInput(Token& token)
    {
        const char* position = mPosition;
        bool quoted;
        if (startsWith(position, "input[\"")) {
            position += 7;
            quoted = true;
        } else if (startsWith(position, "input.")) {
            position += 6;
            quoted = false;
        } else {
            return Ended;
        }
        const char* name = position;
        while (position != mEnd && isNameChar(*position))
            ++position;
        const std::size_t length = std::size_t(position - name);
        // Empty or over-long names are not references. next then falls through to the true/false
        // words, which fail on "input".
        if (length == 0 || length > MaxNameLength)
            return Ended;
        if (quoted) {
            if (!startsWith(position, "\"]"))
                return Ended;
            position += 2;
        }

        char identifier[MaxNameLength + 1];
        std::memcpy(identifier, name, length);
        identifier[length] = '\0';
        // An identifier the functor does not know reads as true. The reference is consumed up to
        // the name or the closing quote, but no component selector is read.
        if (!mFunctor.hasInput(identifier)) {
            mPosition = position;
            token = Token::boolean(true);
            return Read;
        }
        unsigned component = 0;
        // A '.' followed by anything but x, y, z or w is left unread, and the component stays 0.
        if (mEnd - position >= 2 && position[0] == '.') {
            static const char selectors[] = {'x', 'y', 'z', 'w'};
            for (unsigned i = 0; i < 4; ++i) {
                if (position[1] == selectors[i]) {
                    component = i;
                    position += 2;
                    break;
                }
            }
        }
        bool error = false;
        // The functor decides whether the component is in range. On error, parse gives up on the
        // whole expression.
        token = mFunctor.inputValue(identifier, component, error);
        if (error)
            return Failed;
        mPosition = position;
        return Read;
    }

    bool startsWith(const char* position, const char* prefix) const
    {
        const std::size_t length = std::strlen(prefix);
        return std::size_t(mEnd - position) >= length && std::strncmp(position, prefix, length) == 0;
    }

    const char* mPosition;
    const char* const mEnd;
    const VisibleIfFunctor& mFunctor;
};

// The value an input reference stands for now.
Token currentValue(const Token& reference)
{
    const InputInstanceBase* input = reference.mInput;
    // Non-numerical or missing inputs, and components past the type's count, read as the number 0.
    if (!input || !input->getDesc().isNumerical())
        return Token::number(0.0f);
    const InputDescBase& desc = input->getDesc();
    const unsigned component = reference.mCode - InputComponent0;
    if (component >= getComponentCount(desc.mType))
        return Token::number(0.0f);
    // Components are 4-byte floats or 32-bit integers laid end to end, so component 2 starts at
    // byte 8.
    const char* raw =
        static_cast<const char*>(static_cast<const InputInstanceNumericalBase*>(input)->rawValue());
    if (isFloatType(desc.mType)) {
        float value;
        std::memcpy(&value, raw + 4 * component, 4);
        return Token::number(value);
    }
    std::int32_t value;
    std::memcpy(&value, raw + 4 * component, 4);
    // An integer shown as a toggle button reads as a boolean, not a number.
    if (desc.mType == InputType_Integer && desc.mWidget == InputGuiWidget_Togglebutton)
        return Token::boolean(value != 0);
    return Token::number(float(value));
}

Token apply(Operator code, const Token& left, const Token& right)
{
    const float a = left.toNumber();
    const float b = right.toNumber();
    switch (code) {
    case Operator_Or: return Token::boolean(left.toBoolean() || right.toBoolean());
    case Operator_And: return Token::boolean(left.toBoolean() && right.toBoolean());
    // Because these two are written with < and >, a NaN operand makes Equal true and NotEqual
    // false.
    case Operator_Equal: return Token::boolean(!(a < b) && !(a > b));
    case Operator_NotEqual: return Token::boolean(a < b || a > b);
    case Operator_Greater: return Token::boolean(a > b);
    case Operator_GreaterEqual: return Token::boolean(a >= b);
    case Operator_Less: return Token::boolean(a < b);
    case Operator_LessEqual: return Token::boolean(a <= b);
    case Operator_Add: return Token::number(a + b);
    case Operator_Subtract: return Token::number(a - b);
    case Operator_Multiply: return Token::number(a * b);
    case Operator_Divide: return Token::number(a / b);
    // Codes with no binary meaning, such as parentheses and prefix operators, yield true.
    default: return Token::boolean(true);
    }
}

} // namespace

bool DefaultFunctor::hasInput(const char* identifier) const
{
    return find(identifier) != nullptr;
}

Token DefaultFunctor::inputValue(const char* identifier, unsigned component, bool& error) const
{
    const InputInstanceBase* input = find(identifier);
    const unsigned count = input ? getComponentCount(input->getDesc().mType) : 0;
    // Scalars and unknown inputs accept component 0 only. A three-component input accepts
    // components 0 to 2.
    error = component >= (count ? count : 1);
    return Token::input(input, component);
}

const InputInstanceBase* DefaultFunctor::find(const char* identifier) const
{
    const GraphInstance& graph = mValue.getGraphInstance();
    const std::uint64_t index = graph.getDesc().inputIndexOf(identifier);
    // inputIndexOf returns the input count when the identifier is absent. That fails this range
    // check, so the result is null.
    return index < graph.getInputs().size() ? graph.getInputs()[index].get() : nullptr;
}

// Converts the text to postfix with the shunting-yard method. Malformed text, empty text and a
// null text all give an empty expression, which evaluate treats as visible.
Expression parse(const char* text, const VisibleIfFunctor& functor)
{
    Expression output;
    vector<Operator> stack;
    Reader reader(text ? text : "", functor);
    // Operands and operators alternate: an operand (or what opens one: a prefix
    // operator, an open parenthesis) is due at the start and after every operator
    // but close. Text that breaks the alternation is malformed.
    bool operandDue = true;
    Token token;
    for (;;) {
        const Reader::Result result = reader.next(token);
        if (result == Reader::Failed)
            return Expression();
        if (result == Reader::Ended)
            break;
        if (token.mKind != TokenKind_Operator) {
            if (!operandDue)
                return Expression();
            operandDue = false;
            output.push_back(token);
            continue;
        }
        // An add or subtract where an operand is due is unary: "-x" becomes Negate, and "a - -b"
        // gives Subtract and then Negate.
        if (operandDue) {
            if (token.mCode == Operator_Add)
                token.mCode = Operator_Plus;
            else if (token.mCode == Operator_Subtract)
                token.mCode = Operator_Negate;
        }
        const auto code = Operator(token.mCode);
        const bool opensOperand = code == Operator_Open || isPrefix(code);
        // Only Open and prefix operators may stand where an operand is due, and only binary
        // operators and Close where one is not. So "a (" and "* a" both fail.
        if (opensOperand != operandDue)
            return Expression();
        operandDue = code != Operator_Close;

        if (code == Operator_Close) {
            // Close pops operators back to its matching Open. Finding none means the close is
            // unmatched.
            while (!stack.empty() && stack.back() != Operator_Open) {
                output.push_back(Token::op(stack.back()));
                stack.pop_back();
            }
            if (stack.empty())
                return Expression();
            stack.pop_back();
            continue;
        }
        // A prefix operator's operand is still to come, so nothing stacked is complete
        // yet: popping here would turn !!a into an operator without operand.
        if (!opensOperand) {
            // Pops operators that bind at least as tightly, which makes binary operators left
            // associative: "a - b - c" becomes a b - c -.
            while (!stack.empty() && stack.back() != Operator_Open &&
                   precedence(stack.back()) >= precedence(code)) {
                output.push_back(Token::op(stack.back()));
                stack.pop_back();
            }
        }
        stack.push_back(code);
    }
    // Text that ends right after an operator, or that is empty, is malformed.
    if (operandDue)
        return Expression();
    while (!stack.empty()) {
        if (stack.back() == Operator_Open) // unmatched: as malformed as an unmatched close
            return Expression();
        output.push_back(Token::op(stack.back()));
        stack.pop_back();
    }
    return output;
}

bool evaluate(const Expression& expression)
{
    // Values never outnumber tokens; those of short expressions stay on the stack, in
    // storage that only pushing constructs.
    constexpr std::size_t InlineValues = 32;
    alignas(Token) unsigned char inlineValues[InlineValues * sizeof(Token)];
    vector<Token> heapValues;
    Token* values = reinterpret_cast<Token*>(inlineValues);
    // Longer expressions use a vector sized to the token count. count never exceeds that size,
    // since each token pushes at most one value.
    if (expression.size() > InlineValues) {
        heapValues.resize(expression.size());
        values = heapValues.data();
    }
    std::size_t count = 0;
    for (const Token& token : expression) {
        switch (token.mKind) {
        case TokenKind_Boolean:
        case TokenKind_Number: ::new (values + count++) Token(token); continue;
        // Input references are read at evaluation time, so one parsed expression follows the
        // inputs' current values.
        case TokenKind_Input: ::new (values + count++) Token(currentValue(token)); continue;
        case TokenKind_Operator: break;
        }
        const auto code = Operator(token.mCode);
        if (isPrefix(code)) {
            // An operator without enough values means the expression is malformed; the result is
            // then true, as for Open or Close.
            if (count == 0)
                return true;
            Token& operand = values[count - 1];
            if (code == Operator_Not)
                operand = Token::boolean(!operand.toBoolean());
            else
                operand = Token::number(code == Operator_Negate ? -operand.toNumber() : operand.toNumber());
            continue;
        }
        if (code == Operator_Open || code == Operator_Close || count < 2)
            return true;
        --count;
        // The top two values are replaced by the result. For the postfix "2 3 <", the values 2 and
        // 3 become true.
        values[count - 1] = apply(code, values[count - 1], values[count]);
    }
    // Anything but exactly one remaining value, including an empty expression, counts as visible.
    return count == 1 ? values[0].toBoolean() : true;
}

} // namespace VisibleIf

// An empty visibleif means always visible. The text is parsed once, on the first call, and cached
// in mVisibility, which this const method can only set if it is a mutable member. The cached
// tokens point at the input instances found at that time, and evaluation reads their current
// values on every call.
bool InputInstanceBase::isVisible() const
{
    const string& text = getDesc().mVisibleIf;
    if (text.empty())
        return true;
    if (!mVisibility) {
        mVisibility = allocatedOrThrow(make_unique_aligned<Details::ParsedVisibility>(
            Details::ParsedVisibility{VisibleIf::parse(text.c_str(), VisibleIf::DefaultFunctor(*this))}));
    }
    return VisibleIf::evaluate(mVisibility->mExpression);
}

} // namespace Quendra
