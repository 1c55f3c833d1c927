// Helpers of the query wizard tests.
#pragma once
#include "querywizard/message_box.h"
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

} // namespace qwtest
