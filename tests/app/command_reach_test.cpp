// Commands that reach the document whichever pane is active: tree
// navigation, the attachment commands, Data Fields, the analysis menu's
// twins and page break, the workbook chooser of File Open, and the lines of
// a saved path shown on the canvas.
#include "canvas_fixture.h"
#include "dialogs/workbook_dialogs.h"
#include "document/attachment_command_ids.h"
#include "document/diagram_command_ids.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/connection_line.h"
#include "model/outline_item.h"
#include "outside/workbook/cf1book.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/gdi/recording_dc.h"
#include "views/attachment_launcher.h"
#include "views/main_ss_view.h"
#include "views/multi_edit_view.h"
#include "views/outline_item_edit.h"
#include "views/worksheet_command_ids.h"
#include <filesystem>

namespace {

class CommandReachTest : public CanvasTest {
protected:
    BOX *BoxWith(const std::string &text)
    {
        for (BOX *box : Model().Boxes())
            if (box && box->GetText() && std::string(box->GetText()).ends_with(text))
                return box;
        return nullptr;
    }
    std::string CurrentText()
    {
        BOX *box = document->GetCurrentBox();
        return box && box->GetText() ? box->GetText() : "";
    }
    // The pane becomes the active view; with the outline, the box's outline
    // line is made current, as a click on it does.
    void Activate(bool outline, BOX *box)
    {
        View *view = document->FindView(outline ? VIEW_KIND_OUTLINE : VIEW_KIND_CANVAS);
        ASSERT_NE(view, nullptr);
        window->SetActiveView(view);
        DIAGRAM_ITEM *item = box;
        if (outline && box)
            item = Model().outline.FindItemOfObject(box);
        document->currentObject.Set(0, item);
    }
    // A press and release of the left button, as the toolkit delivers it.
    static void Click(Window *target, POINT at)
    {
        ASSERT_NE(target, nullptr);
        const LPARAM point = MAKELPARAM(at.x, at.y);
        target->SendMessage(WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
        target->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
        target->SendMessage(WM_LBUTTONUP, 0, point);
        PumpWaitingMessages();
    }
    void Send(UINT id) { app->GetMainWnd()->SendMessage(WM_COMMAND, id, 0); }
    bool Enabled(UINT id)
    {
        StateCmdUI update;
        update.id = id;
        CmdHandlerInfo info;
        const bool handled = app->GetMainWnd()->OnCmdMsg(id, CN_COMMAND, nullptr, &info);
        app->GetMainWnd()->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &update, nullptr);
        return update.enableChanged ? update.enabled && handled : handled;
    }
};

// Parent, first child and the siblings, from either pane: the flow's steps
// are each other's children, the If's branches siblings; where there is
// no such node the current box stays.
TEST_F(CommandReachTest, TreeNavigationMovesTheCurrentBoxInEitherPane)
{
    OpenSample();
    for (bool outline : {true, false}) {
        SCOPED_TRACE(outline ? "outline" : "canvas");
        Activate(outline, BoxWith("Take the order"));
        Send(ID_TREE_PARENT); // the root has no box
        EXPECT_EQ(CurrentText(), "Take the order");
        Send(ID_TREE_FIRST_CHILD);
        EXPECT_EQ(CurrentText(), "In stock?");
        Send(ID_TREE_FIRST_CHILD);
        const std::string branch = CurrentText();
        EXPECT_NE(branch, "In stock?");
        BOX_NODE *node = document->GetCurrentBox()->treeNode;
        ASSERT_NE(node->nextSibling, nullptr);
        Send(ID_TREE_NEXT_SIBLING);
        EXPECT_EQ(document->GetCurrentBox(), node->nextSibling->box);
        Send(ID_TREE_PREV_SIBLING);
        EXPECT_EQ(CurrentText(), branch);
        Send(ID_TREE_PREV_SIBLING); // the first child has none before it
        EXPECT_EQ(CurrentText(), branch);
        Send(ID_TREE_PARENT);
        EXPECT_EQ(CurrentText(), "In stock?");
        Send(ID_TREE_PARENT);
        EXPECT_EQ(CurrentText(), "Take the order");
    }
}

// View > Collapse and Expand with a box clicked on the canvas act on that
// box's outline line, whatever line the outline had before, and the
// canvas lays the diagram out again.
TEST_F(CommandReachTest, ExpandAndCollapseActOnTheBoxClickedOnTheCanvas)
{
    OpenSample();
    auto *outline = dynamic_cast<MULTI_EDIT_VIEW *>(document->FindView(VIEW_KIND_OUTLINE));
    ASSERT_NE(outline, nullptr);
    OUTLINE_ITEM *take = Model().outline.FindItemOfObject(BoxWith("Take the order"));
    Click(outline->FindEditForItem(take), POINT{2, 2});
    ASSERT_EQ(outline->GetCurrentLine(), take);
    BOX *ask = BoxWith("In stock?"), *ship = BoxWith("Ship it"), *invoice = BoxWith("Send the invoice");
    const RECT r = ask->GetRect();
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    canvas->zoomMapper.PointToDevice(at);
    const POINT scroll = canvas->GetDeviceScrollPosition();
    Click(canvas, POINT{at.x - scroll.x, at.y - scroll.y});
    ASSERT_EQ(window->GetActiveView(), canvas);
    ASSERT_EQ(document->GetCurrentBox(), ask);
    const int invoiceTop = invoice->GetRect().top;

    for (bool expand : {false, true}) {
        SCOPED_TRACE(expand ? "expand" : "collapse");
        ASSERT_TRUE(Enabled(expand ? ID_EXPAND : ID_COLLAPSE));
        EXPECT_FALSE(Enabled(expand ? ID_COLLAPSE : ID_EXPAND));
        Send(expand ? ID_EXPAND : ID_COLLAPSE);
        PumpWaitingMessages();
        EXPECT_EQ(ask->treeNode->IsExpanded(), expand);
        EXPECT_EQ(ship->treeNode->IsVisible(), expand);
        EXPECT_EQ(bool(Model().outline.FindItemOfObject(ship)->visible), expand);
        EXPECT_EQ(invoice->GetRect().top == invoiceTop, expand);
        EXPECT_TRUE(BoxWith("Take the order")->treeNode->IsExpanded());
        EXPECT_EQ(window->GetActiveView(), canvas);
    }
}

// The Box toolbar's Launch and the outline pane's Launch submenu reach the
// current box's attachments with the outline active; without attachments
// they are disabled.
TEST_F(CommandReachTest, AttachmentsLaunchFromTheOutlinePane)
{
    std::vector<std::vector<std::string>> runs;
    ATTACHMENT_LAUNCHER::SetSpawn([&runs](const std::vector<std::string> &arguments) {
        runs.push_back(arguments);
        return true;
    });
    OpenSample();
    BOX *box = BoxWith("Reorder");
    box->SetAttachments("http://a.example&&&&&&First&&&;http://b.example&&&&&&Second&&&#;");
    Activate(true, BoxWith("Ship it"));
    EXPECT_FALSE(Enabled(ID_LAUNCH_DEFAULT));
    Activate(true, box);
    for (UINT id : {ID_LAUNCH_DEFAULT, ID_LAUNCH_FIRST, ID_LAUNCH_MORE})
        EXPECT_TRUE(Enabled(id)) << id;
    Send(ID_LAUNCH_DEFAULT);
    Send(ID_LAUNCH_FIRST);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].back(), "http://b.example");
    EXPECT_EQ(runs[1].back(), "http://a.example");

    // The pane's context menu lists them under Launch.
    auto *outline = dynamic_cast<MULTI_EDIT_VIEW *>(document->FindView(VIEW_KIND_OUTLINE));
    ASSERT_NE(outline, nullptr);
    Menu menu;
    ASSERT_TRUE(outline->LoadContextMenu(menu));
    Menu *popup = menu.GetSubMenu(0);
    Menu *launch = popup->GetSubMenu(popup->GetMenuItemCount() - 1);
    ASSERT_NE(launch, nullptr);
    ASSERT_EQ(launch->GetMenuItemCount(), 2);
    std::string label;
    launch->GetMenuString(1, label, MF_BYPOSITION);
    EXPECT_EQ(label, "Second");
    ATTACHMENT_LAUNCHER::SetSpawn(nullptr);
}

