// The program's message loop: posted messages in order, idle processing,
// the pump a long operation calls so that the program stays responsive, and
// nested (modal) loops.
#pragma once
#include "ui_types.h"
#include <functional>

// Posts WM_QUIT: the main loop ends with the exit code, and so does every
// nested loop that is running.
void PostQuitMessage(int exitCode);

// Processes every pending message and input event. FALSE once the program
// is quitting. Long operations call it between steps.
BOOL PumpWaitingMessages();

// Processes pending messages itself and reports only WM_QUIT (TRUE with
// msg->message == WM_QUIT); FALSE when nothing is left for the caller.
BOOL PeekMessage(MSG *msg, HWND window, UINT filterFirst, UINT filterLast, UINT remove);
BOOL TranslateMessage(const MSG *msg);
LRESULT DispatchMessage(const MSG *msg);

// Runs the main loop until WM_QUIT; returns its exit code. While no message
// is waiting, the idle handler is called with a count that starts at 0 after
// each message and grows while the handler answers TRUE (asks for more).
int RunMessageLoop();
void SetIdleHandler(std::function<BOOL(LONG count)> handler);
bool IsQuitting();

// A nested loop for a modal window or a tracking operation. Idle processing
// pauses while one runs.
class ModalLoop {
public:
    // Runs until End; returns End's result (or -1 when the program quits).
    int Run();
    void End(int result);
    bool IsRunning() const { return running; }

private:
    bool running = false;
    bool ended = false;
    int result = 0;
    void *loop = nullptr;
};
int ModalDepth();
// Marks a nested loop the toolkit runs itself (a message box, a file dialog).
struct ModalScope {
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope &) = delete;
    ModalScope &operator=(const ModalScope &) = delete;
};
// While it lives, the toolkit's focus changes reach no window: a box shown
// over an editor in the middle of typing leaves the editor open, with the
// focus, when it closes.
struct FocusKeptScope {
    FocusKeptScope();
    ~FocusKeptScope();
    FocusKeptScope(const FocusKeptScope &) = delete;
    FocusKeptScope &operator=(const FocusKeptScope &) = delete;
};

// --- Layer internals
// A message that ends idle time was dispatched (input, a posted message).
void NoteActivity();
