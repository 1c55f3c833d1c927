// The outline pane inside a document window: the keyboard focus follows the
// caret to every new line whatever pane was clicked before; the main
// frame's Cut, Copy and Paste reach the line editor with the focus, and
// pasted lines become outline lines; the canvas follows the current line.
// Typing in a line or in the canvas's in-place editor is a change that
// Save takes, Close asks about and Undo takes back.
#include "canvas_fixture.h"
#include "model/tree_fixture.h"
#include "app/decorated_frame.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/deploy_table.h"
#include "model/deploy_table_list.h"
#include "model/outline_item.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/input_state.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/framework_ids.h"
#include "platform/win_math.h"
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include "views/multi_edit_view.h"
#include "views/outline_item_edit.h"

namespace {

class OutlinePaneTest : public CanvasTest {
protected:
    void OpenOutline()
    {
        OpenSample();
        outline = dynamic_cast<MULTI_EDIT_VIEW *>(document->FindView(VIEW_KIND_OUTLINE));
        ASSERT_NE(outline, nullptr);
        PumpWaitingMessages();
    }

    // A press and release of the left button, as the toolkit delivers it.
    static void Click(Window *window, POINT at)
    {
        const LPARAM point = MAKELPARAM(at.x, at.y);
        window->SendMessage(WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
        window->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
        window->SendMessage(WM_LBUTTONUP, 0, point);
        PumpWaitingMessages();
    }

    // Keys and characters go to the window with the keyboard focus.
    static void Key(UINT key, UINT character = 0)
    {
        if (Window *focus = Window::GetFocus()) {
            const HWND handle = focus->GetSafeHwnd();
            focus->SendMessage(WM_KEYDOWN, key, 1);
            if (character && IsWindow(handle))
                focus->SendMessage(WM_CHAR, character, 1);
        }
        PumpWaitingMessages();
    }

    static void Type(const std::string &text)
    {
        for (char c : text)
            if (Window *focus = Window::GetFocus())
                focus->SendMessage(WM_CHAR, static_cast<unsigned char>(c), 1);
        PumpWaitingMessages();
    }

    // Whether the main frame's Edit menu offers the command now.
    bool Offered(UINT id) const
    {
        auto *frame = dynamic_cast<DECORATED_FRAME *>(app->GetMainWnd());
        Menu *edit = frame->diagramMenu.GetSubMenu(1);
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit->GetSafeHmenu()), 1);
        return !(edit->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED);
    }

    // The command, then the relayout and the rebuild it posts.
    void Command(UINT id) const
    {
        app->GetMainWnd()->SendMessage(WM_COMMAND, id);
        PumpWaitingMessages();
        PumpWaitingMessages();
    }

    static void SetClipboard(const char *text) { QGuiApplication::clipboard()->setText(QString::fromLatin1(text)); }

    // A key as the toolkit delivers it to the window with the focus: the
    // frame's accelerators see it first, then the window's key messages.
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = QString())
    {
        Window *focus = Window::GetFocus();
        ASSERT_NE(focus, nullptr);
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(focus->Widget(), &down);
        if (Window *now = Window::GetFocus()) {
            QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QApplication::sendEvent(now->Widget(), &up);
        }
        PumpWaitingMessages();
    }

    static void PressKeys(const std::string &text)
    {
        for (char c : text) {
            const QChar character = QChar::fromLatin1(c);
            const int key = character.isLetter() ? Qt::Key_A + (character.toUpper().unicode() - 'A')
                            : c == ' '          ? Qt::Key_Space
                                                : Qt::Key_unknown;
            Press(key, Qt::NoModifier, QString(character));
        }
    }

    // The outline's lines, two blanks a level.
    std::string Outline() const
    {
        std::string out;
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(document->model.outline))
            out += std::string(size_t(line->level) * 2, ' ') + line->GetText() + "\n";
        return out;
    }

    // The texts of the outline's lines, one a line.
    std::string Lines() const { return LinesOf(document->model.outline); }
    static std::string LinesOf(OUTLINE_LIST &outline)
    {
        std::string out;
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(outline))
            out += std::string(line->GetText()) + "\n";
        return out;
    }

    // Whether the canvas window shows any part of the box.
    bool Shown(const BOX *box) const
    {
        RECT visible{}, overlap{};
        canvas->GetClientRect(&visible);
        const POINT scroll = canvas->GetDeviceScrollPosition();
        OffsetRect(&visible, scroll.x, scroll.y);
        canvas->zoomMapper.RectToCanvas(visible);
        const RECT rect = box->GetRect();
        return IntersectRect(&overlap, &rect, &visible);
    }

    void ScrollCanvasAway() const
    {
        canvas->ScrollToPosition(POINT{canvas->GetScrollLimit(SB_HORZ), canvas->GetScrollLimit(SB_VERT)});
        PumpWaitingMessages();
    }

    OUTLINE_ITEM *Line(const std::string &text) const
    {
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(document->model.outline))
            if (text == line->GetText())
                return line;
        return nullptr;
    }

    // The texts of the outline's lines as the sample file holds them now.
    std::string SavedLines() const
    {
        VANTO_DOC saved;
        if (!saved.OnOpenDocument(samplePath.c_str()))
            return {};
        return LinesOf(saved.model.outline);
    }

    OUTLINE_ITEM_EDIT *LastEdit() const { return outline->GetEdit(outline->GetEditsInUse() - 1); }

    MULTI_EDIT_VIEW *outline = nullptr;
};

