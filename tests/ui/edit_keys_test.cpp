// Multi-line edits. Keys whose default handling applies them at once: a
// handler sees the key's effect right after Default(), and the toolkit
// does not apply the key a second time; Shift+Tab arrives as a Tab
// character. The mouse on the text comes as the edit's messages, and the
// rows of wrapped text are counted as the control shows them.
#include "platform/ui/controls.h"
#include "platform/ui/input_state.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {

// Records the text after each key's default handling.
class TracingEdit : public Edit {
public:
    void OnChar(UINT c, UINT, UINT)
    {
        Default();
        Trace("char " + std::to_string(c));
    }
    void OnKeyDown(UINT key, UINT, UINT)
    {
        Default();
        Trace("key " + std::to_string(key));
    }
    void Trace(const std::string &what)
    {
        std::string text;
        GetWindowText(text);
        int start = 0, end = 0;
        GetSel(start, end);
        seen.push_back(what + " [" + text + "] " + std::to_string(start));
    }
    std::vector<std::string> seen;

protected:
    KV_DECLARE_MESSAGE_MAP()
};

KV_BEGIN_MESSAGE_MAP(TracingEdit, Edit)
    MapWm<WM_CHAR>(&TracingEdit::OnChar),
    MapWm<WM_KEYDOWN>(&TracingEdit::OnKeyDown),
KV_END_MESSAGE_MAP()

// Records the mouse messages the edit and its parent get.
class MouseEdit : public Edit {
public:
    void OnLButtonDown(UINT, POINT p)
    {
        seen.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y));
        Default();
    }
    void OnContextMenu(Window *, POINT) { seen.push_back("menu"); }
    std::vector<std::string> seen;

protected:
    KV_DECLARE_MESSAGE_MAP()
};

KV_BEGIN_MESSAGE_MAP(MouseEdit, Edit)
    MapWm<WM_LBUTTONDOWN>(&MouseEdit::OnLButtonDown),
    MapWm<WM_CONTEXTMENU>(&MouseEdit::OnContextMenu),
KV_END_MESSAGE_MAP()

class ActivatedHost : public Window {
public:
    int OnMouseActivate(Window *, UINT, UINT)
    {
        ++activations;
        return MA_ACTIVATE;
    }
    int activations = 0;

protected:
    KV_DECLARE_MESSAGE_MAP()
};

KV_BEGIN_MESSAGE_MAP(ActivatedHost, Window)
    MapWm<WM_MOUSEACTIVATE>(&ActivatedHost::OnMouseActivate),
KV_END_MESSAGE_MAP()

void Key(QWidget *target, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

TEST(EditKeys, DefaultHandlingAppliesTheKeyAtOnce)
{
    Window host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 80}, nullptr, 0));
    TracingEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, RECT{0, 0, 200, 40}, &host, 7));
    edit.SetKeysApplied(true);
    Key(edit.Widget(), Qt::Key_A, Qt::NoModifier, "a");
    Key(edit.Widget(), Qt::Key_B, Qt::NoModifier, "b");
    Key(edit.Widget(), Qt::Key_Left, Qt::NoModifier, "");
    Key(edit.Widget(), Qt::Key_Backspace, Qt::NoModifier, "\b");
    Key(edit.Widget(), Qt::Key_Delete, Qt::NoModifier, "\x7f"); // as the X server gives it: no character follows
    const std::vector<std::string> expected = {
        "key 65 [] 0",  "char 97 [a] 1", "key 66 [a] 1",  "char 98 [ab] 2", "key 37 [ab] 1",
        "key 8 [ab] 1", "char 8 [b] 0",  "key 46 [] 0",
    };
    EXPECT_EQ(edit.seen, expected);
    EXPECT_TRUE(edit.GetModify());
    // Messages sent by a program act the same.
    edit.SendMessage(WM_CHAR, 'z', 1);
    std::string text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "z");
}

// Text the code page cannot hold never goes into an edit, one line or
// several, whether typed, pasted or composed by an input method: the text
// stays as it was and one box names the characters. What the code page
// holds goes in whole.
TEST(EditKeys, TextTheCodePageCannotHoldIsRefused)
{
    std::vector<MessageBoxRequest> boxes;
    SetMessageBoxScript([&boxes](const MessageBoxRequest &request) {
        boxes.push_back(request);
        return IDOK;
    });
    Window host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 80}, nullptr, 0));
    const QString tokyo = QString::fromUtf8("Tokyo 東京 café");
    const auto type = [](Edit &edit, const QString &text) { Key(edit.Widget(), Qt::Key_unknown, Qt::NoModifier, text); };
    const auto paste = [](Edit &edit, const QString &text) {
        QGuiApplication::clipboard()->setText(text);
        edit.SendMessage(WM_PASTE);
    };
    const auto compose = [](Edit &edit, const QString &text) {
        QInputMethodEvent commit(QString(), {});
        commit.setCommitString(text);
        QApplication::sendEvent(edit.Widget(), &commit);
    };
    struct Way {
        const char *name;
        std::function<void(Edit &, const QString &)> enter;
    } const ways[] = {{"typed", type}, {"pasted", paste}, {"composed", compose}};
    for (DWORD style : {DWORD(0), DWORD(ES_MULTILINE)})
        for (const Way &way : ways) {
            SCOPED_TRACE(std::string(way.name) + (style ? " into several lines" : " into one line"));
            boxes.clear();
            TracingEdit edit;
            ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | style, RECT{0, 0, 200, 40}, &host, 7));
            edit.SetWindowText("Ship ");
            edit.SetSel(5, 5);
            edit.SetModify(FALSE);
            way.enter(edit, way.name == std::string("typed") ? QString::fromUtf8("東") : tokyo);
            QApplication::processEvents();
            std::string text;
            edit.GetWindowText(text);
            EXPECT_EQ(text, "Ship ");
            EXPECT_FALSE(edit.GetModify());
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(boxes[0].utf8);
            EXPECT_NE(boxes[0].text.find("東 (U+6771)"), std::string::npos) << boxes[0].text;
            way.enter(edit, QString::fromUtf8("café"));
            edit.GetWindowText(text);
            EXPECT_EQ(text, "Ship caf\xE9");
            EXPECT_EQ(boxes.size(), 1u);
        }
    QGuiApplication::clipboard()->clear();
    SetMessageBoxScript({});
}

