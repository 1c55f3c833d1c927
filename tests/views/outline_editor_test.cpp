// The outline pane: keys typed into its line editors and its commands,
// with the outline and the box tree they leave; undo through the pane.
#include "outline_view_fixture.h"
#include "document/macro_library.h"
#include "platform/folders.h"
#include "document/wmu_messages.h"
#include "model/connection_line.h"
#include "platform/gdi/recording_dc.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace kvtest;

namespace {

struct KeyCase {
    const char *name;
    const char *outline;
    std::vector<std::string> steps;
    const char *expected; // the outline afterwards
    const char *tree;
};

const KeyCase KEY_CASES[] = {
    {"a flow with an If is typed line by line", "Plan",
     {"{End}", "{Enter}", "Check order?", "{Enter}", "(Yes) Ship it", "{Enter}", "(No) Reject!", "{Enter}", "{S-Tab}",
      "Close"},
     "Plan\nCheck order?\n    (Yes) Ship it\n    (No) Reject!\n  Close\n",
     "Check order?((Yes) Ship it (No) Reject! Close)"},
    {"Enter in the middle splits the line on its level", "Plan\n  Approve order", {"{@1:8}", "{Enter}"},
     "Plan\n  Approve \n  order\n", "Approve (order)"},
    {"Enter at the start of a line opens one above", "Plan\n  A\n  B", {"{@2:0}", "{Enter}", "X"},
     "Plan\n  A\n  X\n  B\n", "A(X(B))"},
    {"Enter at the start of a level-0 line opens a level-0 line above", "Plan\nA\nB", {"{@2:0}", "{Enter}", "X"},
     "Plan\nA\nX\nB\n", "A X B"},
    {"Enter at the end of a level-0 line goes two levels deeper", "Plan\nA", {"{@1:1}", "{Enter}", "B"},
     "Plan\nA\n    B\n", "A(B)"},
    {"Shift+Enter breaks the text inside the line", "Plan\n  A", {"{@1:1}", "{S-Enter}", "B"}, "Plan\n  A\r\nB\n",
     "A\r\nB"},
    {"Tab demotes a box line", "Plan\n  Check?\n    (y) Y\n  Z", {"{@3:0}", "{Tab}"},
     "Plan\n  Check?\n    (y) Y\n    Z\n", "Check?((y) Y(Z))"},
    {"Shift+Tab promotes it again", "Plan\n  Check?\n    (y) Y\n  Z", {"{@3:0}", "{Tab}", "{S-Tab}"},
     "Plan\n  Check?\n    (y) Y\n  Z\n", "Check?((y) Y Z)"},
    {"Tab leaves the title line where it is", "Plan\n  A", {"{@0:0}", "{Tab}"}, "Plan\n  A\n", "A"},
    {"Tab indents a new text line at once", "Plan\n  A", {"{@1:1}", "{Enter}", "{Tab}", "B"}, "Plan\n  A\n    B\n",
     "A(B)"},
    {"Backspace at the start of a deeper line outdents it", "Plan\n  Check?\n    (y) Y\n    Z", {"{@3:0}", "{BS}"},
     "Plan\n  Check?\n    (y) Y\n  Z\n", "Check?((y) Y Z)"},
    {"Backspace at the start of a level-0 line joins it to the line above", "Plan\nA\nB", {"{@2:0}", "{BS}"},
     "Plan\nAB\n", "AB"},
    {"Backspace empties a box line, then deletes the empty line", "Plan\nA\nB", {"{@2:1}", "{BS}", "{BS}", "x"},
     "Plan\nAx\n", "Ax"},
    {"Backspace inside the text only edits it", "Plan\n  Abc", {"{@1:2}", "{BS}"}, "Plan\n  Ac\n", "Ac"},
    {"Delete at the end of a line joins the next line", "Plan\n  A\n  B", {"{@1:1}", "{Del}"}, "Plan\n  AB\n", "AB"},
    {"Delete on an empty line deletes it", "Plan\n  A\n  B", {"{@1:1}", "{Enter}", "{Del}"}, "Plan\n  A\n  B\n",
     "A(B)"},
    {"Up and Down move between lines and commit the text", "Plan\n  A\n  B", {"{@2:1}", "x", "{Up}", "y"},
     "Plan\n  Ay\n  Bx\n", "Ay(Bx)"},
    {"Right at the end goes to the start of the next line", "Plan\n  A\n  B", {"{@1:1}", "{Right}", "x"},
     "Plan\n  A\n  xB\n", "A(xB)"},
    {"Left at the start goes to the end of the line above", "Plan\n  A\n  B", {"{@2:0}", "{Left}", "x"},
     "Plan\n  Ax\n  B\n", "Ax(B)"},
    {"Shift+Down selects two lines and Delete deletes them", "Plan\n  A\n  B\n  C", {"{@1:0}", "{S-Down}", "{Del}"},
     "Plan\n  C\n", "C"},
    {"Shift+Up shrinks the selection again", "Plan\n  A\n  B\n  C", {"{@1:0}", "{S-Down}", "{S-Up}", "{Del}"},
     "Plan\n  B\n  C\n", "B(C)"},
    {"a drag across three lines selects them", "Plan\n  A\n  B\n  C\n  D", {"{drag:1:3}", "{Del}"},
     "Plan\n  D\n", "D"},
    {"Move Down moves a line past the next one", "Plan\n  A\n  B\n  C", {"{@1:0}", "{cmd:32784}"},
     "Plan\n  B\n  A\n  C\n", "B(A(C))"},
    {"Move Up of the line after the title does nothing", "Plan\n  A\n  B", {"{@1:0}", "{cmd:32783}"},
     "Plan\n  A\n  B\n", "A(B)"},
    {"Promote of a level-0 line does nothing", "Plan\nA", {"{@1:0}", "{cmd:32780}"}, "Plan\nA\n", "A"},
};

TEST(OutlineEditor, KeysEditTheOutlineAndTheTreeFollows)
{
    for (const KeyCase &c : KEY_CASES) {
        SCOPED_TRACE(c.name);
        OutlineViewFixture f(c.outline);
        f.Run(c.steps);
        f.Leave();
        EXPECT_EQ(f.Outline(), c.expected);
        EXPECT_EQ(f.Tree(), c.tree);
        EXPECT_EQ(f.doc->model.outline.needsRebuild, 0);
    }
}

TEST(OutlineEditor, ThePaneShowsEveryLineAtItsLevel)
{
    OutlineViewFixture f("Plan\n  Check?\n    (y) Y\n  Z");
    EXPECT_EQ(f.view->GetEditsInUse(), 4);
    EXPECT_EQ(f.Shown(), "Plan\nCheck?\n(y) Y\nZ\n");
    RECT title, branch;
    f.view->GetEdit(0)->GetWindowRect(&title);
    f.view->GetEdit(2)->GetWindowRect(&branch);
    EXPECT_EQ(branch.left - title.left, 2 * MULTI_EDIT_VIEW::INDENT);
    int kind = 0;
    f.view->SendMessage(WMU_GET_VIEW_KIND, 0, reinterpret_cast<LPARAM>(&kind));
    EXPECT_EQ(kind, 3);
    // A click below the last line puts the caret at the end of that line.
    f.view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 300));
    PumpWaitingMessages();
    EXPECT_EQ(Window::GetFocus(), f.view->GetEdit(3));
    int start = 0, end = 0;
    f.view->GetEdit(3)->GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 1);
}

