// The run-time prompt parser: the input is a criteria text that may hold
// PROMPT(...) calls. The calls are found, parsed and evaluated, and the
// text expanded, both quietly (defaults) and with an asker that answers
// each prompt with its default; the value formatters read the text too.
#include "fuzz_support.h"
#include "querywizard/message_box.h"
#include "querywizard/prompt_expand.h"
#include "querywizard/prompt_parser.h"
#include "querywizard/prompt_value.h"
#include <string>

namespace {

class DefaultAnswers : public PromptAsker {
public:
    bool Ask(const PromptRequest &, std::string &) override { return true; }
};

void ParseEveryCall(std::string_view text)
{
    std::string call;
    for (int at = FindPromptCall(text, call); at >= 0 && size_t(at) < text.size();
         at = FindPromptCall(text, call, size_t(at) + 1)) {
        try {
            std::unique_ptr<CParsedFunction> parsed = CPromptParser(call, 0).Parse();
            if (parsed)
                parsed->Evaluate();
        } catch (const CPromptParserException &) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SetMessageHandler([](std::string_view, std::string_view, QwBoxIcon) {});
    const std::string text(reinterpret_cast<const char *>(data), size);
    ParseEveryCall(text);
    try {
        std::unique_ptr<CParsedFunction> parsed = CPromptParser(text, 0).Parse();
        if (parsed)
            parsed->Evaluate();
    } catch (const CPromptParserException &) {
    }
    std::string out;
    ExpandPrompts(text, 0, out);
    DefaultAnswers asker;
    SetPromptAsker(&asker);
    ExpandPrompts(text, 1, out);
    SetPromptAsker(nullptr);
    for (const char *type : {"String", "Date", "Number"})
        FormatPromptValue(type, text);
    int year = 0, month = 0, day = 0;
    ParseDateValue(text, year, month, day);
    IsNumberValue(text);
    SetMessageHandler({});
    return 0;
}
