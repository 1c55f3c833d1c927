// Starting and ending a program's application object inside a test program:
// the start as the program's own, the end closing the frame as the program's
// end does, without the quit a real end posts (the test program goes on).
#pragma once
#include "platform/registry.h"
#include "platform/ui/app.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"
#include <memory>
#include <string>
#include <vector>

namespace kvtest {

template <class APP>
std::unique_ptr<APP> StartApplication(const std::vector<std::string> &arguments, BOOL &started)
{
    auto app = std::make_unique<APP>();
    app->arguments = arguments;
    started = app->InitInstance();
    return app;
}

template <class APP> void EndApplication(std::unique_ptr<APP> &app)
{
    if (Window *frame = app->mainWindow) {
        app->mainWindow = nullptr;
        // The handle is taken first: closing may delete the frame.
        const HWND handle = frame->GetSafeHwnd();
        frame->SendMessage(WM_CLOSE);
        if (IsWindow(handle))
            Window::FromHandle(handle)->DestroyWindow();
    }
    app->ExitInstance();
    app.reset();
    PumpWaitingMessages();
    ResetRegistryState();
}

} // namespace kvtest