// Data Fields is enabled in diagram mode too, from either pane, and opens
// the worksheet's data-field editing.
TEST_F(CommandReachTest, DataFieldsIsReachableInDiagramMode)
{
    OpenSample();
    int edits = 0;
    for (bool outline : {true, false}) {
        Activate(outline, nullptr);
        EXPECT_TRUE(Enabled(ID_WS_DATA_FIELDS)) << outline;
    }
    static int *counter = nullptr;
    counter = &edits;
    MAIN_SS_VIEW::SetDataFieldEditor([](MAIN_SS_VIEW &, WPARAM mode, LPARAM) -> LRESULT {
        if (mode == 0)
            ++*counter;
        return 1;
    });
    Send(ID_WS_DATA_FIELDS);
    MAIN_SS_VIEW::SetDataFieldEditor(nullptr);
    EXPECT_EQ(edits, 1);
}

// In analysis mode: the menu's Paste Special and Append Path are their
// twins'; Condition for Termination needs data fields, Recalculate Totals
// and the Delete Paths items paths of their kind; Insert > Page Break
// breaks the printed pages at the active cell and keeps the column widths.
TEST_F(CommandReachTest, AnalysisMenuItemsFollowTheirRules)
{
    OpenSample();
    Send(ID_TO_ANALYSIS_MODE);
    ASSERT_EQ(document->analysisMode, 1);
    auto *sheet = dynamic_cast<MAIN_SS_VIEW *>(document->FindView(VIEW_KIND_SHEET));
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->Book(), nullptr);
    EXPECT_TRUE(Enabled(ID_WS_MENU_PASTE_SPECIAL));
    EXPECT_EQ(Enabled(ID_WS_MENU_APPEND_PATH), Enabled(ID_WS_APPEND_PATH));
    EXPECT_EQ(sheet->DataFieldCount() != 0, Enabled(ID_WS_TERMINATION));
    ASSERT_TRUE(Model().paths.IsEmpty());
    for (UINT id : {ID_WS_RECALC_TOTALS, 33069u, 33070u, 33071u, 33072u, 33073u})
        EXPECT_FALSE(Enabled(id)) << id;
    // One analysis path.
    PATH_TRACE &trace = Model().pathTrace;
    trace.Clear();
    trace.type = 0;
    trace.AddStep(BoxWith("Take the order"));
    trace.AddStep(BoxWith("In stock?"));
    Model().SaveCurrentPath();
    for (UINT id : {ID_WS_RECALC_TOTALS, 33069u, 33070u})
        EXPECT_TRUE(Enabled(id)) << id;
    for (UINT id : {33071u, 33072u})
        EXPECT_FALSE(Enabled(id)) << id;

    CF1Book &book = *sheet->Book();
    book.SetCurrentSheet(5);
    for (int row = 1; row <= 6; ++row)
        book.SetEntry(row, 1, "a somewhat long text " + std::to_string(row));
    const int width = book.ColWidth(1);
    book.MakeActive(4, 1);
    EXPECT_TRUE(Enabled(ID_WS_PAGE_BREAK));
    Send(ID_WS_PAGE_BREAK);
    EXPECT_EQ(book.ColWidth(1), width);
    EXPECT_EQ(book.RowPageBreaks(), (std::set<int>{4}));
    EXPECT_TRUE(book.ColPageBreaks().empty());
}

