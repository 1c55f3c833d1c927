// The worksheet's Find and Replace and Paste Function: the order of the
// walk, formulas against values, hidden and protected cells, Replace All as
// one undoable change that ends when it meets its first match again, the
// dialog's buttons and messages, and the functions offered against those
// the workbook evaluates.
#include "sheet_dialog_fixture.h"
#include "document/sample_diagram.h"
#include "dialogs/paste_function_dlg.h"
#include "dialogs/sheet_find_dlg.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/formula_eval.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/controls.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/frame_wnd.h"
#include "platform/ui/message_loop.h"
#include "views/main_ss_view.h"
#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Fills cells of the sheet and runs the cell search over them, either directly or through the
// dialog's buttons. Search() prepares a search bound to the view, and Hits() steps it and records
// where it lands; ReplaceAll is judged by its result code, the cell texts and the depth of the
// undo stack. The find settings are shared by the program and outlive a dialog, so SetUp resets
// them for each test. The Paste Function tests at the end check the record parser and compare the
// offered functions with those the workbook can evaluate.
class SheetFindTest : public SheetDialogTest {
protected:
    void SetUp() override
    {
        SheetDialogTest::SetUp();
        GetSheetFindSettings() = SHEET_FIND_SETTINGS();
    }
    // A search over the current sheet as it is now, from no current cell.
    SHEET_CELL_SEARCH Search(const std::string &find, int options, const std::string &replace = "")
    {
        SHEET_CELL_SEARCH search;
        // The current cell is parked far from the cells filled on the Work sheet before the search
        // is bound, so that the first hit is the first match in walking order and not the one
        // after some earlier position.
        Book().MakeActive(200, 200);
        search.Bind(view);
        search.findText = find;
        search.replaceText = replace;
        search.options = options;
        return search;
    }
    std::vector<std::pair<int, int>> Hits(SHEET_CELL_SEARCH &search, int count)
    {
        std::vector<std::pair<int, int>> hits;
        // The walk wraps, so with one match present it would go on finding it; count is what ends
        // the loop. An empty list means that the first Search() already failed.
        for (int i = 0; i < count && search.Search(); ++i)
            hits.emplace_back(search.row, search.col);
        return hits;
    }
};

using Cells = std::vector<std::pair<int, int>>;

} // namespace

TEST_F(SheetFindTest, WalksByRowsOrByColumnsAndWraps)
{
    // The cells are placed so that the two orders differ: by rows B1 comes before A2, by columns
    // A2 comes before B1. Asking for four hits among three matches shows the wrap to the first.
    Book().SetText(1, 2, "cat");
    Book().SetText(2, 1, "cat");
    Book().SetText(2, 3, "cat");
    SHEET_CELL_SEARCH rows = Search("cat", 0);
    EXPECT_EQ(Hits(rows, 4), (Cells{{1, 2}, {2, 1}, {2, 3}, {1, 2}}));
    // A hit also becomes the sheet's current cell.
    EXPECT_EQ(Book().ActiveRow(), 1);
    EXPECT_EQ(Book().ActiveCol(), 2);
    SHEET_CELL_SEARCH columns = Search("cat", SHEET_CELL_SEARCH::BY_COLUMNS);
    EXPECT_EQ(Hits(columns, 4), (Cells{{2, 1}, {1, 2}, {2, 3}, {2, 1}}));
}

