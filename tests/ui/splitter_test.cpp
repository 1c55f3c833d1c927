// Moving a splitter's bar from the keyboard: the outline follows the arrow
// keys across the bar and the mouse while the panes keep their sizes; Enter
// or a click puts the bar there with both panes at least their minimum;
// Esc or a lost capture leaves things as they were.
#include "platform/ui/input_state.h"
#include "platform/ui/splitter.h"
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A pane that records the keys that reach it.
class KeyPane : public Window {
public:
    void OnKeyDown(UINT key, UINT, UINT) { keys.push_back(key); }
    std::vector<UINT> keys;

protected:
    KV_DECLARE_MESSAGE_MAP()
};

KV_BEGIN_MESSAGE_MAP(KeyPane, Window)
    MapWm<WM_KEYDOWN>(&KeyPane::OnKeyDown),
KV_END_MESSAGE_MAP()

class FixedSplitter : public Splitter {
public:
    BOOL CanKeyboardSplit() const override { return FALSE; }
};

// A 400 x 200 host split into two columns: 100 pixels (at least 30) and the
// rest (at least 50), 6 pixels apart.
class SplitterTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 200}, nullptr, 0));
        ASSERT_TRUE(split.CreateStatic(&host, 1, 2));
        for (int column = 0; column < 2; ++column)
            ASSERT_TRUE(panes[column].Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &split,
                                             UINT(split.IdFromRowCol(0, column))));
        split.SetColumnInfo(0, 100, 30);
        split.SetColumnInfo(1, 0, 50);
        split.RecalcLayout();
    }

    void TearDown() override { SetKeyStateForTest(VK_CONTROL, false); }

    int FirstWidth() const
    {
        int width = 0, minimum = 0;
        split.GetColumnInfo(0, width, minimum);
        return width;
    }

    void Press(UINT key) { split.SendMessage(WM_KEYDOWN, key, 1); }

    Window host;
    Splitter split;
    KeyPane panes[2];
};

TEST_F(SplitterTest, ArrowsMoveTheOutlineAndOnlyEnterMovesTheBar)
{
    struct Case {
        const char *what;
        std::vector<UINT> keys;
        bool control;
        int width;
    };
    const Case cases[] = {
        {"two steps right", {VK_RIGHT, VK_RIGHT, VK_RETURN}, false, 100 + 2 * Splitter::TRACK_STEP},
        {"a step left", {VK_LEFT, VK_RETURN}, false, 100 - Splitter::TRACK_STEP},
        {"Ctrl steps one pixel", {VK_RIGHT, VK_RIGHT, VK_RETURN}, true, 102},
        {"Esc puts it back", {VK_RIGHT, VK_RIGHT, VK_ESCAPE}, false, 100},
        {"along the bar", {VK_UP, VK_DOWN, VK_RETURN}, false, 100},
        {"the left pane keeps its minimum", std::vector<UINT>(10, VK_LEFT), false, 30},
        {"the right pane keeps its minimum", std::vector<UINT>(30, VK_RIGHT), false, 400 - 6 - 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        split.SetColumnInfo(0, 100, 30);
        split.RecalcLayout();
        ASSERT_TRUE(split.DoKeyboardSplit());
        EXPECT_TRUE(split.IsTracking());
        EXPECT_FALSE(split.DoKeyboardSplit()); // one move at a time
        EXPECT_EQ(split.GetTrackPosition(), 100);
        SetKeyStateForTest(VK_CONTROL, c.control);
        for (UINT key : c.keys)
            Press(key);
        SetKeyStateForTest(VK_CONTROL, false);
        if (split.IsTracking()) {
            EXPECT_EQ(FirstWidth(), 100); // the panes wait for Enter
            Press(VK_RETURN);
        }
        EXPECT_FALSE(split.IsTracking());
        EXPECT_EQ(split.GetTrackPosition(), -1);
        EXPECT_EQ(FirstWidth(), c.width);
        RECT right{};
        panes[1].GetWindowRect(&right);
        host.ScreenToClient(&right);
        EXPECT_EQ(right.left, c.width + 6);
        EXPECT_EQ(Window::GetCapture(), nullptr);
    }
}

// Keys typed while the bar moves come to the splitter before the pane the
// toolkit gives them to; when it ends the pane that had the focus has it
// again.
TEST_F(SplitterTest, TypedKeysMoveTheBarAndTheFocusComesBack)
{
    panes[1].SetFocus();
    ASSERT_TRUE(split.DoKeyboardSplit());
    EXPECT_EQ(Window::GetFocus(), &split);
    for (int key : {Qt::Key_Right, Qt::Key_Return}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(panes[1].ClientWidget(), &press);
    }
    EXPECT_FALSE(split.IsTracking());
    EXPECT_EQ(FirstWidth(), 100 + Splitter::TRACK_STEP);
    EXPECT_EQ(Window::GetFocus(), &panes[1]);
    EXPECT_TRUE(panes[1].keys.empty());
}

TEST_F(SplitterTest, TheMouseMovesTheOutlineAndAClickKeepsIt)
{
    ASSERT_TRUE(split.DoKeyboardSplit());
    EXPECT_EQ(Window::GetCapture(), &split);
    split.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(203, 50)); // the outline centres on the pointer
    EXPECT_EQ(split.GetTrackPosition(), 200);
    split.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(203, 50)); // the release of the click that chose Split
    EXPECT_TRUE(split.IsTracking());
    EXPECT_EQ(FirstWidth(), 100);
    split.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(253, 50));
    EXPECT_FALSE(split.IsTracking());
    EXPECT_EQ(FirstWidth(), 250);

    // Another window taking the mouse ends the move with nothing changed.
    ASSERT_TRUE(split.DoKeyboardSplit());
    Press(VK_LEFT);
    panes[0].SetCapture();
    EXPECT_FALSE(split.IsTracking());
    EXPECT_EQ(FirstWidth(), 250);
    ReleaseCapture();
}