// File Open of an .xls shows the workbook chooser; its choice is what
// becomes the new diagram, Cancel opens nothing, and a file that is no
// workbook goes to the converter as it is. The whole sheet chosen gives the
// diagram the converter makes of the workbook itself: the branches in the
// columns after A come along.
TEST_F(CommandReachTest, FileOpenOfAWorkbookAsksForASheet)
{
    StartLarge();
    PumpWaitingMessages();
    PumpWaitingMessages();
    app->programFolder = KV_BUILD_PROGRAM_DIR;
    const auto documents = [&] { return app->GetDocTemplates().front()->GetDocuments(); };
    const auto lines = [](Document *document) {
        std::string out;
        auto *diagram = dynamic_cast<VANTO_DOC *>(document);
        for (OUTLINE_ITEM *line : Elements<OUTLINE_ITEM>(diagram->model.outline)) {
            const BOX *box = line->GetBox();
            out += std::to_string(line->level) + " " + (box ? std::to_string(box->attributes.constructType) : "-") +
                   " " + line->GetText() + "\n";
        }
        return out;
    };
    // inputs/outline_orders.xls: inputs/outline_orders.txt by columns.
    const std::string workbook = config.File("orders.xls");
    std::filesystem::copy_file(KV_DOCUMENT_INPUTS "/outline_orders.xls", workbook);
    Document *direct = app->ImportFile(workbook.c_str());
    ASSERT_NE(direct, nullptr);
    const std::string expected = lines(direct);
    ASSERT_NE(expected.find("(Card) Charge"), std::string::npos) << expected;
    SetCommonDialogScript([&](CommonDialog &dialog) -> INT_PTR {
        static_cast<FileDialog &>(dialog).paths = {workbook};
        return IDOK;
    });
    int shown = 0;
    bool accept = false;
    std::string expectedPath = workbook;
    SetModalDialogScript([&](Dialog &dialog) {
        if (auto *chooser = dynamic_cast<OPEN_WORKBOOK_DLG *>(&dialog)) {
            ++shown;
            EXPECT_EQ(chooser->workbookPath, expectedPath);
            chooser->SendMessage(WM_COMMAND, accept ? IDOK : IDCANCEL);
            return;
        }
        dialog.SendMessage(WM_COMMAND, IDCANCEL);
    });
    const size_t before = documents().size();
    Send(ID_FILE_OPEN);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(documents().size(), before);
    accept = true;
    Send(ID_FILE_OPEN);
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(documents().size(), before + 1);
    EXPECT_EQ(lines(documents().back()), expected);
    EXPECT_TRUE(boxes.empty());
    std::string work;
    app->settings.MakePath(DIR_TEMP, "tempxls.txt", work);
    EXPECT_FALSE(std::filesystem::exists(work));

    // Text under an .xls name is no workbook: the converter gets the file.
    const std::string text = config.File("plan.xls");
    kvtest::WriteBytes(text, {'P', 'l', 'a', 'n', '\n'});
    SetCommonDialogScript([&](CommonDialog &dialog) -> INT_PTR {
        static_cast<FileDialog &>(dialog).paths = {text};
        return IDOK;
    });
    shown = 0;
    expectedPath = text;
    Send(ID_FILE_OPEN);
    EXPECT_EQ(shown, 1);
    SetCommonDialogScript(nullptr);
}

