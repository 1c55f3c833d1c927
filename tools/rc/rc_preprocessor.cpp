/*
 * Turns a script and the headers it includes into one token list and a table of macros.
 * ProcessFile strips comments, joins continued lines and hands # lines to Directive, which calls
 * ProcessFile again for an include; nested files share the macros, the condition stack and the
 * include stack. Script tokens go to the shared list, while a header's tokens only feed
 * HeaderConstants at the header's end. Macros are stored unevaluated: EvaluateMacro and
 * EvaluateCondition compute numbers on demand, and names in the token list are not replaced.
 */
#include "rc_preprocessor.h"
#include "rc_expr.h"
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace rc {

namespace {

std::string ReadWholeFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string bytes = text.str();
    // A UTF-8 byte order mark would hide a # at the start of the first line from ProcessFile.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    return bytes;
}

// Replaces comments by blanks, keeping line breaks, strings and character literals.
std::string StripComments(const std::string &text)
{
    std::string out = text;
    enum { normal, inString, inChar, block, line } state = normal;
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (state) {
        case normal:
            // An apostrophe right after a letter or digit, as in 1'000, is taken as a digit
            // separator and opens no literal.
            if (c == '"')
                state = inString;
            else if (c == '\'' && i > 0 && !std::isalnum(static_cast<unsigned char>(out[i - 1])))
                state = inChar;
            else if (c == '/' && next == '*') {
                state = block;
                out[i] = out[i + 1] = ' ';
                ++i;
            } else if (c == '/' && next == '/') {
                state = line;
                out[i] = ' ';
            }
            break;
        case inString:
        case inChar:
            // An escaped character is stepped over, so the inner quote of "a\"b" does not end the
            // string. A doubled quote ends the string and reopens it at once, which comes to the
            // same. A line break ends an unclosed literal, so later lines are scanned normally.
            if (c == '\\' && next != '\n')
                ++i;
            else if (c == (state == inString ? '"' : '\'') || c == '\n')
                state = normal;
            break;
        case block:
            if (c == '*' && next == '/') {
                out[i] = out[i + 1] = ' ';
                ++i;
                state = normal;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        case line:
            if (c == '\n')
                state = normal;
            else
                out[i] = ' ';
            break;
        }
    }
    return out;
}

std::string Trim(const std::string &text)
{
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    return text.substr(b, e - b);
}

bool IsHeader(const std::string &path)
{
    std::string ext = fs::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".h" || ext == ".hpp";
}

// Gives a file one spelling however it was reached, because onceFiles, includeStack and
// dependencies compare paths as plain strings. If the path cannot be resolved, it is used as
// given.
std::string Canonical(const std::string &path)
{
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(path, ec);
    return ec ? path : canonical.string();
}

// Skips a constexpr function from its '(' to the end of its body; returns the index after it.
size_t SkipFunction(const std::vector<Token> &tokens, size_t i)
{
    // Semicolons inside the body have depth 1 or more and are passed over; at depth 0 one ends a
    // declaration without a body. If the tokens run out first, the result is tokens.size(), which
    // also ends the caller's loop.
    int depth = 0;
    for (; i < tokens.size(); ++i) {
        if (tokens[i].Is("{"))
            ++depth;
        else if (tokens[i].Is("}") && --depth == 0)
            return i + 1;
        else if (tokens[i].Is(";") && depth == 0)
            return i + 1;
    }
    return i;
}

} // namespace

// RC_INVOKED gets the value 1 rather than an empty body, so both #ifdef RC_INVOKED and #if
// RC_INVOKED hold.
Preprocessor::Preprocessor(std::vector<std::string> includeDirs) : includeDirs(std::move(includeDirs))
{
    Token one;
    one.kind = TokenKind::number;
    one.value = 1;
    one.text = "1";
    macros["RC_INVOKED"] = Macro{{one}, false};
}

// The first regular file wins: an absolute name itself, then, for quoted names, the folder of the
// including file, then the include folders in their given order. An empty result means not found,
// and the caller decides whether that is an error.
std::string Preprocessor::Locate(const std::string &name, const std::string &fromFile, bool quoted) const
{
    std::vector<fs::path> candidates;
    if (quoted && !fromFile.empty())
        candidates.push_back(fs::path(fromFile).parent_path() / name);
    for (const auto &dir : includeDirs)
        candidates.push_back(fs::path(dir) / name);
    if (fs::path(name).is_absolute())
        candidates.insert(candidates.begin(), fs::path(name));
    for (const auto &candidate : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec))
            return fs::absolute(candidate).lexically_normal().string();
    }
    return {};
}

