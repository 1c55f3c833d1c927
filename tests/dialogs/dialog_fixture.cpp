/*
 * Sets up a popup frame as the main window and answers every message box with OK, so dialogs run
 * without a user. Teardown closes the tool windows first, while frame and script still exist.
 */
#include "dialog_fixture.h"
#include "document/wmu_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"

KV_BEGIN_MESSAGE_MAP(TestFrame, Window)
    MapMessage(WMU_GET_ACTIVE_DOCUMENT, &TestFrame::OnGetActiveDocument),
    MapMessage(WMU_SELECTION_CHANGED, &TestFrame::OnSelectionChanged),
KV_END_MESSAGE_MAP()

LRESULT TestFrame::OnGetActiveDocument(WPARAM, LPARAM lParam)
{
    // A null lParam skips the write, but a null document is still written; the result is 1 either
    // way.
    if (lParam)
        *reinterpret_cast<VANTO_DOC **>(lParam) = document;
    return 1;
}

LRESULT TestFrame::OnSelectionChanged(WPARAM, LPARAM)
{
    ++notices;
    return 1;
}

void DialogTest::SetUp()
{
    ASSERT_TRUE(frame.Create(nullptr, "Frame", WS_POPUP, RECT{0, 0, 400, 300}, nullptr, 0));
    app.mainWindow = &frame;
    positions.MakeCurrent();
    toolWindows.MakeCurrent();
    settings.MakeCurrent();
    SetMessageBoxScript([this](const MessageBoxRequest &request) {
        boxes.push_back(request.text);
        // Pushed together with the text, so icons[i] belongs to boxes[i].
        icons.push_back(request.type & MB_ICONMASK);
        return IDOK;
    });
}

// Tool windows still open close as the program's do when it ends.
void DialogTest::TearDown()
{
    toolWindows.Broadcast(WM_CLOSE);
    Pump();
    // The script captures this, so it must not outlive the fixture.
    SetMessageBoxScript({});
    app.mainWindow = nullptr;
    frame.DestroyWindow();
}

// A message handled may post the next: a few rounds handle such chains.
void DialogTest::Pump()
{
    for (int round = 0; round < 4; ++round)
        PumpWaitingMessages();
}

std::string DialogTest::TextOf(Window *window)
{
    std::string text;
    // A null window gives an empty text.
    if (window)
        window->GetWindowText(text);
    return text;
}
