// Tokens of resource scripts and of the headers they include, and the
// error every stage of the compiler reports with a file and line.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

enum class TokenKind { identifier, number, string, punct };

struct Token {
    TokenKind kind = TokenKind::punct;
    std::string text; // identifier or punctuation as written; a string's bytes after escapes
    int64_t value = 0; // numbers
    std::string file;
    int line = 0;

    bool Is(const char *punct) const { return kind == TokenKind::punct && text == punct; }
};

class CompileError : public std::runtime_error {
public:
    CompileError(const std::string &file, int line, const std::string &message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + message)
    {
    }
};

// Splits one logical line (comments already removed) into tokens. String
// literals keep their escapes resolved; "" inside a string is one quote.
std::vector<Token> Tokenize(const std::string &line, const std::string &file, int lineNumber);

} // namespace rc
