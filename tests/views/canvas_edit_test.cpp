// The in-place text editors of the canvas, opened by a double-click and
// ended by Enter, Esc or a click elsewhere.
#include "canvas_fixture.h"
#include "views/attachment_launcher.h"
#include "views/attachment_menu.h"
#include "platform/ui/cmd_ui.h"
#include "document/wmu_messages.h"
#include "model/connection_line.h"
#include "model/deploy_table_list.h"
#include "model/deploy_table_settings.h"
#include "model/diagram_title.h"
#include "model/free_object.h"
#include "model/line_label.h"
#include "model/outline_item.h"
#include "platform/ui/pre_translate.h"
#include <gtest/gtest.h>

using kvtest::CanvasFixture;

namespace {

// Drives the two editors of the canvas, boxEdit and lineEdit, with the messages and commands a
// user would cause, then compares the model with what was typed. Each test builds its own
// CanvasFixture, so no document or window is shared between tests. The path runs from a
// double-click, tool or menu command to an open editor, through typed characters, to a closing key
// or loss of focus that stores or drops the text. Undo counts are read just before the action
// under test, so that only its own step is counted.
std::string OutlineTextOf(const BOX *box)
{
    return box->outlineLine && box->outlineLine->GetText() ? box->outlineLine->GetText() : "";
}

} // namespace

TEST(CanvasEdit, EnterStoresTheBoxTextInBoxAndOutlineAsOneUndoStep)
{
    CanvasFixture f;
    BOX *take = f.BoxWith("Take the order");
    ASSERT_TRUE(take);
    f.DoubleClick(CanvasFixture::Centre(take));
    ASSERT_TRUE(f.view->boxEdit.IsActive());
    EXPECT_EQ(f.view->boxEdit.GetObject(), take);
    EXPECT_EQ(f.view->boxEdit.ControlText(), "Take the order");
    // The flag is 1 while an editor is open; the click-elsewhere test checks that it is 0 again
    // after the text is stored.
    EXPECT_EQ(f.doc->model.commandFlags.Get(COMMAND_FLAGS::TEXT_EDITING), 1);
    const int steps = f.doc->undoSteps.GetCount();

    f.Type("Take the call");
    f.Key(VK_RETURN);
    EXPECT_FALSE(f.view->boxEdit.IsActive());
    EXPECT_EQ(Window::GetFocus(), f.view) << "the next keys go to the canvas";
    EXPECT_STREQ(take->GetText(), "Take the call");
    // The box and its outline line are read separately, so a store that reached only one of them
    // would fail here.
    EXPECT_EQ(OutlineTextOf(take), "Take the call");
    EXPECT_EQ(f.doc->undoSteps.GetCount(), steps + 1);

    f.doc->OnEditUndo();
    EXPECT_STREQ(take->GetText(), "Take the order");
}

TEST(CanvasEdit, EscapeLeavesTheTextAndShiftEnterBreaksTheLine)
{
    CanvasFixture f;
    BOX *take = f.BoxWith("Take the order");
    f.DoubleClick(CanvasFixture::Centre(take));
    f.Type("Something else");
    f.Key(VK_ESCAPE);
    EXPECT_FALSE(f.view->boxEdit.IsActive());
    EXPECT_STREQ(take->GetText(), "Take the order");

    f.DoubleClick(CanvasFixture::Centre(take));
    // Opening selects the whole text, so the first character replaces it: the control ends with
    // "One\nTwo" and nothing of "Take the order".
    f.Type("One");
    // Key() sends only WM_KEYDOWN and does not touch Shift, so the key and its '\r' character are
    // sent by hand with Shift held over both.
    SetKeyStateForTest(VK_SHIFT, true);
    f.view->boxEdit.SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    f.view->boxEdit.SendMessage(WM_CHAR, '\r', 1);
    SetKeyStateForTest(VK_SHIFT, false);
    f.Type("Two");
    EXPECT_TRUE(f.view->boxEdit.IsActive());
    EXPECT_EQ(f.view->boxEdit.ControlText(), "One\nTwo");
}