TEST_F(SheetFindTest, CellTestFollowsTheOptions)
{
    // B1 holds 4 and A1 sums it, so A1 is "=SUM(B1:B2)" as a formula and 4 as a value. The
    // apostrophe in A2 makes its entry plain text that begins with "=SUM", which is found in both
    // forms.
    Book().SetNumber(1, 2, 4);
    Book().SetEntry(1, 1, "=SUM(B1:B2)");
    Book().SetEntry(2, 1, "'=SUM is a formula");
    Book().SetText(3, 1, "Cat");
    Book().SetText(4, 1, "concatenate");
    struct Case {
        const char *find;
        int options;
        Cells hits;
    } cases[] = {
        {"=SUM", 0, {{1, 1}, {2, 1}}},
        {"=SUM", SHEET_CELL_SEARCH::LOOK_IN_VALUES, {{2, 1}}},
        {"4", SHEET_CELL_SEARCH::LOOK_IN_VALUES, {{1, 1}, {1, 2}}},
        {"cat", 0, {{3, 1}, {4, 1}}},
        {"cat", SHEET_CELL_SEARCH::MATCH_CASE, {{4, 1}}},
        {"cat", SHEET_CELL_SEARCH::ENTIRE_CELL, {{3, 1}}},
        {"cat", SHEET_CELL_SEARCH::ENTIRE_CELL | SHEET_CELL_SEARCH::MATCH_CASE, {}},
        {"", 0, {}},
    };
    for (const Case &c : cases) {
        SHEET_CELL_SEARCH search = Search(c.find, c.options);
        Cells hits = Hits(search, 10);
        // Ten hits are asked for and the wrap repeats them, so the list is cut to the expected
        // length: two matches for "4" give ten hits, cut to two. Where no match is expected one
        // hit is kept, so that an unwanted match still fails the comparison.
        if (!hits.empty())
            hits.resize(std::min(hits.size(), c.hits.size() ? c.hits.size() : 1));
        EXPECT_EQ(hits, c.hits) << c.find << " options " << c.options;
    }
}

TEST_F(SheetFindTest, HiddenCellsNeverMatch)
{
    Book().SetText(1, 1, "cat");
    Book().SetText(2, 2, "cat");
    // Each text is hidden in one way only: A1 by its row, B2 by its column.
    Book().SetRowsHidden(1, 1, true);
    Book().SetColsHidden(2, 2, true);
    SHEET_CELL_SEARCH search = Search("cat", 0);
    EXPECT_FALSE(search.Search());
}

TEST_F(SheetFindTest, ReplaceAllIsOneUndoableChangeAndStopsAtItsFirstMatch)
{
    Book().SetText(1, 1, "cat");
    Book().SetText(1, 2, "a CAT and a cat");
    Book().SetEntry(2, 1, "=LEN(A1)");
    Book().SetText(3, 3, "dog");
    const int depth = view->UndoDepth();
    // The replacement holds the find text: each cell is replaced once.
    SHEET_CELL_SEARCH search = Search("cat", 0, "cats");
    EXPECT_EQ(search.ReplaceAll(), SHEET_CELL_SEARCH::REPLACED);
    EXPECT_EQ(Book().Text(1, 1), "cats");
    // Without MATCH_CASE both CAT and cat are replaced, and the replacement goes in as typed.
    EXPECT_EQ(Book().Text(1, 2), "a cats and a cats");
    EXPECT_EQ(Book().Text(3, 3), "dog");
    // Two cells changed but the undo stack grew by one, so a single UndoChange brings both back.
    EXPECT_EQ(view->UndoDepth(), depth + 1);
    view->UndoChange();
    EXPECT_EQ(Book().Text(1, 1), "cat");
    EXPECT_EQ(Book().Text(1, 2), "a CAT and a cat");

    // Replacing works on the formula form: the formula stays a formula.
    SHEET_CELL_SEARCH formula = Search("LEN", 0, "UPPER");
    EXPECT_EQ(formula.ReplaceAll(), SHEET_CELL_SEARCH::REPLACED);
    EXPECT_EQ(Book().Formula(2, 1), "UPPER(A1)");
    // The new formula is evaluated: the undo above made A1 "cat" again, so UPPER gives "CAT".
    EXPECT_EQ(Book().Text(2, 1), "CAT");

    SHEET_CELL_SEARCH none = Search("bird", 0, "fish");
    EXPECT_EQ(none.ReplaceAll(), SHEET_CELL_SEARCH::NO_MATCH);
    // The undo returned the depth to its start, the formula replacement added one step, and the
    // search without a match added none.
    EXPECT_EQ(view->UndoDepth(), depth + 1);
}