std::string Preprocessor::FindFile(const std::string &name, const std::string &fromFile) const
{
    // Scripts may write paths with backslashes, which are not separators on every platform.
    std::string slashed = name;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    return Locate(slashed, fromFile, true);
}

void Preprocessor::ProcessHeader(const std::string &name)
{
    const std::string path = Locate(name, {}, false);
    if (path.empty())
        throw CompileError(name, 0, "header not found in the include folders");
    ProcessFile(path);
}

void Preprocessor::ProcessFile(const std::string &path)
{
    const std::string canonical = Canonical(path);
    if (onceFiles.count(canonical))
        return;
    if (std::count(includeStack.begin(), includeStack.end(), canonical))
        throw CompileError(path, 0, "file includes itself");
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        throw CompileError(path, 0, "cannot read the file");
    dependencies.insert(canonical);
    includeStack.push_back(canonical);
    const bool header = IsHeader(path);
    // The condition stack is shared with the including file, so it need not be empty here. A file
    // included inside two open #if groups starts at depth 2 and must end at depth 2.
    const size_t depthAtStart = conditions.size();

    // Comments go before the text is split, since a block comment may span lines; its line breaks
    // survive, so line numbers stay right.
    std::istringstream lines(StripComments(ReadWholeFile(path)));
    std::vector<Token> headerTokens;
    std::string raw;
    int lineNumber = 0;
    while (std::getline(lines, raw)) {
        ++lineNumber;
        const int firstLine = lineNumber;
        // With CRLF endings the first pass drops the carriage return and the next finds the
        // backslash behind it. The appended line is checked in turn, so joins can chain. Tokens of
        // a joined line carry the number of its first line.
        while (!raw.empty() && (raw.back() == '\\' || raw.back() == '\r')) {
            const bool join = raw.back() == '\\';
            raw.pop_back();
            std::string next;
            if (join && std::getline(lines, next)) {
                ++lineNumber;
                raw += " " + next;
            }
        }
        const std::string line = Trim(raw);
        // Directives are handled in skipped text too, because nested #if and #endif must still be
        // counted there.
        if (!line.empty() && line[0] == '#') {
            Directive(line.substr(1), path, firstLine);
            continue;
        }
        if (!Active() || line.empty())
            continue;
        std::vector<Token> lineTokens;
        try {
            lineTokens = Tokenize(line, path, firstLine);
        } catch (const CompileError &) {
            // Headers may hold C++ that Tokenize refuses, such as 1.5f, where 5f is a bad number.
            // In a script the same fault is reported.
            if (!header)
                throw;
            continue; // C++ that scripts do not need
        }
        auto &target = header ? headerTokens : tokens;
        target.insert(target.end(), lineTokens.begin(), lineTokens.end());
    }
    if (conditions.size() != depthAtStart)
        throw CompileError(path, lineNumber, "#if without #endif");
    // Runs after all the lines, so an #if in this header cannot see the header's own constexpr
    // constants, while files processed later can.
    if (header)
        HeaderConstants(headerTokens);
    includeStack.pop_back();
}