// The canvas clicked, then the last line reached in three ways: a click on
// its editor, the focus given to the editor without a click, the document
// window's outline pane activated again. Enter and typing fill a new line
// every time, and the focus stays with the caret.
TEST_F(OutlinePaneTest, TypingFollowsTheCaretToEveryNewLineWhateverWasClickedBefore)
{
    OpenOutline();
    const std::string before = Lines();
    const char *ways[] = {"click", "focus", "activate"};
    for (const char *way : ways) {
        SCOPED_TRACE(way);
        Click(canvas, POINT{40, 40});
        ASSERT_EQ(window->GetActiveView(), canvas);
        OUTLINE_ITEM_EDIT *last = LastEdit();
        const std::string lastText = last->GetText();
        if (std::string(way) == "click") {
            Click(last, POINT{2, 2});
        } else if (std::string(way) == "focus") {
            last->SetFocus();
            PumpWaitingMessages();
        } else {
            outline->currentEdit = outline->GetEditsInUse() - 1;
            window->SetActiveView(outline);
            PumpWaitingMessages();
            EXPECT_EQ(Window::GetFocus(), last);
        }
        Key(VK_END);
        Key(VK_RETURN, '\r');
        Type(std::string("Step ") + way);
        ASSERT_EQ(Window::GetFocus(), LastEdit());
        EXPECT_EQ(LastEdit()->GetText(), std::string("Step ") + way);
        EXPECT_EQ(LastEdit()->GetLine()->PrevLine()->GetText(), lastText);
    }
    outline->CommitFocusedEdit();
    EXPECT_EQ(Lines(), before + "Step click\nStep focus\nStep activate\n");
}

// A construct head typed and ended with Enter gets its template below it,
// on a new line as on a line that had a box already; the head's box takes
// the construct type.
TEST_F(OutlinePaneTest, EnterAfterATypedHeadInsertsItsTemplate)
{
    OpenOutline();
    struct Case {
        const char *how;
        const char *head;
        int type;
    } const cases[] = {{"new line", "Paid in full?", BOX_IF},
                       {"box line", "Send the invoice:", BOX_CASE},
                       {"new line", "Ask again;", BOX_IF}}; // a Loop: an If whose first step goes back
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        OUTLINE_ITEM_EDIT *edit = LastEdit();
        if (std::string(c.how) == "box line")
            edit = outline->FindEditForItem(Line("Send the invoice"));
        Click(edit, POINT{2, 2});
        Key(VK_END);
        if (std::string(c.how) == "new line") {
            Key(VK_RETURN, '\r');
            Type(c.head);
        } else {
            Type(":");
        }
        Key(VK_RETURN, '\r');
        PumpWaitingMessages();
        OUTLINE_ITEM *head = Line(c.head);
        ASSERT_NE(head, nullptr) << Outline();
        ASSERT_NE(head->NextLine(), nullptr) << Outline();
        EXPECT_EQ(head->NextLine()->level, head->level + 1) << Outline();
        ASSERT_NE(head->GetBox(), nullptr);
        EXPECT_EQ(head->GetBox()->attributes.constructType, c.type);
    }
    EXPECT_EQ(Model().gotoConnections.GetCount(), 1);
}

constexpr UINT ID_CUT = 57635, ID_COPY = 57634, ID_PASTE = 32803, ID_PASTE_AS_TEXT = 34189, ID_DELETE = 32808;

// Ctrl+X, Ctrl+C and Ctrl+V are the frame's commands: the Edit menu offers
// Cut and Copy while the line editor has text selected and Paste while the
// clipboard has text, and they act on that editor's text.
TEST_F(OutlinePaneTest, EditCommandsActOnTheFocusedLineEditor)
{
    OpenOutline();
    QGuiApplication::clipboard()->clear();
    Click(canvas, POINT{40, 40});
    OUTLINE_ITEM_EDIT *edit = outline->GetEdit(1);
    ASSERT_EQ(edit->GetText(), "Take the order");
    Click(edit, POINT{2, 2});
    EXPECT_TRUE(Offered(ID_COPY)); // without a text selection: the line with its box
    EXPECT_FALSE(Offered(ID_PASTE));
    edit->SetSel(4, 8);
    EXPECT_TRUE(Offered(ID_CUT));
    EXPECT_TRUE(Offered(ID_COPY));
    Command(ID_COPY);
    EXPECT_EQ(GetClipboardText(), " the");
    EXPECT_TRUE(Offered(ID_PASTE));
    Command(ID_CUT);
    EXPECT_EQ(edit->GetText(), "Take order");
    EXPECT_STREQ(edit->GetLine()->GetText(), "Take order"); // committed at once
    EXPECT_EQ(edit->GetText(), "Take order");
    edit->SetSel(10, 10);
    Command(ID_PASTE);
    EXPECT_STREQ(edit->GetLine()->GetText(), "Take order the");
    document->OnEditUndo();
    PumpWaitingMessages();
    EXPECT_STREQ(outline->GetEdit(1)->GetLine()->GetText(), "Take order");

    // The line editor's own menu offers the same commands through the frame.
    Menu *chosen = nullptr;
    SetPopupMenuScript([&](Menu *popup, POINT) -> UINT {
        chosen = popup;
        return popup->GetMenuState(ID_PASTE_AS_TEXT, MF_BYCOMMAND) & MF_GRAYED ? 0 : ID_PASTE_AS_TEXT;
    });
    edit = outline->GetEdit(1);
    edit->SetSel(0, 0);
    edit->SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(5, 5));
    PumpWaitingMessages();
    SetPopupMenuScript(nullptr);
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(edit->GetLine()->GetText(), " theTake order");
    QGuiApplication::clipboard()->clear();
}

