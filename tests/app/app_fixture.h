// Starting and ending Dorvin's application object in a test: each test has
// its own settings folder and a registry loaded afresh from it, and records
// the message boxes instead of showing them.
#pragma once
#include "app/diagram_app.h"
#include "common/test_util.h"
#include "platform/registry.h"
#include "platform/ui/message_box.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class WELCOME_DLG;

class AppTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new application object started with the arguments; started receives
    // what InitInstance answered.
    std::unique_ptr<DIAGRAM_APP> Start(const std::vector<std::string> &arguments, BOOL &started);
    std::unique_ptr<DIAGRAM_APP> Start(const std::vector<std::string> &arguments = {});
    // Closes the main frame, runs ExitInstance and destroys the application,
    // as the end of the program does; then forgets the loaded registry so
    // that the next start reads the files.
    void Exit(std::unique_ptr<DIAGRAM_APP> &app);
    std::string ConfigFile(const std::string &name) const { return config.File(name); }

    kvtest::TempFolder config;
    std::vector<MessageBoxRequest> boxes;
    // The answer the next message boxes give (0: their default button).
    int answer = 0;
    // What a test does with the Welcome screen; other modal dialogs are cancelled.
    std::function<void(WELCOME_DLG &)> welcome;

private:
    std::string savedConfig;
};
