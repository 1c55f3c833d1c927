// Starting and ending a program's application object inside a test program:
// the start as the program's own, the end closing the frame as the program's
// end does, without the quit a real end posts (the test program goes on).
#pragma once
#include "platform/registry.h"
#include "platform/ui/app.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"
#include <gtest/gtest.h>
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

// The program's exit status and what it said on standard error when run as
// the program named path with the arguments; its registry is forgotten
// afterwards.
template <class APP> int RunProgram(const std::string &path, std::vector<std::string> words, std::string &said)
{
    words.insert(words.begin(), path);
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    auto app = std::make_unique<APP>();
    testing::internal::CaptureStderr();
    const int status = app->Main(int(argv.size()), argv.data());
    said = testing::internal::GetCapturedStderr();
    app.reset();
    PumpWaitingMessages();
    ResetRegistryState();
    return status;
}

} // namespace kvtest
