// The Probabilities & Groups window on a diagram with a three-way and a
// two-way decision: what it shows for each kind of current object, the
// grid's balancing and equalizing written back on Apply, refused values,
// and the walk from decision to decision.
#include "dialog_fixture.h"
#include "common/test_util.h"
#include "analysis/analysis_engine.h"
#include "dialogs/probabilities_dlg.h"
#include "document/sample_diagram.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/gdi/color_palette.h"
#include "settings/preferences.h"
#include <cstring>

using namespace kvtest;

namespace {

// Drives the window as a tool window over a document typed from this outline and compares what its
// grid shows with what lands on the connection lines. MakeCurrent puts a box into the document's
// current object and tells the window to reload its rows. Edits then reach the grid through Type
// or Equalize, and Apply, GoNext or GoPrev carry them to the model. LinePercentages reads them
// back from the analysis node, so a value that stayed in the grid would not pass. The outline
// gives Start one way on, Pick? three and Ask? two.
const char *const DECISIONS = "Orders\n"
                              "  Start\n"
                              "  Pick?\n"
                              "    (a) One\n"
                              "    (b) Two\n"
                              "    (c) Three\n"
                              "  Ask?\n"
                              "    (y) Yes\n"
                              "    (n) No\n"
                              "  Done\n";

// The frame holds a plain pointer to the document member, so the pointer is cleared in TearDown
// before the document goes away with the fixture.
class ProbabilitiesTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The control class is registered before Create, because the window's grid is a book
        // control.
        BookControl::Register();
        TypeDiagram(document, DECISIONS);
        frame.document = &document;
        // The analysis mode is on before the window is created; with mode 0 the window reports
        // that it is not operational.
        document.SetAnalysisMode(1);
        window = new PROBABILITIES_DLG;
        ASSERT_TRUE(window->Create(PROBABILITIES_DLG::IDD, &frame));
        toolWindows.Add(window, PROBABILITIES_DLG::TOOL_ID);
        // Reason() tests visibility, and a child counts as visible only while its parent is shown.
        window->ShowWindow(SW_SHOW);
        Pump();
    }
    void TearDown() override
    {
        DialogTest::TearDown();
        frame.document = nullptr;
    }
    BOX *Box(const std::string &text)
    {
        // Matching the end of the text lets a test name a step without what may stand before it in
        // the box. Boxes without text are skipped, the first match in model order wins, and null
        // comes back when nothing matches.
        for (BOX *box : document.model.Boxes())
            if (const char *own = box->GetText(); own && std::string(own).ends_with(text))
                return box;
        return nullptr;
    }
    void MakeCurrent(BOX *box)
    {
        document.currentObject.Set(0, box);
        // SendMessage returns after the window has handled the refresh, so the rows can be checked
        // at once. A null box is valid here and leads to the "No box selected." text.
        window->SendMessage(WMU_REFRESH_FROM_SELECTION);
    }
    std::string Reason()
    {
        Window *reason = window->GetDlgItem(PROBABILITIES_DLG::IDC_REASON);
        // A hidden label reads as empty, so "" means that the window has no objection to editing.
        return reason->IsWindowVisible() ? TextOf(reason) : "";
    }
    std::vector<int> LinePercentages(const std::string &box)
    {
        std::vector<int> values;
        // The box must exist and have a node, as neither is checked. The order is that of the
        // node's lines, which matches the grid's rows from the top.
        for (const CONNECTION_LINE *line : ANALYSIS_ENGINE::Of(document.model).NodeOf(Box(box))->lines)
            values.push_back(line->branchPercent);
        return values;
    }
    CF1Book &Grid() { return window->Grid()->Book(); }
    // The user types a value into a cell and leaves it.
    void Type(int row, int col, const std::string &text)
    {
        // The window is asked first, with the typed text in the event, and the cell is filled
        // afterwards, as when a user leaves an edited cell.
        BookEvent event;
        event.id = BOOK_EVENT_END_EDIT;
        event.row = row;
        event.col = col;
        event.text = text;
        window->OnBookEvent(*window->Grid(), event);
        // A refused value sets cancel and the cell keeps what it had: typing 150 over 20 leaves
        // 20.
        if (!event.cancel)
            Grid().SetEntry(row, col, text);
        Pump();
    }

    VANTO_DOC document;
    PROBABILITIES_DLG *window = nullptr;
};

} // namespace