// A head typed with its marker brings the construct's template in; the
// caret goes on in the template's first branch, whose placeholder the
// next keys replace.
TEST(OutlineEditor, TypingGoesOnInTheFirstBranchOfATypedIf)
{
    OutlineViewFixture f("Plan\n  Take the order");
    MACRO_LIBRARY &macros = VANTO_DOC::MacroLibrary();
    ASSERT_EQ(macros.LoadFile(JoinPath(std::getenv("KV_PROGRAM_DIR"), "macro001.tml")), 0);
    f.Run({"{@1:14}", "{Enter}", "Check stock?", "{Enter}", "Ship"});
    f.Leave();
    WriteBytes(f.folder.File("none.tml"), {}); // later tests run without templates
    macros.LoadFile(f.folder.File("none.tml"));
    EXPECT_EQ(f.Outline(), "Plan\n  Take the order\n  Check stock?\n    (Yes) Ship\n    (No) Step\n  \n");
}

// Each step the keys recorded is taken back, and the pane shows the lines
// it had.
TEST(OutlineEditor, UndoTakesTypingBackStepByStep)
{
    OutlineViewFixture f("Plan\n  A\n  B");
    const std::string start = f.Outline();
    f.Run({"{@1:1}", "x", "{Down}"}); // a text change, recorded on leaving the line
    const std::string edited = f.Outline();
    EXPECT_EQ(edited, "Plan\n  Ax\n  B\n");
    f.Run({"{@2:1}", "{Enter}", "C"}); // a new line, after a snapshot; its text, after another
    f.Leave();
    EXPECT_EQ(f.Tree(), "Ax(B(C))");
    f.Run({"{@3:0}", "{BS}"}); // outdented, after a snapshot
    f.Leave();
    EXPECT_EQ(f.Outline(), "Plan\n  Ax\n  B\nC\n");

    f.doc->OnEditUndo();
    PumpWaitingMessages();
    EXPECT_EQ(f.Outline(), "Plan\n  Ax\n  B\n  C\n");
    f.doc->OnEditUndo();
    PumpWaitingMessages();
    EXPECT_EQ(f.Outline(), "Plan\n  Ax\n  B\n  \n");
    f.doc->OnEditUndo();
    PumpWaitingMessages();
    EXPECT_EQ(f.Outline(), edited);
    EXPECT_EQ(f.Tree(), "Ax(B)");
    EXPECT_EQ(f.doc->model.GetCount(), 2);
    EXPECT_EQ(f.Shown(), "Plan\nAx\nB\n");
    while (f.doc->CanUndo())
        f.doc->OnEditUndo();
    PumpWaitingMessages();
    EXPECT_EQ(f.Outline(), start);
    EXPECT_EQ(f.Shown(), "Plan\nA\nB\n");
}