TEST_F(SheetFindTest, ProtectedCellsAreNotReplaced)
{
    // On the Data sheet the box texts (column B) may not be edited.
    view->SelectSheet(1);
    const int row = FIRST_BOX_ROW;
    // Writing through the book directly gets the text into a cell that the view would not let the
    // user edit.
    Book().SetText(row, 2, "Ship it");
    SHEET_CELL_SEARCH search = Search("Ship", 0, "Send");
    const int depth = view->UndoDepth();
    // The text was found, so the result is PROTECTED and not NO_MATCH, and no undo step is left
    // behind.
    EXPECT_EQ(search.ReplaceAll(), SHEET_CELL_SEARCH::PROTECTED);
    EXPECT_EQ(Book().Text(row, 2), "Ship it");
    EXPECT_EQ(view->UndoDepth(), depth);

    view->SelectSheet(1);
    Book().SetText(1, FIRST_FIELD_COL, "Cost");
    // The heading in row 1 is written first, then the data columns are brought up to date, and the
    // replacement is accepted in that column.
    view->UpdateDataColumns();
    Book().SetText(row, FIRST_FIELD_COL, "Ship fee");
    SHEET_CELL_SEARCH mixed = Search("Ship", 0, "Send");
    // One replaceable match is enough for REPLACED; the protected cell in the same row is passed
    // over without changing the result.
    EXPECT_EQ(mixed.ReplaceAll(), SHEET_CELL_SEARCH::REPLACED);
    EXPECT_EQ(Book().Text(row, FIRST_FIELD_COL), "Send fee");
    EXPECT_EQ(Book().Text(row, 2), "Ship it");
}