// Delete in the outline is offered as Cut is: a part of one line's text goes
// alone, and Backspace over two selected lines (which hands Delete to the
// frame) takes both lines with their boxes; undo brings them back.
TEST_F(OutlinePaneTest, DeleteReachesTheOutline)
{
    OpenOutline();
    QGuiApplication::clipboard()->clear();
    OUTLINE_ITEM_EDIT *edit = outline->GetEdit(1);
    ASSERT_EQ(edit->GetText(), "Take the order");
    Click(edit, POINT{2, 2});
    EXPECT_TRUE(Offered(ID_DELETE));
    edit->SetSel(4, 8);
    Command(ID_DELETE);
    EXPECT_STREQ(edit->GetLine()->GetText(), "Take order");
    ASSERT_NE(Line("Take order"), nullptr);
    EXPECT_NE(Line("Take order")->GetBox(), nullptr);
    EXPECT_EQ(GetClipboardText(), "");

    const std::string before = Outline();
    const std::string first = outline->GetEdit(1)->GetText(), second = outline->GetEdit(2)->GetText();
    const size_t boxes = document->model.Boxes().size();
    const size_t doomedBoxes = (Line(first)->GetBox() ? 1 : 0) + (Line(second)->GetBox() ? 1 : 0);
    Click(outline->GetEdit(1), POINT{2, 2});
    SetKeyStateForTest(VK_SHIFT, true);
    Key(VK_DOWN);
    SetKeyStateForTest(VK_SHIFT, false);
    ASSERT_EQ(outline->CountSelectedLines(), 2);
    Key(VK_BACK, '\b');
    PumpWaitingMessages();
    EXPECT_EQ(Line(first), nullptr);
    EXPECT_EQ(Line(second), nullptr);
    EXPECT_EQ(document->model.Boxes().size(), boxes - doomedBoxes);
    document->OnEditUndo();
    PumpWaitingMessages();
    EXPECT_EQ(Outline(), before);
}

// Several lines pasted become lines after the current one at its level plus
// their leading tabs, each with its box, and the diagram is rebuilt; undo
// takes them back. One line goes into the current line's text.
TEST_F(OutlinePaneTest, PastedLinesBecomeOutlineLines)
{
    OpenOutline();
    const std::string before = Outline();
    const int boxes = Model().GetCount();
    OUTLINE_ITEM_EDIT *edit = outline->GetEdit(5);
    ASSERT_EQ(edit->GetText(), "Send the invoice");
    Click(edit, POINT{2, 2});
    SetClipboard("Check payment?\r\n\t(Yes) Accept  \n\t(No) Refuse\r\n  Archive\r\n");
    Command(ID_PASTE);
    EXPECT_EQ(Outline(), before + "  Check payment?\n    (Yes) Accept\n    (No) Refuse\n  Archive\n");
    EXPECT_EQ(Model().GetCount(), boxes + 4);
    EXPECT_EQ(Model().outline.needsRebuild, 0);
    EXPECT_EQ(kvtest::Shape(&Model().treeRoot), "Take the order(In stock?((Yes) Ship it (No) Reorder Send the "
                                                 "invoice(Check payment?((Yes) Accept (No) Refuse Archive))))");
    EXPECT_STREQ(outline->GetCurrentLine()->GetText(), "Check payment?");
    EXPECT_EQ(Window::GetFocus(), outline->FindEditForItem(outline->GetCurrentLine()));
    document->OnEditUndo();
    PumpWaitingMessages();
    EXPECT_EQ(Outline(), before);
    EXPECT_EQ(Model().GetCount(), boxes);

    SetClipboard("urgent ");
    edit = outline->GetEdit(5);
    Click(edit, POINT{2, 2});
    edit->SetSel(5, 5);
    Command(ID_PASTE);
    EXPECT_STREQ(edit->GetLine()->GetText(), "Send urgent the invoice");
    EXPECT_EQ(Model().GetCount(), boxes);
    QGuiApplication::clipboard()->clear();
}