// A click on a head's expand mark hides the lines under it; going to a
// hidden line and undo show them again.
TEST(OutlineEditor, ExpandMarksCollapseAndUndoExpands)
{
    OutlineViewFixture f("Plan\n  Check?\n    (y) Y\n    (n) N\n  Z");
    RECT rect;
    f.view->GetEdit(1)->GetWindowRect(&rect);
    f.view->ScreenToClient(&rect);
    const POINT mark{rect.left - 10, rect.top + f.view->GetLineHeight() / 2};
    f.view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(mark.x, mark.y));
    PumpWaitingMessages();
    EXPECT_EQ(f.Shown(), "Plan\nCheck?\nZ\n");
    EXPECT_EQ(f.Outline(), "Plan\n  Check?\n    (y) Y\n    (n) N\n  Z\n");
    // Going to a hidden line expands its head.
    f.view->GoToLine(3);
    PumpWaitingMessages();
    EXPECT_EQ(f.Shown(), "Plan\nCheck?\n(y) Y\n(n) N\nZ\n");
    ASSERT_NE(f.view->GetCurrentLine(), nullptr);
    EXPECT_STREQ(f.view->GetCurrentLine()->GetText(), "(n) N");
    f.view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(mark.x, mark.y));
    PumpWaitingMessages();
    EXPECT_EQ(f.Shown(), "Plan\nCheck?\nZ\n");
    f.doc->OnEditUndo();
    PumpWaitingMessages();
    EXPECT_EQ(f.Shown(), "Plan\nCheck?\n(y) Y\n(n) N\nZ\n");
    // A click beside the marks of a line without children only moves the caret.
    f.view->GetEdit(4)->GetWindowRect(&rect);
    f.view->ScreenToClient(&rect);
    f.view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rect.left - 10, rect.top + 2));
    PumpWaitingMessages();
    EXPECT_EQ(f.Shown(), "Plan\nCheck?\n(y) Y\n(n) N\nZ\n");
    EXPECT_EQ(Window::GetFocus(), f.view->GetEdit(4));
}

// A grey line runs from beside a head's text to each of its child lines:
// under a flow step, an If whose children are branches and a Tree head.
TEST(OutlineEditor, ConnectorsRunFromEachHeadToItsChildLines)
{
    struct ConnectorCase {
        const char *name;
        const char *outline;
        const char *tree;
        int head;
        std::vector<int> children; // shown lines
    };
    const ConnectorCase cases[] = {
        {"a flow step", "Plan\n  A\n    B", "A(B)", 1, {2}},
        {"an If with branches", "Plan\n  Check?\n    (y) Y\n    (n) N", "Check?((y) Y (n) N)", 1, {2, 3}},
        {"a Tree head", "Plan\n  Team\\\n    Ann\n    Bob", "Team\\(Ann Bob)", 1, {2, 3}},
    };
    for (const ConnectorCase &c : cases) {
        SCOPED_TRACE(c.name);
        OutlineViewFixture f(c.outline);
        ASSERT_EQ(f.Tree(), c.tree);
        RecordingDC dc;
        f.view->OnDraw(&dc);
        const auto lines = dc.CallsNamed("LineTo");
        for (int child : c.children) {
            RECT rect;
            f.view->GetEdit(child)->GetWindowRect(&rect);
            f.view->ScreenToClient(&rect);
            const std::vector<int> across{rect.left - 10, rect.top + f.view->GetLineHeight() / 2};
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto &call) { return call.args == across; }))
                << "line " << child;
        }
    }
}

