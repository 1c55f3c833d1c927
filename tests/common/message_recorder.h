// A test whose message boxes are recorded instead of shown, each answered
// with OK, so that a test can check what the user would have been told.
#pragma once
#include "platform/ui/message_box.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kvtest {

class MessageRecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageBoxScript([this](const MessageBoxRequest &request) {
            messages.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override { SetMessageBoxScript({}); }

    std::vector<std::string> messages;
};

} // namespace kvtest
