#pragma once
// Visibility expressions: an input's "visibleif" text, which says in terms of the
// current values of other inputs whether the input is worth showing, e.g.
// input.weathering && input["grime"] > 0.5.
//
// Contract: parse turns the text into postfix tokens that point at input values, so
// the expression must not outlive the graph instance it was parsed for; evaluate
// reads those values as they are when it runs. Neither keeps state: use them on the
// thread that owns the values. Malformed text gives the empty expression, which is
// true, and so does anything evaluate cannot compute: when in doubt an input shows.

#include <vorlane/framework/containers.h>

#include <cstdint>

namespace Quendra {

class InputInstanceBase;

namespace VisibleIf {

enum TokenKind : std::int32_t {
    TokenKind_Boolean = 0,
    TokenKind_Number = 1,
    TokenKind_Input = 2,
    TokenKind_Operator = 3,
};

// Operator codes; their order groups them by precedence (see precedence).
enum Operator : std::uint32_t {
    Operator_Or = 0,
    Operator_And,
    Operator_Equal,
    Operator_NotEqual,
    Operator_Greater,
    Operator_GreaterEqual,
    Operator_Less,
    Operator_LessEqual,
    Operator_Add,
    Operator_Subtract,
    Operator_Multiply,
    Operator_Divide,
    Operator_Negate,
    Operator_Plus,
    Operator_Not,
    Operator_Open,
    Operator_Close,
};

// An input reference selects component (code - InputComponent0).
constexpr std::uint32_t InputComponent0 = 17;

struct Token
{
    TokenKind mKind = TokenKind_Boolean;
    std::uint32_t mCode = 0; // the operator, or the component of an input reference
    union {
        bool mBoolean;
        float mNumber;
        const InputInstanceBase* mInput;
    };

    Token() : mInput(nullptr) {}
    static Token boolean(bool value);
    static Token number(float value);
    static Token input(const InputInstanceBase* input, unsigned component);
    static Token op(Operator code);

    // A value's truth: a boolean as is, a number when not 0, anything else true.
    bool toBoolean() const;
    // A value as a number: a boolean 1 or 0, a number as is, anything else 1.
    float toNumber() const;
    // Whether an operand is expected after this token: an operator other than close.
    bool isOperatorExceptClose() const;
};

using Expression = vector<Token>; // postfix order

// Higher binds tighter: or 0, and 1, equality 2, comparison 3, add and subtract 4,
// multiply and divide 5, prefix operators 6, parentheses 7.
int precedence(Operator code);

} // namespace VisibleIf

// How an expression sees the inputs it names.
class VisibleIfFunctor
{
public:
    virtual ~VisibleIfFunctor() = default;
    virtual bool hasInput(const char* identifier) const = 0;
    // A token for the component of the input; sets error when there is no such
    // component.
    virtual VisibleIf::Token inputValue(const char* identifier, unsigned component, bool& error) const = 0;
};

namespace VisibleIf {

// Answers for the inputs of the graph instance that holds one input value, found by
// identifier through the graph description's table.
class DefaultFunctor : public VisibleIfFunctor
{
public:
    explicit DefaultFunctor(const InputInstanceBase& value) : mValue(value) {}

    bool hasInput(const char* identifier) const override;
    Token inputValue(const char* identifier, unsigned component, bool& error) const override;

private:
    const InputInstanceBase* find(const char* identifier) const;

    const InputInstanceBase& mValue;
};

// The expression in postfix order; empty when the text does not read. Input names
// the functor does not know read as true.
Expression parse(const char* text, const VisibleIfFunctor& functor);
// The truth of the expression for the current input values; true when it is empty or
// malformed.
bool evaluate(const Expression& expression);

} // namespace VisibleIf

namespace Details {
// An input value's visibility expression, parsed at its first isVisible and kept.
struct ParsedVisibility
{
    VisibleIf::Expression mExpression;
};
} // namespace Details
} // namespace Quendra