TEST_F(ProbabilitiesTest, ShowsWhyNothingCanBeEdited)
{
    MakeCurrent(nullptr);
    EXPECT_EQ(Reason(), "No box selected.");
    MakeCurrent(Box("Start"));
    EXPECT_EQ(Reason(), "Box has only one outgoing connection.  Probabilities do not apply.");
    EXPECT_FALSE(window->GetDlgItem(PROBABILITIES_DLG::IDC_EQUALIZE)->IsWindowEnabled());
    // Pick? has three lines and would be editable, so the message can come from the mode alone.
    // The title also drops its box part.
    document.analysisMode = 0;
    MakeCurrent(Box("Pick?"));
    EXPECT_EQ(Reason(), "The dialog is not operational.");
    EXPECT_EQ(TextOf(window), "Probabilities & Groups");
}

// Three lines equalized show 33.33 and apply as 33 each, which counts as
// balanced; the grid lists the to-boxes and the line texts.
TEST_F(ProbabilitiesTest, EqualizeAndApplyWriteTheLines)
{
    MakeCurrent(Box("Pick?"));
    EXPECT_EQ(Reason(), "");
    EXPECT_NE(TextOf(window).find("Probabilities & Groups - From Box#"), std::string::npos);
    EXPECT_NE(TextOf(window).find(", Pick?"), std::string::npos);
    // One row stands for one outgoing line. Grid rows count from 1, while rows.rows and the node's
    // lines count from 0.
    ASSERT_EQ(window->rows.rows.size(), 3u);
    EXPECT_EQ(Grid().Text(1, PROBABILITIES_DLG::COL_LINE_TEXT), "a");
    EXPECT_EQ(Grid().Text(3, PROBABILITIES_DLG::COL_NEXT_STEP), "Three"); // no blank where "(c) " was
    EXPECT_EQ(Grid().Number(2, PROBABILITIES_DLG::COL_TO_BOX), Box("Two")->boxId);

    window->Equalize();
    // The cell shows 100 / 3 to two decimals, but a line stores a whole percentage: 33.33 becomes
    // 33, and the three add up to 99.
    EXPECT_EQ(Grid().FormattedText(1, PROBABILITIES_DLG::COL_PROB), "33.33");
    EXPECT_TRUE(window->IsModified());
    window->Apply();
    EXPECT_EQ(LinePercentages("Pick?"), (std::vector<int>{33, 33, 33}));
    EXPECT_FALSE(ANALYSIS_ENGINE::Of(document.model).NodeOf(Box("Pick?"))->flags & ANALYSIS_NODE::UNBALANCED);
}

// With balancing on, typed percentages are kept and the others share the
// rest; values out of range are refused with their messages.
TEST_F(ProbabilitiesTest, TypedValuesBalanceOrAreRefused)
{
    MakeCurrent(Box("Pick?"));
    window->CheckDlgButton(PROBABILITIES_DLG::IDC_BALANCE, BST_CHECKED);
    Type(1, PROBABILITIES_DLG::COL_PROB, "50");
    Type(2, PROBABILITIES_DLG::COL_PROB, "30");
    // Rows 1 and 2 were typed, so row 3 takes what is left: 100 - 50 - 30 = 20.
    EXPECT_EQ(Grid().Number(3, PROBABILITIES_DLG::COL_PROB), 20);
    // Two of these three entries are refused, with one message apiece in this order. The group
    // column turns down 2.5 but takes 4.
    Type(3, PROBABILITIES_DLG::COL_PROB, "150");
    Type(3, PROBABILITIES_DLG::COL_GROUP, "2.5");
    Type(3, PROBABILITIES_DLG::COL_GROUP, "4");
    EXPECT_EQ(boxes, (std::vector<std::string>{"Value must be greater than 0 and less than 100.",
                                               "Value must be numeric."}));
    window->Apply();
    // The refused 150 left no trace: row 3 still applies its balanced 20.
    EXPECT_EQ(LinePercentages("Pick?"), (std::vector<int>{50, 30, 20}));
    EXPECT_EQ(ANALYSIS_ENGINE::Of(document.model).NodeOf(Box("Pick?"))->lines[2]->branchGroup, 4);

    BookEvent start;
    // Cancelling the start event keeps the cell from being opened for editing at all.
    start.id = BOOK_EVENT_START_EDIT;
    start.col = PROBABILITIES_DLG::COL_NEXT_STEP;
    window->OnBookEvent(*window->Grid(), start);
    EXPECT_TRUE(start.cancel) << "only the percentage and the group are edited";
}