// A current line whose box the canvas does not show brings the box to the
// middle of the canvas, as does the rebuild after an outline change; a box
// the canvas shows already stays where it is.
TEST_F(OutlinePaneTest, TheCanvasFollowsTheCurrentLine)
{
    OpenOutline();
    canvas->ApplyZoom(200);
    PumpWaitingMessages();
    const BOX *box = outline->GetEdit(1)->GetLine()->GetBox();
    ASSERT_NE(box, nullptr);
    ScrollCanvasAway();
    ASSERT_FALSE(Shown(box));
    Click(outline->GetEdit(1), POINT{2, 2});
    EXPECT_TRUE(Shown(box));
    const POINT shown = canvas->GetDeviceScrollPosition();
    Click(outline->GetEdit(2), POINT{2, 2});
    EXPECT_TRUE(Shown(outline->GetEdit(2)->GetLine()->GetBox()));
    EXPECT_EQ(canvas->GetDeviceScrollPosition().x, shown.x);
    EXPECT_EQ(canvas->GetDeviceScrollPosition().y, shown.y);

    ScrollCanvasAway();
    outline->SendMessage(WMU_OUTLINE_CHANGED, MULTI_EDIT_VIEW::VIEW_KIND);
    PumpWaitingMessages();
    EXPECT_TRUE(Shown(outline->GetEdit(2)->GetLine()->GetBox()));
    // Nothing moves while the canvas draws nothing.
    ScrollCanvasAway();
    const POINT away = canvas->GetDeviceScrollPosition();
    canvas->drawEnabled = 0;
    canvas->SendMessage(WMU_SHOW_CURRENT_ITEM);
    EXPECT_EQ(canvas->GetDeviceScrollPosition().y, away.y);
    canvas->drawEnabled = 1;
}

// Delete of a box on the canvas takes its line out of the pane at once:
// the windows show the lines that are left, with no gap where it was.
TEST_F(OutlinePaneTest, ABoxDeletedOnTheCanvasLeavesThePane)
{
    OpenOutline();
    OUTLINE_ITEM *doomed = outline->GetEdit(2)->GetLine();
    const std::string text = doomed->GetText();
    ASSERT_NE(doomed->GetBox(), nullptr);
    document->currentObject.Set(0, doomed->GetBox());
    canvas->SendMessage(WM_COMMAND, 32808);
    PumpWaitingMessages();
    ASSERT_EQ(Line(text), nullptr);
    std::string shown, lines;
    for (int i = 0; i < outline->GetEditsInUse(); ++i)
        shown += outline->GetEdit(i)->GetText() + "\n";
    for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(document->model.outline))
        if (line->visible && lines.size() < shown.size())
            lines += std::string(line->GetText()) + "\n";
    EXPECT_EQ(shown, lines);
}

// Each Undo takes back one committed change and gives back exactly the
// state before it: a line that wrapped while it was typed and was ended
// with Enter, a line ended with Enter, a line left by a click on the canvas.
TEST_F(OutlinePaneTest, EachUndoTakesBackOneCommittedLine)
{
    OpenOutline();
    std::vector<std::string> states{Outline()};
    Click(outline->GetEdit(5), POINT{2, 2});
    Press(Qt::Key_End);
    Press(Qt::Key_Return, Qt::NoModifier, "\r");
    states.push_back(Outline());
    OUTLINE_ITEM_EDIT *edit = dynamic_cast<OUTLINE_ITEM_EDIT *>(Window::GetFocus());
    ASSERT_NE(edit, nullptr);
    const int rows = edit->GetLineCount();
    for (int words = 0; edit->GetLineCount() == rows && words < 200; ++words)
        PressKeys("delivery ");
    ASSERT_GT(edit->GetLineCount(), rows) << "the line never wrapped";
    PressKeys("slot");
    Press(Qt::Key_Return, Qt::NoModifier, "\r");
    states.push_back(Outline());
    PressKeys("Line A");
    Press(Qt::Key_Return, Qt::NoModifier, "\r");
    states.push_back(Outline());
    PressKeys("Line B");
    Click(canvas, POINT{40, 40});
    ASSERT_NE(Line("Line B"), nullptr);
    ASSERT_NE(Line("Line B")->GetBox(), nullptr);
    for (size_t i = states.size(); i-- > 0;) {
        Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Outline(), states[i]) << "undo " << states.size() - i;
    }
    EXPECT_FALSE(document->CanUndo());
}

// A line backspaced to empty and typed again is one typing: one Undo gives
// back the line as it was before (the title; a box line with its box, its
// id and its notes), never the emptied line nor a line without its box.
TEST_F(OutlinePaneTest, ALineTypedThroughEmptyIsOneUndoStep)
{
    OpenOutline();
    struct Case {
        int edit;
        const char *typed;
        bool enter;
    } const cases[] = {{0, "Wrap test", true}, {1, "Beta", false}}; // the title, a box line
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        OUTLINE_ITEM *line = outline->GetEdit(c.edit)->GetLine();
        ASSERT_NE(line, nullptr);
        const std::string text = line->GetText();
        BOX *box = line->GetBox();
        if (box)
            box->SetNotes("Call first");
        const int id = box ? box->boxId : 0, boxes = Model().GetCount();
        const std::string before = Outline();
        const int steps = document->undoSteps.GetCount();
        Click(outline->FindEditForItem(line), POINT{2, 2});
        Press(Qt::Key_End);
        for (size_t i = 0; i < text.size(); ++i)
            Press(Qt::Key_Backspace, Qt::NoModifier, "\b");
        PressKeys(c.typed);
        if (c.enter)
            Press(Qt::Key_Return, Qt::NoModifier, "\r");
        Click(canvas, POINT{40, 40});
        ASSERT_NE(Line(c.typed), nullptr) << Outline();
        Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Outline(), before);
        EXPECT_EQ(document->undoSteps.GetCount(), steps);
        EXPECT_EQ(Model().GetCount(), boxes);
        OUTLINE_ITEM *back = Line(text);
        ASSERT_NE(back, nullptr);
        if (box) {
            ASSERT_NE(back->GetBox(), nullptr);
            EXPECT_EQ(back->GetBox()->boxId, id);
            EXPECT_STREQ(back->GetBox()->GetNotes(), "Call first");
        }
    }
}

