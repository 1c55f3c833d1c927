// Integer expressions of resource scripts and headers: numbers, names,
// unary - ~ !, * / %, + -, << >>, comparisons, & ^ | && ||, parentheses and
// static_cast<T>(...). Names are resolved by the caller.
#pragma once
#include "rc_token.h"
#include <functional>

namespace rc {

class ExprParser {
public:
    // Returns false when the name is unknown.
    using Resolve = std::function<bool(const Token &name, int64_t &value)>;

    ExprParser(const std::vector<Token> &tokens, size_t &position, Resolve resolve);

    int64_t Parse(); // a whole expression
    int64_t ParseWithoutOr(); // stops before a top-level '|' (a term of a style)

private:
    int64_t Binary(int level);
    int64_t Unary();
    int64_t Primary();
    const Token &Peek() const;
    const Token &Next();
    bool AtEnd() const { return position >= tokens.size(); }
    [[noreturn]] void Fail(const std::string &message) const;

    const std::vector<Token> &tokens;
    size_t &position;
    Resolve resolve;
};

} // namespace rc
