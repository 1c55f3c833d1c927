/*
 * Evaluates an integer expression straight from the token list, without building a tree. Binary
 * works through the operator levels from loosest to tightest, Unary takes prefix operators, and
 * Primary reads the operands and goes back to Binary inside parentheses. All of them move the
 * caller's position, which ends on the first token outside the expression.
 */
#include "rc_expr.h"

namespace rc {

namespace {

// Binary operators by level, loosest first.
const std::vector<std::vector<std::string>> kLevels = {
    {"||"}, {"&&"}, {"|"}, {"^"}, {"&"}, {"==", "!="}, {"<", ">"}, {"<<", ">>"}, {"+", "-"}, {"*", "/", "%"},
};
// Index of the "|" row in kLevels; it must follow when a looser level is added or removed.
constexpr int OR_LEVEL = 2;

// Both operands are already computed, so || and && do not cut evaluation short: 0 && 1 / 0 still
// ends as a division by zero.
int64_t Apply(const std::string &op, int64_t a, int64_t b, bool &divideByZero)
{
    if (op == "||") return (a || b) ? 1 : 0;
    if (op == "&&") return (a && b) ? 1 : 0;
    if (op == "|") return a | b;
    if (op == "^") return a ^ b;
    if (op == "&") return a & b;
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    // The count is cut to 0..63, because wider shifts are undefined in C++.
    if (op == "<<") return static_cast<int64_t>(static_cast<uint64_t>(a) << (b & 63));
    if (op == ">>") return a >> (b & 63);
    if (op == "+") return a + b;
    if (op == "-") return a - b;
    if (op == "*") return a * b;
    if (b == 0) {
        divideByZero = true;
        return 0;
    }
    return op == "/" ? a / b : a % b;
}

} // namespace

ExprParser::ExprParser(const std::vector<Token> &tokens, size_t &position, Resolve resolve)
    : tokens(tokens), position(position), resolve(std::move(resolve))
{
}

int64_t ExprParser::Parse()
{
    return Binary(0);
}

// Starts one level tighter than '|', so for A | B it returns A and leaves position on '|'.
// Parentheses restart at level 0, so (A | B) is one term.
int64_t ExprParser::ParseWithoutOr()
{
    return Binary(OR_LEVEL + 1);
}

const Token &ExprParser::Peek() const
{
    static const Token end;
    return AtEnd() ? end : tokens[position];
}

const Token &ExprParser::Next()
{
    if (AtEnd())
        Fail("expression ends too early");
    return tokens[position++];
}

void ExprParser::Fail(const std::string &message) const
{
    const Token &at = AtEnd() ? (tokens.empty() ? Token() : tokens.back()) : tokens[position];
    throw CompileError(at.file, at.line, message);
}

int64_t ExprParser::Binary(int level)
{
    if (level >= static_cast<int>(kLevels.size()))
        return Unary();
    int64_t value = Binary(level + 1);
    // Folding in a loop groups to the left: 10 - 4 - 3 becomes 6, then 3. The right side is read
    // one level tighter, so 1 + 2 * 3 adds 6 to 1.
    while (!AtEnd() && Peek().kind == TokenKind::punct) {
        const auto &ops = kLevels[level];
        const std::string op = Peek().text;
        bool found = false;
        for (const auto &candidate : ops)
            found = found || candidate == op;
        if (!found)
            break;
        Next();
        bool divideByZero = false;
        value = Apply(op, value, Binary(level + 1), divideByZero);
        if (divideByZero)
            Fail("division by zero");
    }
    return value;
}

int64_t ExprParser::Unary()
{
    const Token &t = Peek();
    if (t.Is("-")) {
        Next();
        return -Unary();
    }
    if (t.Is("+")) {
        Next();
        return Unary();
    }
    if (t.Is("~")) {
        Next();
        return ~Unary();
    }
    if (t.Is("!")) {
        Next();
        return Unary() ? 0 : 1;
    }
    return Primary();
}

int64_t ExprParser::Primary()
{
    const Token &t = Next();
    if (t.kind == TokenKind::number)
        return t.value;
    if (t.Is("(")) {
        const int64_t value = Binary(0);
        if (!Next().Is(")"))
            Fail("')' expected");
        return value;
    }
    // The type name is skipped and the value is not narrowed to it.
    if (t.kind == TokenKind::identifier && t.text == "static_cast") {
        if (!Next().Is("<"))
            Fail("'<' expected");
        while (!AtEnd() && !Peek().Is(">"))
            Next();
        Next();
        if (!Peek().Is("("))
            Fail("'(' expected");
        return Primary();
    }
    if (t.kind == TokenKind::identifier) {
        int64_t value = 0;
        if (!resolve(t, value))
            throw CompileError(t.file, t.line, "undefined symbol '" + t.text + "'");
        return value;
    }
    throw CompileError(t.file, t.line, "unexpected '" + t.text + "' in an expression");
}

} // namespace rc