// While a line holds typing no commit has taken, Ctrl+Z and Edit > Undo
// take back that typing in the line editor and leave the diagram's steps
// alone; once the typing is gone, they reach the diagram's last step.
TEST_F(OutlinePaneTest, UndoWhileALineHoldsTypingTakesBackTheTyping)
{
    OpenOutline();
    Click(outline->GetEdit(5), POINT{2, 2});
    Press(Qt::Key_End);
    Press(Qt::Key_Return, Qt::NoModifier, "\r"); // a step of the diagram's
    ASSERT_TRUE(document->CanUndo());
    const std::string before = Outline();
    OUTLINE_ITEM_EDIT *edit = outline->GetEdit(1);
    Click(edit, POINT{2, 2});
    Press(Qt::Key_End);
    PressKeys(" now");
    ASSERT_EQ(edit->GetText(), "Take the order now");
    const int steps = document->undoSteps.GetCount();
    EXPECT_TRUE(Offered(ID_EDIT_UNDO));
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(edit->GetText(), "Take the order now");
    for (int i = 0; i < 8 && edit->GetText() != "Take the order"; ++i)
        Command(ID_EDIT_UNDO); // Edit > Undo
    EXPECT_EQ(edit->GetText(), "Take the order");
    EXPECT_EQ(document->undoSteps.GetCount(), steps);
    EXPECT_EQ(Outline(), before);
    EXPECT_TRUE(Offered(ID_EDIT_UNDO)); // the diagram's step is next
    Click(canvas, POINT{40, 40});
    EXPECT_EQ(document->undoSteps.GetCount(), steps); // nothing was changed
}

// Typing that no commit has taken yet is saved by Save and asked about at
// Exit, never lost.
TEST_F(OutlinePaneTest, TypingNotYetCommittedIsSavedAndAskedAbout)
{
    OpenOutline();
    OUTLINE_ITEM_EDIT *edit = outline->GetEdit(1);
    Click(edit, POINT{2, 2});
    Press(Qt::Key_End);
    PressKeys(" now");
    SetMessageBoxScript([](const MessageBoxRequest &) { return IDYES; }); // boxes too small: save anyway
    Press(Qt::Key_S, Qt::ControlModifier);
    SetMessageBoxScript({});
    EXPECT_FALSE(document->IsModified());
    const auto &boxes = Model().Boxes();
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(),
                            [](const BOX *box) { return std::string(box->GetText()) == "Take the order now"; }));

    Press(Qt::Key_End);
    PressKeys(" again");
    std::vector<std::string> asked;
    SetMessageBoxScript([&asked](const MessageBoxRequest &request) {
        asked.push_back(request.text);
        return IDCANCEL;
    });
    EXPECT_FALSE(app->SaveAllModified());
    SetMessageBoxScript({});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("Save changes"), std::string::npos);
    document->SetModifiedFlag(FALSE);
}

// An Undo after Save takes the diagram away from the saved file: Close
// asks, and Yes saves what the Undo gave back.
TEST_F(OutlinePaneTest, UndoAfterSaveIsAChangeToSave)
{
    OpenOutline();
    Click(outline->FindEditForItem(Line("Send the invoice")), POINT{2, 2});
    Press(Qt::Key_End);
    PressKeys(" now");
    std::vector<std::string> asked;
    SetMessageBoxScript([&asked](const MessageBoxRequest &request) {
        asked.push_back(request.text);
        return IDYES; // boxes too small: save anyway; save the changes: yes
    });
    Press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(document->IsModified());
    ASSERT_NE(Line("Send the invoice now"), nullptr);
    Press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(Line("Send the invoice"), nullptr) << Outline();
    EXPECT_TRUE(document->IsModified());
    asked.clear();
    Command(ID_FILE_CLOSE);
    SetMessageBoxScript({});
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(),
                            [](const std::string &text) { return text.find("Save changes") != std::string::npos; }));
    EXPECT_EQ(SavedLines().find("Send the invoice now"), std::string::npos);
    EXPECT_NE(SavedLines().find("Send the invoice\n"), std::string::npos);
}