// The saved path shown on the canvas draws the lines of its steps wide in
// the visited colour; other lines between its boxes stay as they are.
TEST_F(CommandReachTest, AShownSavedPathLightsItsLines)
{
    OpenSample();
    BOX *take = BoxWith("Take the order"), *ask = BoxWith("In stock?");
    CONNECTION_LINE *step = nullptr;
    for (CONNECTION_LINE *line : Model().flowConnections.LinesStartingAt(take))
        if (line->GetToBox() == ask)
            step = line;
    ASSERT_NE(step, nullptr);
    PATH_TRACE &trace = Model().pathTrace;
    trace.Clear();
    trace.AddStep(take);
    trace.AddStep(ask);
    Model().SaveCurrentPath();
    ASSERT_FALSE(Model().paths.IsEmpty());
    const int32_t id = (*Model().paths.Records().begin())->id;
    const auto widest = [&](CONNECTION_LINE &line) {
        RecordingDC dc;
        line.Draw(dc);
        int width = 0;
        for (const RecordingDC::Call &call : dc.CallsNamed("SelectPen"))
            width = std::max(width, call.args.at(1));
        return width;
    };
    const int plain = widest(*step);
    document->HighlightPath(id);
    EXPECT_EQ(widest(*step), 5);
    document->HighlightPath(-1);
    EXPECT_EQ(widest(*step), plain);
    // A deleted path is forgotten.
    document->HighlightPath(id);
    Model().paths.DeleteById(id);
    EXPECT_EQ(Model().paths.Shown(), nullptr);
}

} // namespace
