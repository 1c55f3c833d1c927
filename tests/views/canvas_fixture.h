// A canvas on a document of its own, in a frame that is the application's
// main window, at zoom 100 and scrolled to the top left (so client
// coordinates are canvas units), driven by the messages the mouse and the
// keyboard send. The clock is the fixture's: a press, then moves after
// Wait(150) make a drag; moves within 100 ms do not.
#pragma once
#include "common/outline_text.h"
#include "common/test_util.h"
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "views/diagram_view.h"
#include "platform/ui/app.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/input_state.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/system_metrics.h"
#include <string>

namespace kvtest {

// Builds a document, frame and view, and turns canvas points, keys and text into window messages
// for them. Mouse helpers go through Send(), which converts the point, sends the message and then
// pumps what was posted; keys and characters go to whichever window has the focus, so an open
// editor receives them. Time moves only through Wait(), which Click() and Drag() call themselves.
// The document must outlive the frame and its view, which the destructor's order ensures.
class CanvasFixture {
public:
    explicit CanvasFixture(const std::string &outline = SAMPLE_FLOWCHART)
    {
        SetTickCountSource([this] { return now; });
        doc = new VANTO_DOC;
        // Closing the view must not delete the document; the destructor does that.
        doc->autoDelete = FALSE;
        if (doc->undoFilePath.empty()) {
            doc->undoFilePath = folder.File("undo1.und");
            WriteBytes(doc->undoFilePath, {});
        }
        // The diagram is in place before the view exists, so the initial update already finds it.
        TypeDiagram(*doc, outline);
        frame = new FrameWnd;
        frame->Create(nullptr, "Canvas", WS_OVERLAPPEDWINDOW, RECT{0, 0, 900, 700}, nullptr, 0);
        CreateContext context;
        context.newViewClass = KV_RUNTIME_CLASS(DIAGRAM_VIEW);
        context.currentDoc = doc;
        view = static_cast<DIAGRAM_VIEW *>(frame->CreateView(&context));
        frame->SetActiveView(view);
        frame->RecalcLayout();
        frame->ShowWindow(SW_SHOW);
        app.mainWindow = frame;
        view->OnInitialUpdate();
        // Zoom and scroll are set after the initial update, so that it cannot change them again.
        view->ApplyZoom(100);
        view->ScrollToPosition(POINT{0, 0});
        PumpWaitingMessages();
        view->UpdateWindow();
    }

    ~CanvasFixture()
    {
        app.mainWindow = nullptr;
        frame->DestroyWindow();
        // Messages left over from closing run while the document still exists.
        PumpWaitingMessages();
        delete doc;
        // The clock reads a member through this, so it is removed before the fixture goes; for the
        // same reason the fixture cannot be copied.
        SetTickCountSource({});
    }

    CanvasFixture(const CanvasFixture &) = delete;
    CanvasFixture &operator=(const CanvasFixture &) = delete;

    void Wait(DWORD ms) { now += ms; }

    // Client coordinates of a canvas point.
    POINT Client(POINT canvas) const
    {
        // Changes the by-value copy in place: a device x of 100 with a scroll of 40 gives client x
        // 60.
        view->zoomMapper.PointToDevice(canvas);
        const POINT scroll = view->GetDeviceScrollPosition();
        return {canvas.x - scroll.x, canvas.y - scroll.y};
    }

    void Send(UINT message, UINT flags, POINT canvas)
    {
        const POINT p = Client(canvas);
        view->SendMessage(message, flags, MAKELPARAM(p.x, p.y));
        PumpWaitingMessages();
    }
    void Down(POINT at, UINT keys = 0) { Send(WM_LBUTTONDOWN, MK_LBUTTON | keys, at); }
    void Move(POINT at, UINT keys = 0) { Send(WM_MOUSEMOVE, MK_LBUTTON | keys, at); }
    void Hover(POINT at) { Send(WM_MOUSEMOVE, 0, at); }
    void Up(POINT at, UINT keys = 0) { Send(WM_LBUTTONUP, keys, at); }
    // Sends the double-click message alone, without the press and release before it, and leaves
    // the clock as it is.
    void DoubleClick(POINT at) { Send(WM_LBUTTONDBLCLK, MK_LBUTTON, at); }
    void Click(POINT at, UINT keys = 0)
    {
        Down(at, keys);
        // 20 ms is too short for a drag; the 500 ms afterwards set the next press apart.
        Wait(20);
        Up(at, keys);
        Wait(500);
    }
    // A press, a wait past the drag delay, moves in steps and the release.
    void Drag(POINT from, POINT to, UINT keys = 0, int steps = 4)
    {
        Down(from, keys);
        Wait(150);
        // Multiplying before dividing makes the last move land exactly on the target: 0 to 100 in
        // 4 steps gives 25, 50, 75, 100.
        for (int i = 1; i <= steps; ++i)
            Move(POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}, keys);
        Up(to, keys);
        Wait(500);
    }
    void Key(UINT key, bool control = false)
    {
        // Ctrl is set for this key alone and always released. No WM_CHAR follows, so text needs
        // Type().
        SetKeyStateForTest(VK_CONTROL, control);
        if (Window *focus = Window::GetFocus())
            focus->SendMessage(WM_KEYDOWN, key, 1);
        SetKeyStateForTest(VK_CONTROL, false);
        PumpWaitingMessages();
    }
    void Type(const std::string &text)
    {
        // The focus is looked up for each character, since one may move it.
        for (char c : text)
            if (Window *focus = Window::GetFocus())
                focus->SendMessage(WM_CHAR, static_cast<unsigned char>(c), 1);
        PumpWaitingMessages();
    }
    void Command(UINT id)
    {
        view->SendMessage(WM_COMMAND, id, 0);
        PumpWaitingMessages();
    }

    // Finds the first box containing the text, so a part of it is enough; null when there is none.
    BOX *BoxWith(const std::string &text) const
    {
        for (BOX *box : doc->model.Boxes())
            if (box->GetText() && std::string(box->GetText()).find(text) != std::string::npos)
                return box;
        return nullptr;
    }
    static POINT Centre(const BOX *box) { return {box->x, box->y}; }
    DIAGRAM_ITEM *Current() const { return doc->currentObject.Get(); }

    App app{"Canvas"};
    TempFolder folder;
    DWORD now = 1000;
    VANTO_DOC *doc = nullptr;
    FrameWnd *frame = nullptr;
    DIAGRAM_VIEW *view = nullptr;
};

} // namespace kvtest