TEST(CanvasEdit, ClickElsewhereStoresTheTextFirst)
{
    CanvasFixture f;
    BOX *take = f.BoxWith("Take the order");
    BOX *send = f.BoxWith("Send the invoice");
    f.DoubleClick(CanvasFixture::Centre(take));
    f.Type("Taken");
    // This one click has two effects, checked below: it stores the open text and makes the clicked
    // box current.
    f.Click(CanvasFixture::Centre(send));
    EXPECT_STREQ(take->GetText(), "Taken");
    EXPECT_EQ(f.Current(), send);
    EXPECT_EQ(f.doc->model.commandFlags.Get(COMMAND_FLAGS::TEXT_EDITING), 0);
}

TEST(CanvasEdit, HeldFocusSurvivesOneLossOfFocus)
{
    CanvasFixture f;
    BOX *take = f.BoxWith("Take the order");
    f.DoubleClick(CanvasFixture::Centre(take));
    // The hold covers a single loss of focus: the first WM_KILLFOCUS below leaves the editor open,
    // the second closes it.
    f.view->boxEdit.SendMessage(WMU_EDIT_HOLD_FOCUS, 1, 0);
    f.view->boxEdit.SendMessage(WM_KILLFOCUS, 0, 0);
    // Pumped before the check, so that a close that was posted rather than done at once would show
    // up too.
    PumpWaitingMessages();
    EXPECT_TRUE(f.view->boxEdit.IsActive());
    // Find and replace puts its text in and selects a part of it.
    const char *replaced = "Take the call";
    f.view->boxEdit.SendMessage(WMU_EDIT_SET_TEXT, 0, reinterpret_cast<LPARAM>(replaced));
    // In "Take the call" the characters 9 up to, but not including, 13 are "call".
    f.view->boxEdit.SendMessage(WMU_EDIT_SET_SELECTION, 9, 13);
    int start = 0, end = 0;
    f.view->boxEdit.GetSel(start, end);
    EXPECT_EQ(start, 9);
    EXPECT_EQ(end, 13);
    // The hold is used up, so this loss ends the edit and stores the text, although it came by
    // message and not by typing.
    f.view->boxEdit.SendMessage(WM_KILLFOCUS, 0, 0);
    PumpWaitingMessages();
    EXPECT_FALSE(f.view->boxEdit.IsActive());
    EXPECT_STREQ(take->GetText(), "Take the call");
}

TEST(CanvasEdit, LineWithoutTextGetsALabelShowingLineText)
{
    CanvasFixture f;
    CONNECTION_LINE *line = nullptr;
    // There is no break, so the last line without text is taken. Null and empty text both count as
    // none.
    for (CONNECTION_LINE *l : Elements<CONNECTION_LINE>(f.doc->model.flowConnections))
        if ((!l->GetText() || !*l->GetText()) && l->points.size() >= 2)
            line = l;
    ASSERT_NE(line, nullptr);
    // The menu command works on the current object, so the line is set here in place of a click on
    // it.
    f.doc->currentObject.Set(0, line);
    f.Command(32899);
    ASSERT_TRUE(f.view->lineEdit.IsActive());
    // The command itself creates the label, before anything is typed; the editor then holds the
    // label and not the line.
    ASSERT_NE(line->GetLabel(), nullptr);
    EXPECT_EQ(f.view->lineEdit.GetObject(), line->GetLabel());
    EXPECT_EQ(f.view->lineEdit.ControlText(), "Line Text");
    f.Type("maybe");
    f.Key(VK_RETURN);
    EXPECT_STREQ(line->GetLabel()->GetText(), "maybe");
}

TEST(CanvasEdit, BlankFreeTextIsStoredAsFreeText)
{
    CanvasFixture f;
    f.Command(TOOL_TEXT);
    const RECT all = f.doc->model.GetBoundingRect();
    // 30 units right of the bounding rectangle, so the click lands on empty canvas and the tool
    // places a new object.
    const POINT at{all.right + 30, all.top + 10};
    f.Click(at);
    ASSERT_NE(f.Current(), nullptr);
    // The kind is asserted first because the static_cast below does no check of its own.
    ASSERT_EQ(f.Current()->kind, ITEM_FREE_OBJECT);
    auto *text = static_cast<FREE_OBJECT *>(f.Current());
    EXPECT_TRUE(text->IsTextObject());
    ASSERT_TRUE(f.view->lineEdit.IsActive());
    EXPECT_EQ(f.view->lineEdit.ControlText(), "Free Text");
    f.view->lineEdit.SetWindowText("   ");
    // Setting the text from code leaves an edit control unmodified, so the flag is raised by hand
    // to make the spaces count as a user's change.
    f.view->lineEdit.SetModify(TRUE);
    f.Key(VK_RETURN);
    EXPECT_STREQ(text->GetText(), "Free Text");
}