// A comment or a directive typed into an empty line, left with a click,
// is a change: Save writes it and Close asks about it.
TEST_F(OutlinePaneTest, ACommentTypedIntoAnEmptyLineIsSaved)
{
    OpenOutline();
    SetMessageBoxScript([](const MessageBoxRequest &) { return IDYES; }); // boxes too small: save anyway
    for (const char *typed : {"{another comment}", "{*ATTACH x}"}) {
        SCOPED_TRACE(typed);
        Click(outline->FindEditForItem(Line("Send the invoice")), POINT{2, 2});
        Press(Qt::Key_End);
        Press(Qt::Key_Return, Qt::NoModifier, "\r");
        Press(Qt::Key_S, Qt::ControlModifier);
        ASSERT_FALSE(document->IsModified());
        OUTLINE_ITEM *empty = Line("");
        ASSERT_NE(empty, nullptr) << Outline();
        Click(canvas, POINT{40, 40});
        Click(outline->FindEditForItem(empty), POINT{2, 2});
        PressKeys(typed);
        Click(canvas, POINT{40, 40});
        ASSERT_NE(Line(typed), nullptr) << Outline();
        EXPECT_TRUE(document->IsModified());
        Press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(document->IsModified());
        EXPECT_NE(SavedLines().find(std::string(typed) + "\n"), std::string::npos) << SavedLines();
    }
    SetMessageBoxScript({});
}

// The in-place editor over a box: Ctrl+S takes its typing and saves, the
// editor staying open; once Enter has committed the edit, Undo is offered
// at once (Edit menu, toolbar) and Ctrl+Z takes the edit back.
TEST_F(OutlinePaneTest, SaveAndUndoReachTheTypingInPlace)
{
    OpenOutline();
    const BOX *box = Line("Send the invoice")->GetBox();
    ASSERT_NE(box, nullptr);
    const POINT scroll = canvas->GetDeviceScrollPosition();
    const POINT centre{canvas->zoomMapper.ToDevice(box->x) - scroll.x, canvas->zoomMapper.ToDevice(box->y) - scroll.y};
    Click(canvas, centre);
    canvas->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    canvas->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    PumpWaitingMessages();
    ASSERT_TRUE(canvas->boxEdit.IsActive());
    ASSERT_EQ(Window::GetFocus(), &canvas->boxEdit);
    Press(Qt::Key_End);
    PressKeys(" now");
    SetMessageBoxScript([](const MessageBoxRequest &) { return IDYES; }); // boxes too small: save anyway
    Press(Qt::Key_S, Qt::ControlModifier);
    SetMessageBoxScript({});
    EXPECT_FALSE(document->IsModified());
    EXPECT_NE(SavedLines().find("Send the invoice now\n"), std::string::npos) << SavedLines();
    EXPECT_TRUE(canvas->boxEdit.IsActive());

    PressKeys(" today");
    Press(Qt::Key_Return, Qt::NoModifier, "\r");
    ASSERT_FALSE(canvas->boxEdit.IsActive());
    ASSERT_NE(Line("Send the invoice now today"), nullptr) << Outline();
    EXPECT_TRUE(document->IsModified());
    EXPECT_TRUE(Offered(ID_EDIT_UNDO));
    app->OnIdle(0);
    EXPECT_TRUE(dynamic_cast<DECORATED_FRAME *>(app->GetMainWnd())->mainToolbar.IsButtonEnabled(ID_EDIT_UNDO));
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(Line("Send the invoice now"), nullptr) << Outline();
    document->SetModifiedFlag(FALSE);
}

// Paste of a very long line into a line editor and Undo: the box and the
// deployment table that grew for it are as they were.
TEST_F(OutlinePaneTest, UndoOfAPastedLongLineGivesBackTheTableAndTheBox)
{
    OpenOutline();
    DEPLOY_TABLE_SETTINGS settings;
    ASSERT_NE(document->InsertDeployTable(settings), nullptr);
    PumpWaitingMessages();
    PumpWaitingMessages();
    DEPLOY_TABLE *table = Model().deployTables.First();
    ASSERT_NE(table, nullptr);
    const RECT tableBefore = table->GetRect();
    const BOX *box = outline->GetEdit(1)->GetLine()->GetBox();
    const RECT boxBefore = box->GetRect();
    const std::string before = Outline();
    OUTLINE_ITEM_EDIT *edit = outline->GetEdit(1);
    Click(edit, POINT{2, 2});
    Press(Qt::Key_End);
    const std::string longLine(100000, 'x');
    SetClipboard(longLine.c_str());
    Command(ID_PASTE);
    ASSERT_EQ(std::string(Line("Take the order" + longLine) ? "pasted" : ""), "pasted");
    Press(Qt::Key_Z, Qt::ControlModifier);
    PumpWaitingMessages();
    EXPECT_EQ(Outline(), before);
    table = Model().deployTables.First();
    ASSERT_NE(table, nullptr);
    const RECT tableAfter = table->GetRect();
    EXPECT_EQ(tableAfter.bottom - tableAfter.top, tableBefore.bottom - tableBefore.top);
    EXPECT_EQ(tableAfter.right - tableAfter.left, tableBefore.right - tableBefore.left);
    const RECT boxAfter = Line("Take the order")->GetBox()->GetRect();
    EXPECT_EQ(boxAfter.bottom - boxAfter.top, boxBefore.bottom - boxBefore.top);
    EXPECT_EQ(boxAfter.right - boxAfter.left, boxBefore.right - boxBefore.left);
    QGuiApplication::clipboard()->clear();
}

