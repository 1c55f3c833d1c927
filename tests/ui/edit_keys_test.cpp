// Keys in multi-line edits whose default handling applies them at once:
// a handler sees the key's effect right after Default(), and the toolkit
// does not apply the key a second time; Shift+Tab arrives as a Tab
// character.
#include "platform/ui/controls.h"
#include "platform/ui/input_state.h"
#include "platform/ui/message_map.h"
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>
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
    Key(edit.Widget(), Qt::Key_Delete, Qt::NoModifier, "");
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

} // namespace
