// Input from the toolkit as window messages: mouse messages with key flags
// and client coordinates, keys and characters, the default handling that
// lets a control see what its handler passes on, and accelerators.
#include "platform/ui/controls.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/input_state.h"
#include "sample_ids.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Synthetic Qt events are sent straight to a window's widget, and the handlers named in the
// message maps append lines of text to this list. Tests that compare it clear it first, because it
// outlives a single test. The pads and the command frame write to the same list, so one comparison
// shows both which window took an event and in what order. The digits test reads the text of its
// edit box instead.
std::vector<std::string> seen;

class Pad : public Window {
public:
    void OnLButtonDown(UINT flags, POINT p) { Record("down", flags, p); }
    void OnLButtonUp(UINT flags, POINT p) { Record("up", flags, p); }
    void OnMouseMove(UINT flags, POINT p) { Record("move", flags, p); }
    // The key is written as its decimal virtual-key code: 65 for A, 46 for Delete, 27 for Escape.
    void OnKeyDown(UINT key, UINT, UINT) { seen.push_back("key " + std::to_string(key)); }
    void OnChar(UINT c, UINT, UINT) { seen.push_back(std::string("char ") + static_cast<char>(c)); }
    // Records the hit code and the number of the mouse message that raised the question; TRUE
    // reports the cursor as dealt with.
    BOOL OnSetCursor(Window *, UINT hit, UINT message)
    {
        seen.push_back("cursor " + std::to_string(hit) + " " + std::to_string(message));
        return TRUE;
    }
    // Flags come before the point, so a press at (5, 6) with flags 5 becomes "down 5 5,6".
    void Record(const char *what, UINT flags, POINT p)
    {
        seen.push_back(std::string(what) + " " + std::to_string(flags) + " " + std::to_string(p.x) + "," +
                       std::to_string(p.y));
    }

protected:
    KV_DECLARE_MESSAGE_MAP()
};

KV_BEGIN_MESSAGE_MAP(Pad, Window)
    MapWm<WM_LBUTTONDOWN>(&Pad::OnLButtonDown),
    MapWm<WM_LBUTTONUP>(&Pad::OnLButtonUp),
    MapWm<WM_MOUSEMOVE>(&Pad::OnMouseMove),
    MapWm<WM_KEYDOWN>(&Pad::OnKeyDown),
    MapWm<WM_CHAR>(&Pad::OnChar),
    MapWm<WM_SETCURSOR>(&Pad::OnSetCursor),
KV_END_MESSAGE_MAP()

// An edit box that takes digits only: its handler passes them to the control.
class DigitsEdit : public Edit {
public:
    void OnChar(UINT c, UINT, UINT)
    {
        // Default() hands the current message on to the control; returning without it drops the
        // character, so "x" leaves no trace in the text.
        if (c >= '0' && c <= '9')
            Default();
    }

protected:
    KV_DECLARE_MESSAGE_MAP()
};

KV_BEGIN_MESSAGE_MAP(DigitsEdit, Edit)
    MapWm<WM_CHAR>(&DigitsEdit::OnChar),
KV_END_MESSAGE_MAP()

class CommandFrame : public FrameWnd {
public:
    void OnFirst() { seen.push_back("first"); }
    void OnNew() { seen.push_back("new"); }

protected:
    KV_DECLARE_MESSAGE_MAP()
};

KV_BEGIN_MESSAGE_MAP(CommandFrame, FrameWnd)
    MapCommand(ID_SAMPLE_FIRST, &CommandFrame::OnFirst),
    MapCommand(ID_FILE_NEW, &CommandFrame::OnNew),
KV_END_MESSAGE_MAP()