// Keys typed faster than the pane lays its lines out (they come before the
// layout the last Enter asked for) go on in the new line, at the bottom of
// the pane as in the middle: no line is doubled or split elsewhere, and the
// layout handled late moves no caret.
TEST(OutlineEditor, KeysTypedAheadOfTheLayoutGoOnInTheNewLine)
{
    std::string outline = "Plan";
    for (int i = 1; i <= 40; ++i)
        outline += "\n  S" + std::to_string(i);
    for (const int shown : {3, -1}) { // a line in the middle, the last shown line
        SCOPED_TRACE(shown);
        OutlineViewFixture f(outline);
        const int at = shown > 0 ? shown : f.view->GetEditsInUse() - 1;
        ASSERT_LT(at, 40);
        f.Run({"{@" + std::to_string(at) + ":0}", "{End}"});
        // "|": the queued messages are handled there, between two keys.
        for (const char *typed : {"\rX|0", "\rX1", "\rX2"})
            for (const char *c = typed; *c; ++c)
                if (*c == '|')
                    PumpWaitingMessages();
                else if (Window *focus = Window::GetFocus()) {
                    const HWND handle = focus->GetSafeHwnd();
                    focus->SendMessage(WM_KEYDOWN, *c == '\r' ? VK_RETURN : UINT(*c), 1);
                    if (IsWindow(handle))
                        focus->SendMessage(WM_CHAR, UINT(*c), 1);
                }
        PumpWaitingMessages();
        f.Leave();
        std::string expected = "Plan\n";
        for (int i = 1; i <= 40; ++i) {
            expected += "  S" + std::to_string(i) + "\n";
            if (i == at)
                expected += "  X0\n  X1\n  X2\n";
        }
        EXPECT_EQ(f.Outline(), expected);
    }
}

// A line longer than the pane is wide wraps inside its window, which grows
// to its rows and pushes the next line down; the pane never scrolls
// across, and Up and Down go through the rows. A narrower pane wraps it to
// more rows.
TEST(OutlineEditor, LongLinesWrapInsideTheirWindows)
{
    OutlineViewFixture f("Plan\n  A\n  B");
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += " word" + std::to_string(i);
    f.Run({"{@1:1}", text});
    OUTLINE_ITEM_EDIT *edit = f.view->GetEdit(1);
    RECT rect, next, client;
    edit->GetWindowRect(&rect);
    f.view->ScreenToClient(&rect);
    f.view->GetEdit(2)->GetWindowRect(&next);
    f.view->ScreenToClient(&next);
    f.view->GetClientRect(&client);
    const int rows = edit->GetLineCount();
    EXPECT_GT(rows, 2);
    EXPECT_LE(rect.right, client.right);
    EXPECT_EQ(rect.bottom - rect.top, rows * f.view->GetLineHeight());
    EXPECT_EQ(next.top, rect.bottom);
    EXPECT_EQ(f.view->GetScrollPosition().x, 0);
    EXPECT_EQ(f.view->GetScrollLimit(SB_HORZ), 0);
    EXPECT_EQ(Window::GetFocus(), edit);
    // Up and Down move between the rows of the line before they leave it.
    f.Run({"{Up}"});
    EXPECT_EQ(Window::GetFocus(), edit);
    EXPECT_EQ(edit->GetCaretRow(), rows - 2);
    f.Run({"{Down}", "{Down}"});
    EXPECT_EQ(Window::GetFocus(), f.view->GetEdit(2));
    f.frame->MoveWindow(0, 0, 400, 480);
    f.frame->RecalcLayout();
    PumpWaitingMessages();
    EXPECT_GT(f.view->GetEdit(1)->GetLineCount(), rows);
    f.Leave();
    EXPECT_EQ(f.Outline(), "Plan\n  A" + text + "\n  B\n");
}

// A pane sized while it is hidden (a splitter row closed and opened
// again) measures its lines at the width it is given, not at the width
// its line windows last had on screen: rows counted at an old, narrow
// width would space the lines out once the pane shows again.
TEST(OutlineEditor, LinesSizedWhileHiddenWrapAtTheNewWidth)
{
    std::string text = "Plan\n  A";
    for (int i = 0; i < 12; ++i)
        text += " word" + std::to_string(i);
    OutlineViewFixture f(text + "\n  B");
    const auto rowsOf = [&f](int index) {
        RECT rect;
        f.view->GetEdit(index)->GetWindowRect(&rect);
        return int(rect.bottom - rect.top) / f.view->GetLineHeight();
    };
    const struct {
        int shown, hidden; // pane widths
        bool wraps;        // at the hidden width
    } cases[] = {{160, 640, false}, {640, 160, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hidden);
        f.view->MoveWindow(0, 0, c.shown, 480);
        PumpWaitingMessages();
        ASSERT_EQ(rowsOf(1) > 1, !c.wraps);
        f.view->ShowWindow(SW_HIDE);
        f.view->MoveWindow(0, 0, c.hidden, 480);
        EXPECT_EQ(rowsOf(1) > 2, c.wraps);
        EXPECT_EQ(rowsOf(2), 1);
        f.view->ShowWindow(SW_SHOW); // the frame may lay the pane out again
        PumpWaitingMessages();
        EXPECT_EQ(rowsOf(1), f.view->GetEdit(1)->GetLineCount());
    }
}

