/*
 * Splits one logical line into tokens for the preprocessor. Tokenize looks at the first character
 * of each token and passes strings, numbers and character literals to a reader, which fills in the
 * token and returns the index just after it. Character literals come out as numbers, so later
 * stages meet only four kinds of token. Malformed literals throw CompileError with the file and
 * line already stored in the token.
 */
#include "rc_token.h"
#include <cctype>
#include <cstdint>

namespace rc {

namespace {

// The cast matters because the cctype functions are undefined for negative values, which bytes
// above 127 have where char is signed.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Returns -1 for anything but a hexadecimal digit, so callers use it as the test as well as the
// conversion: 'B' gives 11, 'g' gives -1.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Reads a string literal starting at the opening quote; returns the index after it.
size_t ReadString(const std::string &line, size_t i, Token &token)
{
    ++i;
    std::string bytes;
    while (true) {
        if (i >= line.size())
            throw CompileError(token.file, token.line, "unterminated string");
        const char c = line[i];
        if (c == '"') {
            // Must be tested before the closing quote is accepted: "a""b" reads as a"b, while a
            // single quote ends the literal.
            if (i + 1 < line.size() && line[i + 1] == '"') {
                bytes += '"';
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        // A backslash at the very end of the line has nothing to escape and is kept; the next
        // round then reports the unterminated string.
        if (c != '\\' || i + 1 >= line.size()) {
            bytes += c;
            ++i;
            continue;
        }
        const char e = line[i + 1];
        i += 2;
        switch (e) {
        case 'n': bytes += '\n'; break;
        case 't': bytes += '\t'; break;
        case 'r': bytes += '\r'; break;
        case 'a': bytes += '\b'; break; // right-aligns menu text
        case 'b': bytes += '\b'; break;
        case '\\': bytes += '\\'; break;
        case '"': bytes += '"'; break;
        case 'x': {
            // At most two digits are read, so \x41B is the byte 65 followed by the letter B. With
            // no digit the result is a zero byte.
            int value = 0, digits = 0;
            while (i < line.size() && digits < 2 && HexValue(line[i]) >= 0) {
                value = value * 16 + HexValue(line[i++]);
                ++digits;
            }
            bytes += static_cast<char>(value);
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                // Up to three octal digits, counting the one already read: \101 is 1 * 64 + 0 * 8
                // + 1 = 65.
                int value = e - '0', digits = 1;
                while (i < line.size() && digits < 3 && line[i] >= '0' && line[i] <= '7') {
                    value = value * 8 + (line[i++] - '0');
                    ++digits;
                }
                bytes += static_cast<char>(value);
            } else {
                // An unknown escape keeps its backslash, so \d stays two characters.
                bytes += '\\';
                bytes += e;
            }
        }
    }
    token.kind = TokenKind::string;
    token.text = std::move(bytes);
    return i;
}

size_t ReadNumber(const std::string &line, size_t i, Token &token)
{
    const size_t start = i;
    int64_t value = 0;
    // Resource values are 32-bit: a longer number is refused before it
    // could overflow.
    const auto append = [&](int base, int digit) {
        // The value is at most 4294967295 before each step, so the multiplication cannot overflow
        // 64 bits. 4294967295 is accepted and 4294967296 refused.
        value = value * base + digit;
        if (value > int64_t{UINT32_MAX})
            throw CompileError(token.file, token.line, "number too large");
    };
    if (line[i] == '0' && i + 1 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
        i += 2;
        if (i >= line.size() || HexValue(line[i]) < 0)
            throw CompileError(token.file, token.line, "bad hexadecimal number");
        while (i < line.size() && HexValue(line[i]) >= 0)
            append(16, HexValue(line[i++]));
    } else {
        // A leading zero does not make a number octal: 010 reads as 10.
        while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])))
            append(10, line[i++] - '0');
    }
    // Suffixes such as UL are skipped without effect on the value, but they remain in the token's
    // text.
    while (i < line.size() && (line[i] == 'u' || line[i] == 'U' || line[i] == 'l' || line[i] == 'L'))
        ++i;
    // A letter or underscore stuck to the number is an error rather than a new token; for 12ab the
    // message quotes 12a.
    if (i < line.size() && IsIdentChar(line[i]))
        throw CompileError(token.file, token.line, "bad number '" + line.substr(start, i - start + 1) + "'");
    token.kind = TokenKind::number;
    token.value = value;
    token.text = line.substr(start, i - start);
    return i;
}

size_t ReadCharLiteral(const std::string &line, size_t i, Token &token)
{
    // 'c' or '\x' in headers: a number.
    size_t j = i + 1;
    int value = 0;
    if (j < line.size() && line[j] == '\\' && j + 1 < line.size()) {
        const char e = line[j + 1];
        // Besides n, t and 0, an escaped character stands for itself, which covers the backslash
        // and the apostrophe.
        value = e == 'n' ? '\n' : e == 't' ? '\t' : e == '0' ? 0 : e;
        j += 2;
    } else if (j < line.size()) {
        value = static_cast<unsigned char>(line[j]);
        ++j;
    }
    // Exactly one character or escape may stand between the quotes, so 'ab' is refused.
    if (j >= line.size() || line[j] != '\'')
        throw CompileError(token.file, token.line, "bad character literal");
    token.kind = TokenKind::number;
    token.value = value;
    token.text = line.substr(i, j + 1 - i);
    return j + 1;
}

} // namespace

std::vector<Token> Tokenize(const std::string &line, const std::string &file, int lineNumber)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        Token token;
        // Set before any reader runs, because the readers take the place of an error from the
        // token.
        token.file = file;
        token.line = lineNumber;
        if (c == '"') {
            i = ReadString(line, i, token);
        } else if ((c == 'L' || c == 'l') && i + 1 < line.size() && line[i + 1] == '"') {
            // Tested before identifiers, or the L would become a name of its own. The prefix is
            // dropped, so L"x" and "x" give the same token.
            i = ReadString(line, i + 1, token);
        } else if (IsIdentStart(c)) {
            const size_t start = i;
            while (i < line.size() && IsIdentChar(line[i]))
                ++i;
            token.kind = TokenKind::identifier;
            token.text = line.substr(start, i - start);
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            i = ReadNumber(line, i, token);
        } else if (c == '\'') {
            i = ReadCharLiteral(line, i, token);
        } else {
            token.kind = TokenKind::punct;
            const std::string two = line.substr(i, 2);
            // Pairs are tried first, so that << is not split into two tokens. Pairs not listed
            // here, such as <=, do come out as two.
            if (two == "<<" || two == ">>" || two == "::" || two == "==" || two == "!=" || two == "&&" ||
                two == "||") {
                token.text = two;
                i += 2;
            } else {
                token.text = std::string(1, c);
                ++i;
            }
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

} // namespace rc