TEST_F(SheetFindTest, DialogFindsReplacesAndReports)
{
    Book().SetText(1, 1, "red");
    Book().SetText(2, 1, "red and red");
    // Find Next starts after the current cell, so from A1 the first hit is A2.
    Book().MakeActive(1, 1);
    // The click is sent and not posted, so the dialog has finished with it when press returns.
    auto press = [](Dialog &page, UINT id) { page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
    std::function<void(SHEET_FIND_DLG &)> script = [&](SHEET_FIND_DLG &d) {
        Dialog &page = *d.GetPage(1);
        page.SetDlgItemText(SHEET_FIND_PAGE::IDC_FIND_TEXT, "red");
        page.SetDlgItemText(SHEET_FIND_PAGE::IDC_REPLACE_TEXT, "blue");
        press(page, SHEET_FIND_PAGE::IDC_FIND_NEXT);
        EXPECT_EQ(d.search.row, 2);
        EXPECT_TRUE(page.GetDlgItem(SHEET_FIND_PAGE::IDC_REPLACE)->IsWindowEnabled());
        press(page, SHEET_FIND_PAGE::IDC_REPLACE);
        // Replace changes both occurrences in the cell, then moves on; the walk wraps from row 2
        // to row 1.
        EXPECT_EQ(Book().Text(2, 1), "blue and blue");
        EXPECT_EQ(d.search.row, 1); // the next match
        // A1 is the last "red" left. Replacing it gives the first of the three messages checked
        // below; the two presses for "green" give the others.
        press(page, SHEET_FIND_PAGE::IDC_REPLACE_ALL);
        page.SetDlgItemText(SHEET_FIND_PAGE::IDC_FIND_TEXT, "green");
        press(page, SHEET_FIND_PAGE::IDC_FIND_NEXT);
        press(page, SHEET_FIND_PAGE::IDC_REPLACE_ALL);
        press(page, IDCANCEL);
    };
    // DoModal does not return until the dialog closes, so the script has to run from inside it.
    struct ScriptedFind : SHEET_FIND_DLG {
        ScriptedFind(Window *parent, MAIN_SS_VIEW *v, std::function<void(SHEET_FIND_DLG &)> body)
            : SHEET_FIND_DLG(parent, v, 1), run(std::move(body)) {}
        BOOL OnInitDialog() override
        {
            // The base class must set up the dialog before the script asks for its page and
            // controls.
            SHEET_FIND_DLG::OnInitDialog();
            run(*this);
            return TRUE;
        }
        std::function<void(SHEET_FIND_DLG &)> run;
    } dialog(&frame, view, script);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(Book().Text(1, 1), "blue");
    EXPECT_EQ(boxes, (std::vector<std::string>{"Kestrova has finished searching the document.",
                                                "Kestrova has finished searching the document.\nThe search item was not found.",
                                                "Nothing to replace."}));
    // The texts last used stay in the shared settings after the dialog is cancelled.
    EXPECT_EQ(GetSheetFindSettings().findText, "green");
    EXPECT_EQ(GetSheetFindSettings().replaceText, "blue");
}

TEST(PasteFunction, RecordsSkipWhatIsMalformed)
{
    FUNCTION_RECORD record;
    // A record has four fields parted by "##": category number, name, syntax and description.
    EXPECT_TRUE(PASTE_FUNCTION_DLG::ParseRecord("4##ABS##ABS (number)##Absolute value", record));
    EXPECT_EQ(record.category, 4);
    EXPECT_EQ(record.name, "ABS");
    EXPECT_EQ(record.syntax, "ABS (number)");
    EXPECT_EQ(record.description, "Absolute value");
    // Refused in turn: category 0, a missing description, a category that is not a number, and an
    // empty record.
    for (const char *bad : {"0##CALL##CALL ()##Calls", "4##ABS##ABS (number)", "x##A##B##C", ""})
        EXPECT_FALSE(PASTE_FUNCTION_DLG::ParseRecord(bad, record)) << bad;
}

TEST_F(SheetFindTest, PasteFunctionOffersExactlyTheEvaluatedFunctions)
{
    std::vector<std::string> offered;
    for (const FUNCTION_RECORD &function : PASTE_FUNCTION_DLG::LoadRecords()) {
        offered.push_back(function.name);
        EXPECT_TRUE(function.category >= 2 && function.category <= 9) << function.name;
        // rfind from position 0 can match only at the start, so this is a prefix test: "ABS
        // (number)" must begin with "ABS (".
        EXPECT_EQ(function.syntax.rfind(function.name + " (", 0), 0u) << function.syntax;
    }
    std::vector<std::string> evaluated = FunctionNames();
    // Both lists are sorted because only their contents matter; a function missing on either side
    // makes them differ.
    std::sort(offered.begin(), offered.end());
    std::sort(evaluated.begin(), evaluated.end());
    EXPECT_EQ(offered, evaluated);

    PASTE_FUNCTION_DLG dialog(&frame);
    ASSERT_TRUE(dialog.Create(PASTE_FUNCTION_DLG::IDD, &frame));
    auto *categories = static_cast<ListBox *>(dialog.GetDlgItem(PASTE_FUNCTION_DLG::IDC_CATEGORIES));
    auto *names = static_cast<ListBox *>(dialog.GetDlgItem(PASTE_FUNCTION_DLG::IDC_NAMES));
    // The records use the eight categories 2 to 9, and the list has one entry more. The dialog
    // opens with all the functions listed.
    EXPECT_EQ(categories->GetCount(), 9);
    EXPECT_EQ(names->GetCount(), static_cast<int>(evaluated.size()));
    std::string text;
    dialog.GetDlgItemText(PASTE_FUNCTION_DLG::IDC_SYNTAX, text);
    EXPECT_EQ(text, "ABS (number)"); // the sorted list's first
    dialog.ShowCategory(7); // Logical
    EXPECT_EQ(names->GetCount(), 6);
    names->GetText(0, text);
    EXPECT_EQ(text, "AND");
    dialog.SetDlgItemText(PASTE_FUNCTION_DLG::IDC_SYNTAX, "AND (A1, B1)");
    dialog.SendMessage(WM_COMMAND, IDOK);
    // OK takes the syntax field as the user left it, not the text of the chosen record.
    EXPECT_EQ(dialog.result, "AND (A1, B1)");
}
