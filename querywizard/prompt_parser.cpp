#include "prompt_parser.h"
#include "kelm_text.h"
#include "prompt_value.h"
#include "string_table.h"

namespace {

enum TokenClass { TOKEN_WORD, TOKEN_OPEN, TOKEN_CLOSE, TOKEN_END };

// Calls nested deeper than this are refused: PROMPT with its LIST needs two.
constexpr size_t MAX_CALL_DEPTH = 8;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads the next token of the text from at on: a word (letters, digits, any
// other character but quotes, parentheses and commas; quoted parts with
// their quote written twice for one), an opening or closing parenthesis, or
// the end. Blanks outside quotes are skipped and commas passed over. at is
// left after what was read.
TokenClass NextToken(std::string_view text, size_t &at, std::string &token)
{
    token.clear();
    char quote = 0;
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
                return TOKEN_WORD;
            }
        } else if (IsBlank(c)) {
            ++at;
        } else if (c == '"' || c == '\'') {
            quote = c;
            ++at;
        } else if (c == '(' || c == ')' || c == ',') {
            if (!token.empty())
                return TOKEN_WORD;
            ++at;
            if (c != ',')
                return c == '(' ? TOKEN_OPEN : TOKEN_CLOSE;
        } else {
            token += c;
            ++at;
        }
    }
    return TOKEN_END;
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

// Reads the tokens once, front to back. Each open call is a frame of a
// stack, so that neither arguments nor nesting cost more than their text.
std::unique_ptr<CParsedFunction> CPromptParser::Parse()
{
    struct Frame {
        std::unique_ptr<CParsedFunction> function;
        std::string previous; // the last word read in this call
    };
    std::vector<Frame> open(1);
    std::string token;
    std::string peek;
    for (size_t at = 0;;) {
        const TokenClass found = NextToken(text, at, token);
        Frame &frame = open.back();
        if (found == TOKEN_END)
            throw CPromptParserException(IDS_PARSE_PREMATURE_END);
        if (found == TOKEN_CLOSE) {
            if (open.size() == 1)
                return std::move(frame.function);
            std::unique_ptr<CParsedFunction> nested = std::move(frame.function);
            open.pop_back();
            open.back().function->AddFunctionParam(std::move(nested));
        } else if (found == TOKEN_WORD) {
            size_t ahead = at;
            if (frame.function && NextToken(text, ahead, peek) != TOKEN_OPEN) {
                if (token.empty())
                    throw CPromptParserException(IDS_PARSE_FUNCTION, frame.function->GetName());
                frame.function->AddStringParam(token);
            }
            frame.previous = std::move(token);
        } else if (!frame.function) {
            frame.function = std::make_unique<CParsedFunction>(frame.previous, mode);
        } else {
            // A nested call, named by the word before its parenthesis.
            if (open.size() >= MAX_CALL_DEPTH)
                throw CPromptParserException(IDS_PARSE_FUNCTION, frame.previous);
            Frame nested {std::make_unique<CParsedFunction>(frame.previous, mode), frame.previous};
            open.push_back(std::move(nested));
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
    for (size_t at = from; at + keyword.size() <= text.size(); ++at) {
        if (!IsCallBoundary(text, at) || !EqualsNoCase(text.substr(at, keyword.size()), keyword))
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