// The last shown line wrapping below the pane brings the lines up until
// its caret shows.
TEST(OutlineEditor, WrappingBelowTheBottomEdgeScrollsDown)
{
    std::string outline = "Plan";
    for (int i = 1; i <= 80; ++i)
        outline += "\n  Step " + std::to_string(i);
    OutlineViewFixture f(outline);
    RECT client;
    f.view->GetClientRect(&client);
    int last = f.view->GetEditsInUse() - 1;
    RECT rect;
    for (;; --last) { // the last window wholly inside the pane
        f.view->GetEdit(last)->GetWindowRect(&rect);
        f.view->ScreenToClient(&rect);
        if (rect.bottom <= client.bottom)
            break;
    }
    const std::string line = f.view->GetEdit(last)->GetText();
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += " more" + std::to_string(i);
    f.Run({"{@" + std::to_string(last) + ":" + std::to_string(line.size()) + "}", text});
    EXPECT_GT(f.view->GetFirstShownLine(), 0);
    OUTLINE_ITEM_EDIT *edit = static_cast<OUTLINE_ITEM_EDIT *>(Window::GetFocus());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetText(), line + text);
    edit->GetWindowRect(&rect);
    f.view->ScreenToClient(&rect);
    EXPECT_LE(rect.bottom, client.bottom);
}

// A goto connection deleted elsewhere takes its goto and label lines along;
// no edit window keeps them.
TEST(OutlineEditor, LinesDeletedElsewhereLeaveTheirWindows)
{
    OutlineViewFixture f("Plan\n  A\n  >L0000\n  -L0000\n  B");
    auto *connection = static_cast<CONNECTION_LINE *>(f.doc->model.gotoConnections.GetHead());
    ASSERT_NE(connection, nullptr);
    const OUTLINE_ITEM *gotoLine = f.view->GetEdit(2)->GetLine();
    const OUTLINE_ITEM *labelLine = f.view->GetEdit(3)->GetLine();
    f.doc->model.RemoveGotoOfLine(connection);
    EXPECT_EQ(f.view->FindEditForItem(gotoLine), nullptr);
    EXPECT_EQ(f.view->FindEditForItem(labelLine), nullptr);
    f.view->SendMessage(WMU_EDIT_TEXT);
    EXPECT_EQ(f.Shown(), "Plan\nA\nB\n");
}

// A long outline: the pane scrolls to a line beyond the shown ones, keeps
// its place for a shown one, and Ctrl+Home goes back to the top.
TEST(OutlineEditor, ScrollsToLinesBeyondTheShownOnes)
{
    std::string outline = "Plan";
    for (int i = 1; i <= 80; ++i)
        outline += "\n  Step " + std::to_string(i);
    OutlineViewFixture f(outline);
    const int shown = f.view->GetEditsInUse();
    ASSERT_GT(shown, 5);
    ASSERT_LT(shown, 60);
    f.view->ScrollToLine(3, TRUE);
    EXPECT_EQ(f.view->GetScrollPosition().y, 0);
    f.view->ScrollToLine(70, TRUE);
    f.view->SendMessage(WMU_EDIT_TEXT);
    EXPECT_EQ(f.view->GetFirstShownLine(), 70);
    EXPECT_EQ(f.view->GetEdit(0)->GetText(), "Step 70");
    f.view->ScrollToLine(71, TRUE);
    EXPECT_EQ(f.view->GetScrollPosition().y, 70);

    f.view->GetEdit(0)->SetFocus();
    SetKeyStateForTest(VK_CONTROL, true);
    f.view->GetEdit(0)->SendMessage(WM_KEYDOWN, VK_HOME, 1);
    SetKeyStateForTest(VK_CONTROL, false);
    PumpWaitingMessages();
    EXPECT_EQ(f.view->GetFirstShownLine(), 0);
    EXPECT_EQ(f.view->GetEdit(0)->GetText(), "Plan");
}

} // namespace
