#include "prompt_parser.h"
#include "kelm_text.h"
#include "prompt_value.h"
#include "string_table.h"
#include <cctype>

namespace {

enum TokenClass { TOKEN_WORD, TOKEN_OPEN, TOKEN_CLOSE, TOKEN_END };

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads the next token from the front of the text: a word (letters, digits,
// any other character but quotes, parentheses and commas; quoted parts with
// their quote written twice for one), an opening or closing parenthesis, or
// the end. Blanks outside quotes are skipped; a comma is passed over. When
// consuming, what was read is removed from the text.
TokenClass NextToken(std::string &text, std::string &token, bool consume)
{
    token.clear();
    size_t at = 0;
    char quote = 0;
    TokenClass found = TOKEN_END;
    while (at < text.size()) {
        const char c = text[at];
        if (quote) {
            ++at;
            if (c != quote) {
                token += c;
            } else if (at < text.size() && text[at] == quote) {
                token += c;
                ++at;
            } else {
                found = TOKEN_WORD;
                break;
            }
        } else if (IsBlank(c)) {
            ++at;
        } else if (c == '"' || c == '\'') {
            quote = c;
            ++at;
        } else if (c == '(' || c == ')' || c == ',') {
            if (!token.empty()) {
                found = TOKEN_WORD;
                break;
            }
            ++at;
            if (c == ',') {
                std::string rest = text.substr(at);
                const TokenClass next = NextToken(rest, token, consume);
                if (consume)
                    text = std::move(rest);
                return next;
            }
            found = c == '(' ? TOKEN_OPEN : TOKEN_CLOSE;
            break;
        } else {
            token += c;
            ++at;
        }
    }
    if (consume)
        text.erase(0, at);
    return found;
}

bool IsCallBoundary(std::string_view text, size_t at)
{
    return at == 0 || text[at - 1] == ' ' || text[at - 1] == '\t' || text[at - 1] == '\n';
}

} // namespace

CPromptParserException::CPromptParserException(unsigned messageId, std::string_view argument)
    : std::runtime_error(FormatString1(QwLoadString(messageId), argument)), messageId(messageId)
{
}

void CParsedFunction::AddStringParam(std::string text)
{
    FunctionParam param;
    param.text = std::move(text);
    params.push_back(std::move(param));
}

void CParsedFunction::AddFunctionParam(std::unique_ptr<CParsedFunction> call)
{
    FunctionParam param;
    param.kind = FunctionParam::PROMPT_PARAM_CALL;
    param.call = std::move(call);
    params.push_back(std::move(param));
}

const std::string &CParsedFunction::TextParam(size_t index) const
{
    if (params[index].kind != FunctionParam::PROMPT_PARAM_TEXT)
        throw CPromptParserException(IDS_PARSE_FUNCTION, name);
    return params[index].text;
}

std::unique_ptr<FunctionParam> CParsedFunction::Evaluate() const
{
    if (!EqualsNoCase(name, QwLoadString(IDS_PROMPT_KEYWORD)))
        return nullptr;
    PromptRequest request;
    if (params.size() == 3) {
        request.dataType = TextParam(2);
    } else if (params.size() == 4) {
        if (params[2].kind != FunctionParam::PROMPT_PARAM_CALL)
            throw CPromptParserException(IDS_PARSE_FUNCTION, name);
        for (const FunctionParam &choice : params[2].call->GetParams())
            if (choice.kind == FunctionParam::PROMPT_PARAM_TEXT)
                request.choices.push_back(choice.text);
        request.hasList = true;
        request.dataType = TextParam(3);
    } else {
        throw CPromptParserException(IDS_PARSE_ARGUMENT_COUNT, name);
    }
    request.promptText = TextParam(0);
    request.defaultValue = TextParam(1);

    std::string value = request.defaultValue;
    if (mode && !AskPromptValue(request, value))
        return nullptr;
    std::string formatted = FormatPromptValue(request.dataType, value);
    if (formatted.empty())
        return nullptr;
    auto result = std::make_unique<FunctionParam>();
    result->text = std::move(formatted);
    return result;
}

std::unique_ptr<CParsedFunction> CPromptParser::Parse()
{
    std::string rest = text;
    return ParseFunction(rest);
}

std::unique_ptr<CParsedFunction> CPromptParser::ParseFunction(std::string &rest) const
{
    std::unique_ptr<CParsedFunction> function;
    std::string previous;
    std::string token;
    for (;;) {
        const TokenClass found = NextToken(rest, token, true);
        if (found == TOKEN_CLOSE)
            return function;
        if (found == TOKEN_END)
            throw CPromptParserException(IDS_PARSE_PREMATURE_END);
        if (found == TOKEN_WORD) {
            std::string peek;
            std::string ahead = rest;
            if (NextToken(ahead, peek, false) != TOKEN_OPEN && function) {
                if (token.empty())
                    throw CPromptParserException(IDS_PARSE_FUNCTION, function->GetName());
                function->AddStringParam(token);
            }
            previous = token;
        } else if (!function) {
            function = std::make_unique<CParsedFunction>(previous, mode);
        } else {
            // A nested call: parse it from its name on.
            rest = previous + "(" + rest;
            function->AddFunctionParam(ParseFunction(rest));
        }
    }
}

size_t FindClosingParen(std::string_view text, size_t open)
{
    int depth = 0;
    char quote = 0;
    for (size_t at = open; at < text.size(); ++at) {
        const char c = text[at];
        if (quote) {
            if (c == quote)
                quote = 0; // a doubled quote closes and opens again
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return at;
        }
    }
    return std::string_view::npos;
}

int FindPromptCall(std::string_view text, std::string &call, size_t from)
{
    call.clear();
    const std::string keyword = QwLoadString(IDS_PROMPT_KEYWORD);
    if (text.empty() || keyword.empty())
        return -1;
    std::string upper(text);
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (size_t at = upper.find(keyword, from); at != std::string::npos; at = upper.find(keyword, at + 1)) {
        if (!IsCallBoundary(upper, at))
            continue;
        size_t open = at + keyword.size();
        while (open < text.size() && IsBlank(text[open]))
            ++open;
        if (open >= text.size() || text[open] != '(')
            continue; // a longer word, or the keyword alone
        const size_t close = FindClosingParen(text, open);
        if (close != std::string_view::npos)
            call = text.substr(at, close - at + 1);
        return static_cast<int>(at);
    }
    return -1;
}