TEST(EditKeys, ShiftTabArrivesAsATabCharacter)
{
    Window host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 80}, nullptr, 0));
    TracingEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, RECT{0, 0, 200, 40}, &host, 7));
    Key(edit.Widget(), Qt::Key_Backtab, Qt::ShiftModifier, "");
    ASSERT_EQ(edit.seen.size(), 2u);
    EXPECT_EQ(edit.seen[0].rfind("key 9 ", 0), 0u);
    EXPECT_EQ(edit.seen[1].rfind("char 9 ", 0), 0u);
}

// The toolkit delivers clicks to the text area inside the control: they
// reach the edit (its parent first asked to activate) in the edit's client
// coordinates, and the default handling still puts the caret there.
TEST(EditKeys, ClicksOnTheTextAreaAreTheEditsMessages)
{
    ActivatedHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 80}, nullptr, 0));
    MouseEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, RECT{0, 0, 200, 40}, &host, 7));
    edit.SetWindowText("abcdef");
    edit.SetSel(0, 0);
    auto *area = qobject_cast<QPlainTextEdit *>(edit.Widget());
    ASSERT_NE(area, nullptr);
    QWidget *text = area->viewport();
    QTextCursor end = area->textCursor();
    end.movePosition(QTextCursor::End);
    const QPoint at = area->cursorRect(end).center() + QPoint(20, 0);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(text->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(text, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(text->mapToGlobal(at)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(text, &release);
    const QPoint client = text->mapTo(area, at);
    EXPECT_EQ(edit.seen, (std::vector<std::string>{"down " + std::to_string(client.x()) + "," +
                                                   std::to_string(client.y())}));
    EXPECT_EQ(host.activations, 1);
    int start = 0, stop = 0;
    edit.GetSel(start, stop);
    EXPECT_EQ(start, 6);
    // A handler of WM_CONTEXTMENU takes the right click in place of the
    // control's own menu.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, text->mapToGlobal(at));
    QApplication::sendEvent(text, &menu);
    EXPECT_EQ(edit.seen.back(), "menu");
}

// A paragraph wider than the control wraps: the row count, the row of a
// character and its position follow the rows shown, and a wider control
// has fewer of them.
TEST(EditKeys, WrappedTextCountsTheRowsShown)
{
    Window host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 900, 300}, nullptr, 0));
    Edit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, RECT{0, 0, 120, 200}, &host, 7));
    const std::string words = "one two three four five six seven eight nine ten";
    edit.SetWindowText((words + "\r\nlast").c_str());
    const int narrow = edit.GetLineCount();
    EXPECT_GT(narrow, 3);
    const int lastStart = int(words.size()) + 1; // toolkit positions count a line break once
    EXPECT_EQ(edit.SendMessage(EM_LINEFROMCHAR, 0), 0);
    EXPECT_EQ(edit.SendMessage(EM_LINEFROMCHAR, WPARAM(lastStart)), narrow - 1);
    const LRESULT first = edit.SendMessage(EM_POSFROMCHAR, 0);
    const LRESULT last = edit.SendMessage(EM_POSFROMCHAR, WPARAM(lastStart));
    EXPECT_GT(HIWORD(last), HIWORD(first));
    EXPECT_EQ(LOWORD(last), LOWORD(first));
    edit.MoveWindow(0, 0, 800, 200);
    EXPECT_EQ(edit.GetLineCount(), 2);
    EXPECT_EQ(edit.SendMessage(EM_LINEFROMCHAR, WPARAM(lastStart)), 1);
}

// A control sized while its parent is hidden counts its rows at the new
// width at once, not at the width it last had on screen: a pane shown
// again lays its lines out before the toolkit delivers the resize.
TEST(EditKeys, RowsFollowAWidthSetWhileHidden)
{
    Window host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 900, 300}, nullptr, 0));
    Edit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, RECT{0, 0, 800, 200}, &host, 7));
    edit.SetWindowText("one two three four five six seven eight nine ten");
    ASSERT_EQ(edit.GetLineCount(), 1);
    host.ShowWindow(SW_HIDE);
    edit.MoveWindow(0, 0, 60, 200);
    const int narrow = edit.GetLineCount();
    EXPECT_GT(narrow, 3);
    edit.MoveWindow(0, 0, 800, 200);
    EXPECT_EQ(edit.GetLineCount(), 1);
    host.ShowWindow(SW_SHOW);
    EXPECT_EQ(edit.GetLineCount(), 1);
}

} // namespace