void Preprocessor::Directive(const std::string &text, const std::string &file, int lineNumber)
{
    size_t nameEnd = 0;
    while (nameEnd < text.size() && std::isspace(static_cast<unsigned char>(text[nameEnd])))
        ++nameEnd;
    while (nameEnd < text.size() && std::isalpha(static_cast<unsigned char>(text[nameEnd])))
        ++nameEnd;
    const std::string word = Trim(text.substr(0, nameEnd));
    if (word == "error" && Active())
        throw CompileError(file, lineNumber, "#error" + text.substr(nameEnd));
    // Handled before Tokenize because the rest may be free text: the apostrophe in "#error can't
    // build" would fail as a character literal, even in a skipped branch.
    if (word == "pragma" || word == "error" || word == "line" || word == "warning")
        return Pragma(text.substr(nameEnd), file);
    const std::vector<Token> line = Tokenize(text, file, lineNumber);
    if (line.empty() || line[0].kind != TokenKind::identifier)
        return;
    const std::string &name = line[0].text;
    const std::vector<Token> rest(line.begin() + 1, line.end());
    if (name == "ifdef" || name == "ifndef") {
        if (rest.empty() || rest[0].kind != TokenKind::identifier)
            throw CompileError(file, lineNumber, "#" + name + " needs a name");
        const bool defined = macros.count(rest[0].text) > 0;
        const bool take = Active() && (name == "ifdef" ? defined : !defined);
        // Active() is read before the push, so parentActive describes the enclosing group.
        conditions.push_back({take, take, Active()});
    } else if (name == "if") {
        // A condition inside skipped text is not evaluated, so its errors cannot stop the run.
        const bool take = Active() && EvaluateCondition(rest);
        conditions.push_back({take, take, Active()});
    } else if (name == "elif") {
        if (conditions.empty())
            throw CompileError(file, lineNumber, "#elif without #if");
        Condition &c = conditions.back();
        // Once a branch was taken, later conditions are not even evaluated. With #if 1, #elif 1,
        // #else only the first branch is active.
        c.active = c.parentActive && !c.taken && EvaluateCondition(rest);
        c.taken = c.taken || c.active;
    } else if (name == "else") {
        if (conditions.empty())
            throw CompileError(file, lineNumber, "#else without #if");
        Condition &c = conditions.back();
        c.active = c.parentActive && !c.taken;
        c.taken = true;
    } else if (name == "endif") {
        if (conditions.empty())
            throw CompileError(file, lineNumber, "#endif without #if");
        conditions.pop_back();
    } else if (!Active()) {
        // From here on directives have effects beyond the condition stack, so skipped text must
        // not reach them.
        return;
    } else if (name == "define") {
        Define(rest, text);
    } else if (name == "undef") {
        if (!rest.empty())
            macros.erase(rest[0].text);
    } else if (name == "include") {
        if (rest.empty())
            throw CompileError(file, lineNumber, "#include needs a file");
        const bool quoted = rest[0].kind == TokenKind::string;
        std::string target;
        if (quoted) {
            target = rest[0].text;
        } else {
            // An angle-bracket name arrives as separate tokens and is glued together again: sys,
            // /, a, ., h become sys/a.h.
            for (size_t i = 1; i < rest.size() && !rest[i].Is(">"); ++i)
                target += rest[i].text;
        }
        const std::string found = Locate(target, file, quoted);
        if (found.empty()) {
            if (quoted)
                throw CompileError(file, lineNumber, "cannot find \"" + target + "\"");
            return; // system headers of the C++ side
        }
        // The nested file is finished before the next line of this one, so its tokens and macros
        // fall into place at the point of the #include.
        ProcessFile(found);
    }
}

void Preprocessor::Pragma(const std::string &text, const std::string &file)
{
    if (Active() && Trim(text) == "once")
        onceFiles.insert(Canonical(file));
}

void Preprocessor::Define(const std::vector<Token> &line, const std::string &text)
{
    if (line.empty() || line[0].kind != TokenKind::identifier)
        return;
    // The original text is needed because tokens do not record spacing: F(x) is function-like,
    // while F (x) is a plain macro with the body (x). A function-like macro is kept without
    // tokens, so #ifdef still sees it and EvaluateMacro can report its use.
    Macro macro;
    // A '(' right after the name makes a function-like macro, which scripts cannot use.
    const size_t name = text.find(line[0].text, text.find("define") + 6);
    const size_t after = name + line[0].text.size();
    macro.functionLike = name != std::string::npos && after < text.size() && text[after] == '(';
    if (!macro.functionLike)
        macro.tokens.assign(line.begin() + 1, line.end());
    macros[line[0].text] = std::move(macro);
}

