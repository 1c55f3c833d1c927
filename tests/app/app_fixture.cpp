#include "app_fixture.h"
#include "settings/registry_key.h"
#include "platform/ui/message_loop.h"
#include <cstdlib>

void AppTest::SetShowWelcome(bool show)
{
    REGISTRY_KEY key;
    if (key.CreateUserKey("Software\\HALVERN\\KESTROVA\\Kestrova 5.1\\Preferences\\General"))
        key.WriteDword("ShowStartupDialog", show ? 1 : 0);
}

void AppTest::SetUp()
{
    if (const char *old = std::getenv("KV_CONFIG_DIR"))
        savedConfig = old;
    setenv("KV_CONFIG_DIR", config.Path().c_str(), 1);
    ResetRegistryState();
    SetShowWelcome(false);
    SetMessageBoxScript([this](const MessageBoxRequest &request) {
        boxes.push_back(request);
        return answer ? answer : DefaultMessageBoxAnswer(request.type);
    });
}

void AppTest::TearDown()
{
    SetMessageBoxScript({});
    ResetRegistryState();
    setenv("KV_CONFIG_DIR", savedConfig.c_str(), 1);
}

std::unique_ptr<DIAGRAM_APP> AppTest::Start(const std::vector<std::string> &arguments, BOOL &started)
{
    auto app = std::make_unique<DIAGRAM_APP>();
    app->arguments = arguments;
    started = app->InitInstance();
    return app;
}

std::unique_ptr<DIAGRAM_APP> AppTest::Start(const std::vector<std::string> &arguments)
{
    BOOL started = FALSE;
    auto app = Start(arguments, started);
    EXPECT_TRUE(started);
    return app;
}

void AppTest::Exit(std::unique_ptr<DIAGRAM_APP> &app)
{
    // The frame closes as the program's end does, but the test program goes
    // on, so its end posts no quit.
    if (Window *frame = app->mainWindow) {
        app->mainWindow = nullptr;
        frame->SendMessage(WM_CLOSE);
        if (IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
    }
    app->ExitInstance();
    app.reset();
    PumpWaitingMessages();
    ResetRegistryState();
}
