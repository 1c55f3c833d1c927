/*
 * Points the settings variable at a per-test folder and scripts the answers to dialogs and message
 * boxes, so the application runs unattended. The scripts read the fixture's members when called,
 * so a test can change welcome or answer after SetUp.
 */
#include "app_fixture.h"
#include "common/app_run.h"
#include "dialogs/welcome_dlg.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_loop.h"
#include <cstdlib>

void AppTest::SetUp()
{
    // Copied at once, because the setenv below may invalidate the pointer getenv returned.
    if (const char *old = std::getenv("KV_CONFIG_DIR"))
        savedConfig = old;
    setenv("KV_CONFIG_DIR", config.Path().c_str(), 1);
    ResetRegistryState();
    // The Welcome screen at the first New is closed, as most users do.
    SetModalDialogScript([this](Dialog &dialog) {
        if (welcome && dynamic_cast<WELCOME_DLG *>(&dialog))
            welcome(static_cast<WELCOME_DLG &>(dialog));
        else
            dialog.SendMessage(WM_COMMAND, IDCANCEL);
    });
    SetMessageBoxScript([this](const MessageBoxRequest &request) {
        boxes.push_back(request);
        return answer ? answer : DefaultMessageBoxAnswer(request.type);
    });
}

void AppTest::TearDown()
{
    // Both scripts capture this, so they are cleared before the fixture is destroyed.
    SetModalDialogScript({});
    SetMessageBoxScript({});
    ResetRegistryState();
    setenv("KV_CONFIG_DIR", savedConfig.c_str(), 1);
}

std::unique_ptr<DIAGRAM_APP> AppTest::Start(const std::vector<std::string> &arguments, BOOL &started)
{
    return kvtest::StartApplication<DIAGRAM_APP>(arguments, started);
}

std::unique_ptr<DIAGRAM_APP> AppTest::Start(const std::vector<std::string> &arguments)
{
    BOOL started = FALSE;
    auto app = Start(arguments, started);
    // Unlike ASSERT_TRUE, this works in a function returning a value, and app is returned even
    // after a failed start.
    EXPECT_TRUE(started);
    return app;
}

void AppTest::Exit(std::unique_ptr<DIAGRAM_APP> &app)
{
    kvtest::EndApplication(app);
}
