// Run-time prompt calls inside a query's criteria:
//   PROMPT(prompt text, default value, data type)
//   PROMPT(prompt text, default value, LIST(choice, choice, ...), data type)
// found in a text, parsed into a function object, and evaluated to a value
// formatted for SQL (prompt_value.h).
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class CParsedFunction;

// One argument of a parsed call: a text, or a nested call.
struct FunctionParam {
    enum Kind { PROMPT_PARAM_TEXT = 1, PROMPT_PARAM_CALL = 5 };
    Kind kind = PROMPT_PARAM_TEXT;
    std::string text;
    std::unique_ptr<CParsedFunction> call;
};

// A parse error; the message is the library's text of its number.
class CPromptParserException : public std::runtime_error {
public:
    explicit CPromptParserException(unsigned messageId, std::string_view argument = {});
    unsigned GetMessageId() const { return messageId; }
    std::string GetErrorMessage() const { return what(); }

private:
    unsigned messageId;
};

class CParsedFunction {
public:
    CParsedFunction(std::string name, int mode) : name(std::move(name)), mode(mode) {}

    void AddStringParam(std::string text);
    void AddFunctionParam(std::unique_ptr<CParsedFunction> call);
    // The value of a PROMPT call: asks the user in the asking mode, takes the
    // default in the quiet mode, and formats the value by the data type. Null
    // when the user cancelled, the name is not PROMPT, or the formatted value
    // is empty. Wrong arguments throw CPromptParserException.
    virtual std::unique_ptr<FunctionParam> Evaluate() const;
    virtual ~CParsedFunction() = default;

    const std::string &GetName() const { return name; }
    const std::vector<FunctionParam> &GetParams() const { return params; }

private:
    const std::string &TextParam(size_t index) const;

    std::vector<FunctionParam> params;
    std::string name;
    int mode = 1;
};

class CPromptParser {
public:
    // mode: nonzero asks the user, 0 takes the defaults.
    CPromptParser(std::string text, int mode = 1) : text(std::move(text)), mode(mode) {}
    // The call the text begins with, or null when the text names none;
    // throws CPromptParserException on a malformed call.
    std::unique_ptr<CParsedFunction> Parse();

private:
    std::string text;
    int mode;
};

// Where the next prompt call begins at or after from, or -1; the call's text
// (keyword to closing parenthesis, as written) comes back in call, which is
// empty when the call has no closing parenthesis. The keyword matches in any
// letter case at the start of the text or after a blank, tab or line feed,
// and only where an opening parenthesis follows it (blanks between).
int FindPromptCall(std::string_view text, std::string &call, size_t from = 0);
// The position of the parenthesis that closes the one at open, counting
// nested pairs and skipping quoted parts; npos when there is none.
size_t FindClosingParen(std::string_view text, size_t open);