TEST(CanvasEdit, BoxEditorGrowsByLinesWithinTheCanvas)
{
    CanvasFixture f;
    BOX *take = f.BoxWith("Send the invoice");
    f.DoubleClick(CanvasFixture::Centre(take));
    // The height is taken before typing, as the measure for the growth and for how it is split
    // above and below.
    RECT opening{};
    f.view->boxEdit.GetWindowRect(&opening);
    f.Type("1");
    // Nine line breaks after the "1" give ten lines. Shift is let go before each number, so that
    // it is typed plainly.
    for (int i = 2; i <= 10; ++i) {
        SetKeyStateForTest(VK_SHIFT, true);
        f.view->boxEdit.SendMessage(WM_KEYDOWN, VK_RETURN, 1);
        f.view->boxEdit.SendMessage(WM_CHAR, '\r', 1);
        SetKeyStateForTest(VK_SHIFT, false);
        f.Type(std::to_string(i));
    }
    RECT grown{};
    f.view->boxEdit.GetWindowRect(&grown);
    EXPECT_GT(grown.bottom - grown.top, opening.bottom - opening.top);
    // Split about equally above and below.
    EXPECT_NEAR(opening.top - grown.top, grown.bottom - opening.bottom, 2);
    RECT client{};
    f.view->GetClientRect(&client);
    EXPECT_LE(grown.bottom - grown.top, client.bottom);
}

TEST(CanvasEdit, ControlKeysAreTheEditorsNotTheDocumentWindows)
{
    CanvasFixture f;
    BOX *take = f.BoxWith("Take the order");
    f.DoubleClick(CanvasFixture::Centre(take));
    ASSERT_TRUE(f.view->boxEdit.IsActive());
    // Ctrl+X as the message pump hands it over: the control cuts the
    // selected text, no frame's accelerator takes it.
    SetKeyStateForTest(VK_CONTROL, true);
    // Only the window, the message and the key are filled in; Ctrl comes from the key state set
    // above.
    MSG msg{};
    msg.hwnd = f.view->boxEdit.GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = 'X';
    // True means the message was used up here, so it would not be dispatched again. The whole text
    // was selected on opening, so the cut leaves the control empty.
    EXPECT_TRUE(PreTranslate(&msg));
    SetKeyStateForTest(VK_CONTROL, false);
    EXPECT_EQ(f.view->boxEdit.ControlText(), "");
    // Esc drops the cut as well: the box was never written to.
    f.Key(VK_ESCAPE);
    EXPECT_STREQ(take->GetText(), "Take the order");
}

TEST(CanvasEdit, AnItemDeletedWhileEditedIsLeftAlone)
{
    CanvasFixture f;
    BOX *take = f.BoxWith("Take the order");
    f.DoubleClick(CanvasFixture::Centre(take));
    f.Type("Lost");
    // The box goes from under the editor (as another window's command may
    // take it): its outline line deleted and the diagram built again.
    f.doc->currentObject.Set(0, take);
    DIAGRAM_MODEL &model = f.doc->model;
    // From here on take may point to a deleted box, so the checks below search by text and never
    // use the pointer.
    model.outline.DeleteSelectedLines();
    model.outline.SyncGotoLines();
    model.outline.BuildBoxArray();
    model.outline.BuildTree();
    model.Rebuild(0);
    ASSERT_EQ(f.BoxWith("Take the order"), nullptr);
    f.Key(VK_RETURN);
    EXPECT_FALSE(f.view->boxEdit.IsActive());
    EXPECT_EQ(f.BoxWith("Lost"), nullptr);
}