void Key(QWidget *target, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // The text travels with the key event, and an empty one yields no character message.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

void Mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers)
{
    // Qt wants the point both in the widget and on the screen. The buttons argument is the state
    // after the event, so a release of the last button passes NoButton.
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

TEST(InputTest, MouseMessagesCarryKeyFlagsAndClientPoints)
{
    seen.clear();
    Pad pad;
    ASSERT_TRUE(pad.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 80}, nullptr, 0));
    QWidget *client = pad.ClientWidget();
    // The expected flags are sums: left button 1 and Shift 4 give 5 here, left button 1 and
    // Control 8 give 9 for the move, and the release has 0.
    Mouse(client, QEvent::MouseButtonPress, QPoint(5, 6), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    Mouse(client, QEvent::MouseMove, QPoint(9, 6), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    // A negative state means the key is down. No Control key event was sent, so the state must
    // come from the modifiers of the mouse event.
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    Mouse(client, QEvent::MouseButtonRelease, QPoint(9, 7), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // The cursor question precedes each mouse message and names it: 513 is the press, 512 the move
    // and 514 the release. Hit code 1 is the client area.
    const std::vector<std::string> expected = {
        "cursor 1 513", "down 5 5,6", "cursor 1 512", "move 9 9,6", "cursor 1 514", "up 0 9,7"};
    EXPECT_EQ(seen, expected);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
}

TEST(InputTest, KeysBecomeKeyDownAndCharacterMessages)
{
    seen.clear();
    Pad pad;
    ASSERT_TRUE(pad.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 80}, nullptr, 0));
    Key(pad.ClientWidget(), Qt::Key_A, Qt::NoModifier, "a");
    Key(pad.ClientWidget(), Qt::Key_Delete, Qt::NoModifier, "");
    EXPECT_EQ(seen, (std::vector<std::string>{"key 65", "char a", "key 46"}));
}

// A window whose key handler leaves the key to the default handling.
class PassingPad : public Window {
public:
    void OnKeyDown(UINT key, UINT, UINT)
    {
        seen.push_back("key " + std::to_string(key));
        Default();
    }

protected:
    KV_DECLARE_MESSAGE_MAP()
};

KV_BEGIN_MESSAGE_MAP(PassingPad, Window)
    MapWm<WM_KEYDOWN>(&PassingPad::OnKeyDown),
KV_END_MESSAGE_MAP()

// A key the handler passes on goes up to the window's outer widget: the
// window still has one message for it.
TEST(InputTest, AKeyPassedOnReachesTheWindowOnce)
{
    seen.clear();
    PassingPad pad;
    // The scroll bar styles give the window a client widget apart from its outer one, which the
    // next assertion makes sure of; with a single widget there would be no way up to test.
    ASSERT_TRUE(pad.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                             RECT{0, 0, 100, 80}, nullptr, 0));
    ASSERT_NE(pad.ClientWidget(), pad.Widget());
    Key(pad.ClientWidget(), Qt::Key_Escape, Qt::NoModifier, "");
    // A second press shows that the first left nothing behind: a message lost or doubled would
    // change the count of two.
    Key(pad.ClientWidget(), Qt::Key_Escape, Qt::NoModifier, "");
    EXPECT_EQ(seen, (std::vector<std::string>{"key 27", "key 27"}));
}

TEST(InputTest, HandlersDecideWhatTheControlSees)
{
    Window host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 80}, nullptr, 0));
    DigitsEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{0, 0, 100, 20}, &host, 5));
    for (auto [key, text] : {std::pair{Qt::Key_1, "1"}, {Qt::Key_X, "x"}, {Qt::Key_2, "2"}})
        Key(edit.Widget(), key, Qt::NoModifier, text);
    std::string content;
    edit.GetWindowText(content);
    EXPECT_EQ(content, "12");
}

TEST(InputTest, AcceleratorsOfTheFrameTurnKeysIntoCommands)
{
    seen.clear();
    auto *frame = new CommandFrame;
    // Nothing else in the test supplies accelerators, so F7 and Ctrl+N get their commands from the
    // resources loaded here.
    ASSERT_TRUE(frame->LoadFrame(IDR_SAMPLE, WS_OVERLAPPEDWINDOW));
    Pad pad;
    ASSERT_TRUE(pad.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, frame, AFX_IDW_PANE_FIRST));
    Key(pad.ClientWidget(), Qt::Key_F7, Qt::NoModifier, "");
    // Character 14 is what Ctrl+N types, N being the 14th letter. Neither it nor the key may show
    // up in the pad's records.
    Key(pad.ClientWidget(), Qt::Key_N, Qt::ControlModifier, QString(QChar(14)));
    Key(pad.ClientWidget(), Qt::Key_N, Qt::NoModifier, "n"); // no accelerator: the window's own keys
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "new", "key 78", "char n"}));
    frame->DestroyWindow();
}

} // namespace