bool Preprocessor::EvaluateMacro(const Token &name, int64_t &value) const
{
    const auto found = macros.find(name.text);
    if (found == macros.end())
        return false;
    if (found->second.functionLike)
        throw CompileError(name.file, name.line, "macro '" + name.text + "' takes arguments");
    if (found->second.tokens.empty())
        throw CompileError(name.file, name.line, "macro '" + name.text + "' has no value");
    // Names being evaluated are kept in a set to stop endless recursion: with A defined as B and B
    // as A, evaluating A enters A, then B, then fails on A. Each level removes its name again,
    // also when an error passes through.
    if (!evaluating.insert(name.text).second)
        throw CompileError(name.file, name.line, "macro '" + name.text + "' refers to itself");
    size_t position = 0;
    // Names in the body are looked up now, not when the macro was defined, so a macro may use one
    // defined after it.
    const auto &body = found->second.tokens;
    try {
        ExprParser parser(body, position, [this](const Token &t, int64_t &v) { return EvaluateMacro(t, v); });
        value = parser.Parse();
    } catch (...) {
        evaluating.erase(name.text);
        throw;
    }
    evaluating.erase(name.text);
    // Tokens left over, as in a body of 1 2, mean that the body is not one single expression.
    if (position != body.size())
        throw CompileError(name.file, name.line, "macro '" + name.text + "' is not a number");
    return true;
}

bool Preprocessor::EvaluateCondition(std::vector<Token> line) const
{
    // Each defined X becomes 1 or 0 before parsing; otherwise X itself would be evaluated as a
    // macro.
    std::vector<Token> expanded;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i].kind == TokenKind::identifier && line[i].text == "defined") {
            size_t j = i + 1;
            const bool paren = j < line.size() && line[j].Is("(");
            if (paren)
                ++j;
            if (j >= line.size())
                throw CompileError(line[i].file, line[i].line, "defined needs a name");
            Token number = line[i];
            number.kind = TokenKind::number;
            number.value = macros.count(line[j].text) ? 1 : 0;
            expanded.push_back(number);
            // Stops on the last token used, as the loop adds one: for defined(X) at index 0 the
            // name is at 2, so i becomes 3, the closing parenthesis.
            i = paren ? j + 1 : j;
            continue;
        }
        expanded.push_back(line[i]);
    }
    size_t position = 0;
    ExprParser parser(expanded, position, [this](const Token &t, int64_t &v) {
        // Unknown names count as 0, as in C. So do macros without tokens, which includes
        // function-like ones; EvaluateMacro would throw for them.
        if (!macros.count(t.text) || macros.at(t.text).tokens.empty()) {
            v = 0;
            return true;
        }
        return EvaluateMacro(t, v);
    });
    return parser.Parse() != 0;
}

void Preprocessor::HeaderConstants(const std::vector<Token> &list)
{
    // Only constants at brace depth 0 are taken, so those inside a namespace, class or function
    // body do not become macros.
    int depth = 0;
    for (size_t i = 0; i < list.size();) {
        const Token &t = list[i];
        if (t.Is("{") || t.Is("}")) {
            depth += t.Is("{") ? 1 : -1;
            ++i;
            continue;
        }
        if (depth != 0 || t.kind != TokenKind::identifier || t.text != "constexpr") {
            ++i;
            continue;
        }
        // Find the first declarator: NAME '=' ..., or a function's '('.
        size_t j = i + 1;
        while (j < list.size() && !list[j].Is("=") && !list[j].Is("(") && !list[j].Is(";") && !list[j].Is("{"))
            ++j;
        // Without '=' there is no value to take: this is a function, a brace initializer or a bare
        // declaration.
        if (j >= list.size() || !list[j].Is("=")) {
            i = SkipFunction(list, j);
            continue;
        }
        // The name must stand right before '='. An array such as a[] = {1, 2} has ']' there, gets
        // no macro, and its braces are counted by the outer loop.
        while (j < list.size() && list[j].Is("=") && list[j - 1].kind == TokenKind::identifier) {
            const std::string name = list[j - 1].text;
            Macro macro;
            int parens = 0;
            for (++j; j < list.size(); ++j) {
                // Commas inside parentheses belong to the value: in A = (1, 2), B = 3 only the
                // second comma separates declarators.
                if (list[j].Is("(")) ++parens;
                if (list[j].Is(")")) --parens;
                if (parens == 0 && (list[j].Is(",") || list[j].Is(";")))
                    break;
                macro.tokens.push_back(list[j]);
            }
            // The initializer is stored unevaluated, so one that is not a number does no harm
            // until a script or condition uses the name.
            macros[name] = std::move(macro);
            if (j < list.size() && list[j].Is(","))
                j += 2; // past ',' and the next name, to its '='
            else
                break;
        }
        i = j + 1;
    }
}

} // namespace rc
