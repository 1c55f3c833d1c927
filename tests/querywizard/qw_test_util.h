// Helpers of the query wizard tests.
#pragma once
#include "querywizard/message_box.h"
#include "querywizard/prompt_value.h"
#include <string>
#include <vector>

namespace qwtest {

// Collects the library's messages instead of showing them, while it lives.
class MessageRecorder {
public:
    MessageRecorder()
    {
        SetMessageHandler([this](std::string_view, std::string_view text, QwBoxIcon) { texts.emplace_back(text); });
    }
    ~MessageRecorder() { SetMessageHandler({}); }
    std::vector<std::string> texts;
};

// Answers prompts with the given values in order, then cancels; records
// what was asked.
class ScriptedAsker : public PromptAsker {
public:
    explicit ScriptedAsker(std::vector<std::string> answers) : answers(std::move(answers)) { SetPromptAsker(this); }
    ~ScriptedAsker() override { SetPromptAsker(nullptr); }
    bool Ask(const PromptRequest &request, std::string &value) override
    {
        asked.push_back(request);
        if (next >= answers.size())
            return false;
        value = answers[next++];
        return true;
    }
    std::vector<PromptRequest> asked;

private:
    std::vector<std::string> answers;
    size_t next = 0;
};

} // namespace qwtest
