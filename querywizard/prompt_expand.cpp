#include "prompt_expand.h"
#include "message_box.h"
#include "prompt_parser.h"
#include "string_table.h"

// The output is built front to back from the text between the calls and
// their values; the search goes on in the text after each call.
int ExpandPrompts(std::string_view text, int mode, std::string &out)
{
    std::string expanded;
    int result = EXPAND_NO_PROMPT;
    std::string call;
    size_t done = 0; // the text before this is in expanded
    for (int start = FindPromptCall(text, call, done); start >= 0; start = FindPromptCall(text, call, done)) {
        result = EXPAND_DONE;
        std::unique_ptr<FunctionParam> value;
        try {
            if (call.empty())
                throw CPromptParserException(IDS_PARSE_PREMATURE_END);
            std::unique_ptr<CParsedFunction> function = CPromptParser(call, mode).Parse();
            if (function)
                value = function->Evaluate();
        } catch (const CPromptParserException &error) {
            QwMessageBox(error.GetErrorMessage(), QwBoxIcon::exclamation);
            return EXPAND_FAILED;
        }
        if (!value)
            return EXPAND_CANCELLED;
        const size_t at = static_cast<size_t>(start);
        expanded.append(text.substr(done, at - done)).append(value->text);
        done = at + call.size();
    }
    expanded.append(text.substr(done));
    out = std::move(expanded);
    return result;
}
