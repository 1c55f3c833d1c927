// A shape editing window in an MDI frame that is the application's main
// window, on a palette document of its own, driven by the mouse messages
// the canvas gets. Points are shape points in editor units; the fixture
// adds the canvas's origin. The clock is the fixture's: a press, then
// moves after Wait(150) make a drag.
#pragma once
#include "shapeeditor/canvas/edit_frame.h"
#include "shapeeditor/canvas/edit_win.h"
#include "shapeeditor/canvas/shape_editor_ids.h"
#include "shapes/shape.h"
#include "shapes/shape_list.h"
#include "platform/ui/app.h"
#include "platform/ui/input_state.h"
#include "platform/ui/mdi_frame.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/system_metrics.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kvtest {

// The palette document as the editor sees it.
class FakePalette : public PaletteDocLink {
public:
    SHAPE_LIST &GetShapeList() override { return shapes; }
    void AddThumbnail(int number) override { thumbnails.push_back(number); }
    void ShapesSaved() override { ++saves; }
    void EditorIndexChanged(HWND, int index) override { renamedTo = index; }
    void EditorClosed(HWND frame) override { closed.push_back(frame); }

    SHAPE_LIST shapes;
    std::vector<int> thumbnails;
    int saves = 0;
    int renamedTo = -1;
    std::vector<HWND> closed;
};

// The main frame records what the position pane is told.
class PositionFrame : public MdiFrame {
public:
    LRESULT OnShowPosition(WPARAM, LPARAM lParam)
    {
        const int *xy = reinterpret_cast<const int *>(lParam);
        positions.push_back(xy ? std::to_string(xy[0]) + "," + std::to_string(xy[1]) : std::string(" "));
        return 0;
    }
    std::vector<std::string> positions;

protected:
    KV_DECLARE_MESSAGE_MAP()
};

class EditorFixture : public testing::Test {
protected:
    void SetUp() override
    {
        SetTickCountSource([this] { return now; });
        SetMessageBoxScript([this](const MessageBoxRequest &request) {
            boxes.push_back(request.text);
            return answer;
        });
        frame = new PositionFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Gorva", WS_OVERLAPPEDWINDOW, RECT{0, 0, 1100, 800}, nullptr, 0));
        app.mainWindow = frame;
        frame->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        app.mainWindow = nullptr;
        frame->DestroyWindow();
        PumpWaitingMessages();
        SetMessageBoxScript({});
        SetTickCountSource({});
    }

    // Opens an editor on a shape (a new empty one by default).
    void Open(std::unique_ptr<SHAPE> shape = nullptr, int index = 0, bool isNew = true)
    {
        if (!shape) {
            shape = std::make_unique<SHAPE>();
            shape->showTextAreas = 1;
        }
        editor = EDIT_FRAME::Open(&palette, index, isNew, std::move(shape), frame);
        ASSERT_NE(editor, nullptr);
        canvas = editor->GetCanvas();
        PumpWaitingMessages();
    }

    SHAPE &Shape() { return canvas->GetShape(); }
    AREA_LIST &Areas() { return Shape().Areas(); }
    template <class T = AREA_OBJECT>
    T *Area(int n)
    {
        return static_cast<T *>(Areas().GetArrayCount() > n ? Areas().GetArray()[n] : nullptr);
    }

    void Wait(DWORD ms) { now += ms; }
    void Send(UINT message, UINT flags, POINT at)
    {
        canvas->SendMessage(message, flags, MAKELPARAM(at.x + EDIT_WIN::ORIGIN, at.y + EDIT_WIN::ORIGIN));
    }
    void Down(POINT at, UINT keys = 0) { Send(WM_LBUTTONDOWN, MK_LBUTTON | keys, at); }
    void Move(POINT at) { Send(WM_MOUSEMOVE, MK_LBUTTON, at); }
    void Hover(POINT at) { Send(WM_MOUSEMOVE, 0, at); }
    void Up(POINT at, UINT keys = 0) { Send(WM_LBUTTONUP, keys, at); }
    void Click(POINT at, UINT keys = 0)
    {
        Down(at, keys);
        Wait(20);
        Up(at, keys);
        Wait(500);
    }
    // The system's double click: a press and a release, then the double click.
    void DoubleClick(POINT at)
    {
        Click(at);
        Send(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        Send(WM_LBUTTONUP, 0, at);
    }
    void Drag(POINT from, POINT to, int steps = 3)
    {
        Down(from);
        Wait(150);
        for (int i = 1; i <= steps; ++i)
            Move(POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        Up(to);
        Wait(500);
    }
    void Command(UINT id) { editor->SendMessage(WM_COMMAND, id, 0); }
    // Draws a part with a rectangle tool from a to b.
    void DrawRect(UINT tool, POINT a, POINT b)
    {
        Command(tool);
        Drag(a, b);
    }

    App app{"Gorva"};
    PositionFrame *frame = nullptr;
    FakePalette palette;
    EDIT_FRAME *editor = nullptr;
    EDIT_WIN *canvas = nullptr;
    DWORD now = 1000;
    std::vector<std::string> boxes; // texts of the message boxes shown
    int answer = IDOK;              // what every box answers
};

} // namespace kvtest