// Enter behind a directive typed at the start of a box line: the part
// left cannot hold a box, so the box (its id, notes, attachments, data
// row) goes with the text into the new line; Backspace at that line's
// start joins the lines again, and the box is still the same.
TEST_F(OutlinePaneTest, EnterBehindATypedDirectiveTakesTheBoxAlong)
{
    OpenOutline();
    OUTLINE_ITEM *sendLine = Line("Send the invoice");
    ASSERT_NE(sendLine, nullptr);
    BOX *box = sendLine->GetBox();
    box->SetNotes("Call first");
    const int id = box->boxId, row = box->sheetRow, boxes = Model().GetCount(), level = sendLine->level;
    const std::string shape = kvtest::Shape(&Model().treeRoot);
    Click(outline->FindEditForItem(sendLine), POINT{2, 2});
    Press(Qt::Key_Home);
    PressKeys("{*ATTACH x} ");
    Press(Qt::Key_Return, Qt::NoModifier, "\r");
    OUTLINE_ITEM *moved = Line("Send the invoice");
    ASSERT_NE(moved, nullptr) << Outline();
    EXPECT_EQ(moved->GetBox(), box);
    EXPECT_EQ(box->boxId, id);
    EXPECT_EQ(box->sheetRow, row);
    EXPECT_STREQ(box->GetNotes(), "Call first");
    EXPECT_EQ(moved->level, level);
    EXPECT_EQ(Model().GetCount(), boxes);
    ASSERT_NE(moved->PrevLine(), nullptr);
    EXPECT_EQ(moved->PrevLine()->lineType, OUTLINE_COMMENT);
    EXPECT_EQ(kvtest::Shape(&Model().treeRoot), shape);

    // The caret is at the start of the split-off line.
    ASSERT_EQ(outline->FindEditForItem(moved), Window::GetFocus());
    Press(Qt::Key_Backspace, Qt::NoModifier, "\b");
    OUTLINE_ITEM *joined = Line("{*ATTACH x} Send the invoice");
    ASSERT_NE(joined, nullptr) << Outline();
    EXPECT_EQ(joined->GetBox(), box);
    EXPECT_EQ(joined->level, level);
    EXPECT_EQ(box->boxId, id);
    EXPECT_TRUE(box->HasAttachments()); // the directive, joined again, applies to the box
    EXPECT_EQ(Model().GetCount(), boxes);
    EXPECT_EQ(joined->PrevLine()->GetText(), std::string("(No) Reorder"));
}

// Tab and Shift+Tab keep the caret where the typing left it, not where the
// line was clicked: a click in the middle of "Ship order", End, "Y",
// Shift+Tab, "X", Tab, "Z" and Enter leave "Ship orderYXZ" whole at its
// level, and a new line after it.
TEST_F(OutlinePaneTest, IndentingKeepsTheCaretWhereTheTypingLeftIt)
{
    OpenOutline();
    Click(outline->FindEditForItem(Line("Send the invoice")), POINT{2, 2});
    Press(Qt::Key_End);
    Press(Qt::Key_Return, Qt::NoModifier, "\r");
    PressKeys("Ship order");
    Press(Qt::Key_Tab, Qt::NoModifier, "\t");
    Press(Qt::Key_Return, Qt::NoModifier, "\r");
    PressKeys("Close order");
    outline->CommitFocusedEdit();
    PumpWaitingMessages();
    OUTLINE_ITEM *ship = Line("Ship order");
    ASSERT_NE(ship, nullptr) << Outline();
    const int level = ship->level;
    OUTLINE_ITEM_EDIT *edit = outline->FindEditForItem(ship);
    ASSERT_NE(edit, nullptr);
    const LRESULT middle = edit->SendMessage(EM_POSFROMCHAR, 4);
    Click(edit, POINT{short(LOWORD(middle)) + 1, short(HIWORD(middle)) + 2});
    Press(Qt::Key_End);
    PressKeys("Y");
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    PressKeys("X");
    Press(Qt::Key_Tab, Qt::NoModifier, "\t");
    PressKeys("Z");
    Press(Qt::Key_Return, Qt::NoModifier, "\r");
    ship = Line("Ship orderYXZ");
    ASSERT_NE(ship, nullptr) << Outline();
    EXPECT_EQ(ship->level, level);
    ASSERT_NE(ship->NextLine(), nullptr);
    EXPECT_STREQ(ship->NextLine()->GetText(), "") << Outline();
    EXPECT_NE(Line("Close order"), nullptr) << Outline();
}

// Forty Tabs on a line: the pane scrolls across so that the line's text
// and the caret stay in view.
TEST_F(OutlinePaneTest, ALineTabbedFarRightStaysInView)
{
    OpenOutline();
    Click(outline->FindEditForItem(Line("Send the invoice")), POINT{2, 2});
    Press(Qt::Key_End);
    Press(Qt::Key_Return, Qt::NoModifier, "\r");
    PressKeys("Far");
    for (int i = 0; i < 40; ++i)
        Press(Qt::Key_Tab, Qt::NoModifier, "\t");
    auto *edit = dynamic_cast<OUTLINE_ITEM_EDIT *>(Window::GetFocus());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetText(), "Far");
    const LRESULT at = edit->SendMessage(EM_POSFROMCHAR, 2);
    POINT caret{short(LOWORD(at)), short(HIWORD(at))};
    edit->ClientToScreen(&caret);
    outline->ScreenToClient(&caret);
    RECT client;
    outline->GetClientRect(&client);
    EXPECT_GE(caret.x, 0);
    EXPECT_LT(caret.x, client.right);
}

