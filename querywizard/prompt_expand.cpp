#include "prompt_expand.h"
#include "message_box.h"
#include "prompt_parser.h"
#include "string_table.h"

int ExpandPrompts(std::string_view text, int mode, std::string &out)
{
    std::string copy(text);
    int result = EXPAND_NO_PROMPT;
    std::string call;
    size_t from = 0;
    for (int start = FindPromptCall(copy, call, from); start >= 0; start = FindPromptCall(copy, call, from)) {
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
        copy = copy.substr(0, at) + value->text + copy.substr(at + call.size());
        from = at + value->text.size();
    }
    out = std::move(copy);
    return result;
}