TEST_F(SplitterTest, RowBarsMoveUpAndDownAndFixedSplittersPassTheMoveOut)
{
    // Column 1 holds a splitter of two rows whose own bar stays put.
    panes[1].DestroyWindow();
    FixedSplitter fixed;
    ASSERT_TRUE(fixed.CreateStatic(&split, 2, 1, WS_CHILD | WS_VISIBLE, UINT(split.IdFromRowCol(0, 1))));
    KeyPane rows[2];
    for (int row = 0; row < 2; ++row)
        ASSERT_TRUE(rows[row].Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &fixed,
                                     UINT(fixed.IdFromRowCol(row, 0))));
    EXPECT_EQ(Splitter::KeyboardSplitterOf(&rows[1]), &split);
    EXPECT_EQ(Splitter::KeyboardSplitterOf(&panes[0]), &split);
    EXPECT_EQ(Splitter::KeyboardSplitterOf(&split), nullptr);
    ASSERT_TRUE(split.DoKeyboardSplit());
    EXPECT_EQ(Splitter::KeyboardSplitterOf(&panes[0]), nullptr); // busy
    Press(VK_ESCAPE);

    // A splitter of rows moves its bar with Up and Down.
    Splitter stack;
    ASSERT_TRUE(stack.CreateStatic(&host, 2, 1));
    stack.SetRowInfo(0, 80, 0);
    stack.RecalcLayout();
    ASSERT_TRUE(stack.DoKeyboardSplit());
    for (UINT key : {VK_DOWN, VK_RIGHT, VK_RETURN})
        stack.SendMessage(WM_KEYDOWN, key, 1);
    int height = 0, minimum = 0;
    stack.GetRowInfo(0, height, minimum);
    EXPECT_EQ(height, 80 + Splitter::TRACK_STEP);

    // Nothing to move: one pane, or a splitter the user cannot see.
    Splitter single;
    ASSERT_TRUE(single.CreateStatic(&host, 1, 1));
    EXPECT_FALSE(single.DoKeyboardSplit());
    stack.ShowWindow(SW_HIDE);
    EXPECT_FALSE(stack.DoKeyboardSplit());
}

} // namespace