// Another program's text pasted with nothing current goes to the end of
// the outline, its untabbed lines continuing the last flow.
TEST_F(OutlinePaneTest, TextPastedWithNothingCurrentIsAppended)
{
    OpenOutline();
    const std::string before = Outline();
    Click(canvas, POINT{5, 5});
    document->currentObject.Set(0, nullptr);
    Model().DeselectAll();
    SetClipboard("Archive\r\nClose the file\r\n");
    Command(ID_PASTE);
    EXPECT_EQ(Outline(), before + "  Archive\n  Close the file\n");
    ASSERT_NE(Line("Archive"), nullptr);
    EXPECT_NE(Line("Archive")->GetBox(), nullptr);
    document->OnEditUndo();
    PumpWaitingMessages();
    EXPECT_EQ(Outline(), before);
    QGuiApplication::clipboard()->clear();
}

} // namespace

namespace {

// Each character of the text as its own key press, as a keyboard sends it
// (a character beyond 16 bits in one press).
void PressCharacters(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        const int key = text[i] == ' ' ? Qt::Key_Space : text[i].isLetter() && text[i].unicode() < 0x80
                                                            ? Qt::Key_A + (text[i].toUpper().unicode() - 'A')
                                                            : Qt::Key_unknown;
        Window *focus = Window::GetFocus();
        ASSERT_NE(focus, nullptr);
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, character);
        QApplication::sendEvent(focus->Widget(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, character);
        QApplication::sendEvent(focus->Widget(), &up);
        PumpWaitingMessages();
        i += length - 1;
    }
}

// Characters the file's code page cannot hold are refused as they are
// typed, each with a box that names it: the line keeps the rest, nothing
// becomes "?", and no "?" makes the line a decision with a template under
// it. The code page's own punctuation is typed as it is.
TEST_F(OutlinePaneTest, TypedCharactersTheCodePageCannotHoldAreRefused)
{
    OpenOutline();
    struct Case {
        const char *typed;
        const char *line;
        std::vector<const char *> named;
    } const cases[] = {
        {"Ship 発送", "Ship ", {"発 (U+767A)", "送 (U+9001)"}},
        {"東京へ発送 🚚 שלום", "  ",
         {"東 (U+6771)", "京 (U+4EAC)", "へ (U+3078)", "発 (U+767A)", "送 (U+9001)", "🚚 (U+1F69A)", "ש (U+05E9)",
          "ל (U+05DC)", "ו (U+05D5)", "ם (U+05DD)"}},
        {"Pay €5 – “now”…", "Pay \x80" "5 \x96 \x93now\x94\x85", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        Click(LastEdit(), POINT{2, 2});
        Key(VK_END);
        Key(VK_RETURN, '\r');
        PressCharacters(QString::fromUtf8(c.typed));
        EXPECT_EQ(dynamic_cast<OUTLINE_ITEM_EDIT *>(Window::GetFocus())->GetText(), c.line);
        Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        ASSERT_EQ(boxes.size(), c.named.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(boxes[i].utf8);
            EXPECT_NE(boxes[i].text.find(c.named[i]), std::string::npos) << boxes[i].text;
        }
        OUTLINE_ITEM *typed = LastEdit()->GetLine()->PrevLine();
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(std::string(typed->GetText()), c.line) << Outline();
        EXPECT_EQ(LastEdit()->GetLine()->level, typed->level) << Outline(); // no template under it
    }
    EXPECT_EQ(Outline().find("??"), std::string::npos) << Outline();
    EXPECT_EQ(Model().gotoConnections.GetCount(), 0);
}

// A clipboard text with such characters is refused whole, pasted into a
// line, as lines or as text: one box names them, and the outline, the undo
// steps and the document's state stay as they were.
TEST_F(OutlinePaneTest, PastedTextTheCodePageCannotHoldChangesNothing)
{
    OpenOutline();
    const std::string before = Outline();
    const UNDO_STEP *lastStep = document->LastUndoStep();
    OUTLINE_ITEM_EDIT *edit = outline->GetEdit(5);
    ASSERT_EQ(edit->GetText(), "Send the invoice");
    struct Case {
        const char *text;
        UINT command;
    } const cases[] = {{"Tokyo 東京 café", ID_PASTE},
                       {"Ship\r\n\tTokyo 東京\r\n", ID_PASTE},
                       {"Tokyo 東京 café", ID_PASTE_AS_TEXT}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        boxes.clear();
        Click(edit, POINT{2, 2});
        edit->SetSel(5, 5);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.text));
        Command(c.command);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find("東 (U+6771), 京 (U+4EAC)"), std::string::npos) << boxes[0].text;
        EXPECT_EQ(edit->GetText(), "Send the invoice");
        EXPECT_EQ(Outline(), before);
        EXPECT_EQ(document->LastUndoStep(), lastStep);
        EXPECT_FALSE(document->IsModified());
    }
    // A text the code page holds goes in as before.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("café "));
    Click(edit, POINT{2, 2});
    edit->SetSel(5, 5);
    Command(ID_PASTE);
    EXPECT_STREQ(edit->GetLine()->GetText(), "Send caf\xE9 the invoice");
    QGuiApplication::clipboard()->clear();
}

} // namespace
