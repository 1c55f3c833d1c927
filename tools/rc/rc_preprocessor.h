// The preprocessor of resource scripts: comments, line joins, #include,
// #define/#undef (object-like macros), #if/#ifdef/#ifndef/#elif/#else/#endif
// and #pragma once. Headers (.h, .hpp) contribute only their directives and
// their top-level constexpr constants, which become macros, so that the
// same header serves the program's C++ code and its resource script.
#pragma once
#include "rc_token.h"
#include <map>
#include <set>

namespace rc {

struct Macro {
    std::vector<Token> tokens;
    bool functionLike = false;
};

class Preprocessor {
public:
    explicit Preprocessor(std::vector<std::string> includeDirs);

    // Processes a file; its script tokens are appended to Tokens().
    void ProcessFile(const std::string &path);
    // Processes a header found through the include folders.
    void ProcessHeader(const std::string &name);

    const std::vector<Token> &Tokens() const { return tokens; }
    const std::map<std::string, Macro> &Macros() const { return macros; }
    // Every file read, for the build's dependency list.
    const std::set<std::string> &Dependencies() const { return dependencies; }
    // A file named by a script (an image), found next to the script or in the include folders.
    std::string FindFile(const std::string &name, const std::string &fromFile) const;
    // Evaluates a macro's tokens; false when the name is no macro.
    bool EvaluateMacro(const Token &name, int64_t &value) const;

private:
    struct Condition {
        bool active; // this branch is taken
        bool taken; // some branch of the group was taken
        bool parentActive;
    };

    void Directive(const std::string &text, const std::string &file, int lineNumber);
    void Define(const std::vector<Token> &line, const std::string &text);
    void Pragma(const std::string &text, const std::string &file);
    bool EvaluateCondition(std::vector<Token> line) const;
    void HeaderConstants(const std::vector<Token> &tokens);
    bool Active() const { return conditions.empty() || conditions.back().active; }
    std::string Locate(const std::string &name, const std::string &fromFile, bool quoted) const;

    std::vector<std::string> includeDirs;
    std::vector<Token> tokens;
    std::map<std::string, Macro> macros;
    std::set<std::string> dependencies;
    std::set<std::string> onceFiles;
    std::vector<Condition> conditions;
    std::vector<std::string> includeStack;
    mutable std::set<std::string> evaluating;
};

} // namespace rc