// Next and Prev apply the rows and move among the boxes with a choice.
TEST_F(ProbabilitiesTest, NavigationAppliesAndMovesBetweenDecisions)
{
    MakeCurrent(Box("Pick?"));
    // Pick? is the first box with a choice. Start comes before it but has a single line, so Prev
    // has nowhere to go.
    EXPECT_FALSE(window->GetDlgItem(PROBABILITIES_DLG::IDC_PREV)->IsWindowEnabled());
    EXPECT_TRUE(window->GetDlgItem(PROBABILITIES_DLG::IDC_NEXT)->IsWindowEnabled());
    window->Equalize();
    window->GoNext();
    Pump();
    EXPECT_EQ(document.GetCurrentBox(), Box("Ask?"));
    // Equalize was not followed by Apply, so the 33s show that GoNext wrote the rows before it
    // moved on.
    EXPECT_EQ(LinePercentages("Pick?"), (std::vector<int>{33, 33, 33}));
    // The rows are reloaded for the new current box before they are counted: Ask? has the lines y
    // and n.
    window->SendMessage(WMU_REFRESH_FROM_SELECTION);
    EXPECT_EQ(window->rows.rows.size(), 2u);
    window->GoPrev();
    EXPECT_EQ(document.GetCurrentBox(), Box("Pick?"));
}

// The percentages and groups applied are the lines' own: they are saved
// with the document and come back when it is opened.
TEST_F(ProbabilitiesTest, AppliedValuesAreSavedAndReopened)
{
    MakeCurrent(Box("Ask?"));
    // Both percentages are typed and make 100, so the result leaves nothing for balancing to fill
    // in.
    Type(1, PROBABILITIES_DLG::COL_PROB, "70");
    Type(2, PROBABILITIES_DLG::COL_PROB, "30");
    Type(2, PROBABILITIES_DLG::COL_GROUP, "9");
    window->Apply();
    TempFolder folder;
    const std::string path = folder.File("decisions.kvm");
    ASSERT_TRUE(document.OnSaveDocument(path.c_str()));

    // A second document has none of the first one's state, so the values found in it must have
    // come from the file.
    VANTO_DOC opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    opened.SetAnalysisMode(1);
    // Box() searches the fixture's own document, so the reopened one needs its own search.
    const BOX *ask = nullptr;
    for (const BOX *box : opened.model.Boxes())
        if (box->GetText() && std::string(box->GetText()).ends_with("Ask?"))
            ask = box;
    ASSERT_NE(ask, nullptr);
    const ANALYSIS_NODE *node = ANALYSIS_ENGINE::Of(opened.model).NodeOf(ask);
    ASSERT_EQ(node->lines.size(), 2u);
    EXPECT_EQ(node->lines[0]->branchPercent, 70);
    EXPECT_EQ(node->lines[1]->branchPercent, 30);
    EXPECT_EQ(node->lines[1]->branchGroup, 9);
}

// The grid takes the data dialogs' font and colours, again after the
// preferences change.
TEST_F(ProbabilitiesTest, GridFollowsTheDataDialogPreferences)
{
    DATA_DIALOG_PREFS &prefs = GetProgramPreferences().dataDialogs;
    // The preferences are shared by the whole program and are changed in place through the
    // reference; this copy puts them back at the end.
    const DATA_DIALOG_PREFS kept = prefs;
    MakeCurrent(Box("Pick?"));
    EXPECT_EQ(Grid().FormatOf(2, PROBABILITIES_DLG::COL_PROB).fillForeground, PaletteColor(prefs.dataBackColor));
    prefs.dataBackColor = 44;
    prefs.dataTextColor = 41;
    std::strcpy(prefs.dataFont.lfFaceName, "Courier New");
    prefs.dataFont.lfHeight = -16;
    prefs.dataFont.lfWeight = 700;
    // Writing the preferences does not reach the grid by itself; this message makes the window
    // format it again.
    window->SendMessage(WMU_SETTINGS_CHANGED);
    // One column that cannot be edited and one that can are both checked.
    for (int col : {PROBABILITIES_DLG::COL_TO_BOX, PROBABILITIES_DLG::COL_PROB}) {
        const CellFormat &format = Grid().FormatOf(1, col);
        EXPECT_EQ(format.fontName, "Courier New");
        // A negative lfHeight is a character height in pixels: 16 * 72 / 96 = 12 points. The cell
        // format counts twentieths of a point, hence 240.
        EXPECT_EQ(format.fontSize, 12 * 20) << "16 pixels are 12 points";
        EXPECT_TRUE(format.fontStyle & FONT_BOLD);
        EXPECT_EQ(format.fontColor, PaletteColor(41));
        EXPECT_EQ(format.fillForeground, PaletteColor(44));
    }
    prefs = kept;
}