// A double-click on a box's attachment mark opens its default attachment
// (the desktop opener with the target as its one argument), not the box
// editor; the Launch commands open an entry of the current box.
TEST(CanvasEdit, AttachmentMarkAndLaunchCommandsOpenTheBoxsAttachments)
{
    std::vector<std::vector<std::string>> runs;
    // Replaces the real opener: the arguments are recorded, nothing is started, and true reports
    // success.
    ATTACHMENT_LAUNCHER::SetSpawn([&runs](const std::vector<std::string> &arguments) {
        runs.push_back(arguments);
        return true;
    });
    CanvasFixture f;
    BOX *box = f.BoxWith("Reorder");
    ASSERT_NE(box, nullptr);
    // Two entries, each ended by ";", with fields parted by "&&&". The second has "#" in its last
    // field and is the one the mark opens; the first, titled "First", is the one ID_LAUNCH_FIRST
    // opens.
    box->SetAttachments("http://a.example&&&&&&First&&&;http://b.example&&&&&&&&&#;");
    const RECT r = box->GetRect();
    // 4 units right of the box's edge, so the point is on the mark and outside the box's own
    // rectangle.
    f.DoubleClick(POINT{r.right + 4, r.top + 4});
    EXPECT_FALSE(f.view->boxEdit.IsActive());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].back(), "http://b.example");

    f.doc->currentObject.Set(0, box);
    StateCmdUI state;
    state.id = ID_LAUNCH_FIRST;
    state.DoUpdate(f.view, TRUE);
    EXPECT_TRUE(state.enabled);
    state.id = ID_LAUNCH_MORE; // opens the Attachments page of Box Information
    state.DoUpdate(f.view, TRUE);
    EXPECT_TRUE(state.enabled);
    f.Command(ID_LAUNCH_FIRST);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].back(), "http://a.example");
    // The recorder refers to the local runs, so it must be taken out before runs goes out of
    // scope.
    ATTACHMENT_LAUNCHER::SetSpawn(nullptr);
}

// A lane label's text is edited in place from its menu command; the table
// goes with Delete, as one undo step.
TEST(CanvasEdit, ALaneLabelIsEditedAndTheTableDeleted)
{
    CanvasFixture f;
    DEPLOY_TABLE *table = f.doc->InsertDeployTable(DEPLOY_TABLE_SETTINGS{});
    ASSERT_NE(table, nullptr);
    LANE_LABEL *label = table->topLabels.First();
    f.doc->currentObject.Set(0, label);
    // No click is made here, so the lane selection is brought in line with the current object by
    // hand.
    f.doc->model.deployTables.UpdateLaneSelection(label);
    f.Command(32976);
    ASSERT_TRUE(f.view->boxEdit.IsActive());
    EXPECT_EQ(f.view->boxEdit.GetObject(), label);
    f.Type("Sales");
    f.Key(VK_RETURN);
    EXPECT_STREQ(label->GetText(), "Sales");

    f.doc->currentObject.Set(0, table);
    // Read after the label edit, so the one step counted is the deletion.
    const int steps = f.doc->undoSteps.GetCount();
    f.Command(32808);
    EXPECT_TRUE(f.doc->model.deployTables.IsEmpty());
    EXPECT_EQ(f.doc->undoSteps.GetCount(), steps + 1);
    f.doc->OnEditUndo();
    ASSERT_EQ(f.doc->model.deployTables.GetCount(), 1);
    // The table and label are fetched anew after the undo, since the old pointers may not be the
    // restored objects.
    EXPECT_STREQ(f.doc->model.deployTables.First()->topLabels.First()->GetText(), "Sales");
}

// Edit Title of the title's menu opens the title in the box editor; it is
// offered only while the title is the current object.
TEST(CanvasEdit, EditTitleOpensTheTitleInTheEditor)
{
    CanvasFixture f;
    auto *title = new DIAGRAM_TITLE("Title");
    f.doc->model.titles.AddTail(title);
    title->PlaceDefault();
    StateCmdUI probe;
    probe.id = 34129;
    // The document is asked directly for the command's state. A title exists but is not current,
    // so the command is disabled.
    f.doc->OnCmdMsg(34129, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    EXPECT_FALSE(probe.enabled);

    f.doc->currentObject.Set(0, title);
    f.doc->OnCmdMsg(34129, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    EXPECT_TRUE(probe.enabled);
    EXPECT_TRUE(f.doc->OnCmdMsg(34129, CN_COMMAND, nullptr, nullptr));
    // Command() was bypassed, so the pumping it does is done here before the editor is checked.
    PumpWaitingMessages();
    ASSERT_TRUE(f.view->boxEdit.IsActive());
    EXPECT_EQ(f.view->boxEdit.GetObject(), title);
    f.Type("Orders");
    f.Key(VK_RETURN);
    ASSERT_NE(title->GetText(), nullptr);
    // A search, not an exact comparison: the stored title may hold more than the typed word.
    EXPECT_NE(std::string(title->GetText()).find("Orders"), std::string::npos);
}
