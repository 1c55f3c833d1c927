/*
 * Keeps the grid and the rows object in step with the current box of the active document. A
 * refresh message clears the old state, checks that there is something to show, and then Fill
 * loads the rows from the box's analysis node and writes them into the grid. A cell edit is
 * checked in OnBookEvent, posted as WMU_CELL_EDITED and taken into the rows by CellEdited, after
 * which WriteRows shows them again. The lines are written only by Apply, which the navigation
 * buttons call before they make another box current.
 */
#include "probabilities_dlg.h"
#include "analysis/analysis_engine.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/connection_line.h"
#include "model/item_text_parser.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/gdi/color_palette.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "settings/preferences.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

KV_IMPLEMENT_DYNAMIC(PROBABILITIES_DLG, TAB_DIALOG)

namespace {

// Posted by OnBookEvent with the grid row in WPARAM and the column in LPARAM.
constexpr UINT WMU_CELL_EDITED = 2052;
// The first text also refuses numbers: a group of 2.5 or one above MAX_GROUP gets it. The second
// is for percentages.
constexpr UINT IDS_NOT_NUMERIC = 4901, IDS_OUT_OF_RANGE = 4902;
// The order must match the COL_ constants, because PrepareGrid takes entry col - 1 for column col.
// The ids themselves are not in ascending order.
constexpr UINT IDS_HEADINGS[] = {4927, 4903, 4904, 4906, 4905}; // To Box, Line Text, Next Step, Prob, Group
constexpr UINT IDS_NO_BOX = 4907, IDS_ONE_LINE = 4908, IDS_NOT_OPERATIONAL = 4909;
constexpr UINT IDS_CAPTION = 4910, IDS_CAPTION_OF_BOX = 4911;
constexpr int COLUMNS = 5;

// A number as the whole text reads, or false.
bool ParseNumber(const std::string &text, double &value)
{
    // strtod skips leading white space and stops at the first character it cannot use. If it has
    // not moved, as with an empty text, there was no number.
    const char *begin = text.c_str();
    char *end = nullptr;
    value = std::strtod(begin, &end);
    if (end == begin)
        return false;
    // Trailing blanks are allowed, other trailing text is not: "12.5 " gives 12.5, while "12.5%"
    // is refused.
    while (*end == ' ')
        ++end;
    // strtod also reads "inf" and "nan" and turns an overflow into infinity, so the result must be
    // finite as well.
    return *end == '\0' && std::isfinite(value);
}

// The box's text as the parser shows it, without its markers.
std::string DisplayTextOf(const BOX &box)
{
    ITEM_TEXT_PARSER parser;
    parser.Parse(box.GetText() ? box.GetText() : "");
    return parser.GetShownText();
}

} // namespace

KV_BEGIN_MESSAGE_MAP(PROBABILITIES_DLG, TAB_DIALOG)
    MapMessage(WMU_REFRESH_FROM_SELECTION, &PROBABILITIES_DLG::OnRefreshFromSelection),
    MapMessage(WMU_CELL_EDITED, &PROBABILITIES_DLG::OnCellEdited),
    MapMessage(WMU_SETTINGS_CHANGED, &PROBABILITIES_DLG::OnSettingsChanged),
    MapCommand(PROBABILITIES_DLG::IDC_EQUALIZE, &PROBABILITIES_DLG::Equalize),
    MapCommand(PROBABILITIES_DLG::IDC_PREV, &PROBABILITIES_DLG::GoPrev),
    MapCommand(PROBABILITIES_DLG::IDC_NEXT, &PROBABILITIES_DLG::GoNext),
    MapCommand(PROBABILITIES_DLG::IDC_NEXT_UNBALANCED, &PROBABILITIES_DLG::GoNextUnbalanced),
KV_END_MESSAGE_MAP()

PROBABILITIES_DLG::PROBABILITIES_DLG()
{
    toolId = TOOL_ID;
}

// Null when the control does not exist or is not a BookControl, so callers test the result before
// use.
BookControl *PROBABILITIES_DLG::Grid() const
{
    return dynamic_cast<BookControl *>(GetDlgItem(IDC_GRID));
}

BOOL PROBABILITIES_DLG::OnInitDialog()
{
    if (!TAB_DIALOG::OnInitDialog())
        return FALSE;
    SetWindowText(LoadResourceString(IDS_CAPTION).c_str());
    PrepareGrid();
    // Posted, not called, so that the first fill runs from the message queue after this method has
    // returned.
    PostMessage(WMU_REFRESH_FROM_SELECTION);
    return TRUE;
}

// Column headings, no sheet tabs; only the line columns are in use.
void PROBABILITIES_DLG::PrepareGrid()
{
    BookControl *grid = Grid();
    if (!grid)
        return;
    // From here on the grid reports its edits to OnBookEvent.
    grid->SetEventSink(this);
    grid->ShowFrame(true, false, true);
    CF1Book &book = grid->Book();
    for (int col = 1; col <= COLUMNS; ++col)
        book.SetColHeading(col, LoadResourceString(IDS_HEADINGS[col - 1]));
    book.SetColsInUse(COLUMNS);
    book.SetRowsInUse(1);
    ApplyPreferences();
}

// The data dialogs' font and colours, on every cell of the grid.
void PROBABILITIES_DLG::ApplyPreferences()
{
    BookControl *grid = Grid();
    if (!grid)
        return;
    CF1Book &book = grid->Book();
    const DATA_DIALOG_PREFS &prefs = GetProgramPreferences().dataDialogs;
    // Formatting works on the selection, so the user's selection is kept as text and put back
    // after the whole sheet has been selected.
    const std::string selection = book.SelectionText();
    const COLORREF back = PaletteColor(prefs.dataBackColor);
    const LOGFONT &font = prefs.dataFont;
    // Converts the height from pixels at 96 per inch to points. The sign is dropped because
    // LOGFONT heights may be negative: -16 gives 16 * 72 / 96 = 12 points.
    const int points = int(std::lround(std::abs(font.lfHeight) * 72.0 / 96.0));
    book.Select(-1, -1, -1, -1);
    book.SetFill(1, back, back);
    // A height of 0 would give 0 points, so the size is at least 1. Only a weight of exactly 700
    // counts as bold.
    book.SetFont(font.lfFaceName, std::max(points, 1), font.lfWeight == 700, font.lfItalic != 0, font.lfUnderline != 0,
                 font.lfStrikeOut != 0, PaletteColor(prefs.dataTextColor));
    if (!selection.empty())
        book.SetSelectionText(selection);
    grid->Refresh();
}

LRESULT PROBABILITIES_DLG::OnSettingsChanged(WPARAM, LPARAM)
{
    ApplyPreferences();
    return 0;
}

// The document is handed out even when it has no current box, so callers can tell the two cases
// apart. Analysis mode is not tested here; OnRefreshFromSelection and UpdateNavigation do that
// themselves.
BOX *PROBABILITIES_DLG::CurrentBox(VANTO_DOC **document) const
{
    VANTO_DOC *active = GetActiveDocument();
    if (document)
        *document = active;
    return active ? active->GetCurrentBox() : nullptr;
}

// The reason text and the grid take turns: this shows the first and hides the second, and a
// successful refresh does the reverse.
void PROBABILITIES_DLG::ShowReason(UINT textId)
{
    SetDlgItemText(IDC_REASON, LoadResourceString(textId).c_str());
    if (Window *reason = GetDlgItem(IDC_REASON))
        reason->ShowWindow(SW_SHOW);
    if (BookControl *grid = Grid())
        grid->ShowWindow(SW_HIDE);
}

LRESULT PROBABILITIES_DLG::OnRefreshFromSelection(WPARAM, LPARAM)
{
    // Controls are disabled and rows emptied before any early return. With no rows, CellEdited and
    // Equalize do nothing, so a window that shows a reason cannot change old values.
    EnableControls(FALSE);
    SetWindowText(LoadResourceString(IDS_CAPTION).c_str());
    rows.rows.clear();
    VANTO_DOC *document = nullptr;
    BOX *box = CurrentBox(&document);
    // The null test must come first, since the later conditions use the document.
    if (!document || !document->analysisMode || document->IsWalking() ||
        !ANALYSIS_ENGINE::Of(document->model).HasNodes()) {
        ShowReason(IDS_NOT_OPERATIONAL);
        return 0;
    }
    if (!box) {
        ShowReason(IDS_NO_BOX);
        return 0;
    }
    Fill(*document, *box);
    // With fewer than two lines there is nothing to divide. Fill also leaves the rows empty when
    // the box has no node. The navigation buttons are still updated so that the user can move on
    // to another box.
    if (rows.rows.size() < 2) {
        ShowReason(IDS_ONE_LINE);
        UpdateNavigation();
        return 0;
    }
    char caption[512];
    // The resource text is the format string, so it must take the number first and the box text
    // second. The number is the preorder number if the box has a tree node, otherwise its index.
    // Text beyond 511 characters is cut off.
    std::snprintf(caption, sizeof caption, LoadResourceString(IDS_CAPTION_OF_BOX).c_str(),
                  box->treeNode ? box->treeNode->preorderNumber : box->index, DisplayTextOf(*box).c_str());
    SetWindowText(caption);
    EnableControls(TRUE);
    UpdateNavigation();
    if (Window *reason = GetDlgItem(IDC_REASON))
        reason->ShowWindow(SW_HIDE);
    if (BookControl *grid = Grid()) {
        grid->ShowWindow(SW_SHOW);
        grid->SetFocus();
        grid->Book().MakeActive(1, 1);
    }
    return 0;
}

// One row per line: the to-box's id, the line's text, the to-box's text,
// then the percentage and the group.
void PROBABILITIES_DLG::Fill(VANTO_DOC &document, BOX &box)
{
    // Without a node or a grid the rows stay empty, which the caller reports as too few lines.
    ANALYSIS_NODE *node = ANALYSIS_ENGINE::Of(document.model).NodeOf(&box);
    rows.rows.clear();
    BookControl *grid = Grid();
    if (!node || !grid)
        return;
    CF1Book &book = grid->Book();
    // Clears down to the last used row, because the previous box may have had more lines than this
    // one.
    book.ClearRange(1, 1, std::max(book.LastUsedRow(), 1), COLUMNS, WB_CLEAR_ALL);
    rows.Fill(*node);
    for (size_t i = 0; i < node->lines.size(); ++i) {
        const int row = int(i) + 1;
        const CONNECTION_LINE *line = node->lines[i];
        // A line may have no target node. Its box id and next step cells then stay blank, but the
        // row remains so that the numbering still matches the lines.
        const BOX *to = i < node->targets.size() && node->targets[i] ? node->targets[i]->box : nullptr;
        if (to)
            book.SetNumber(row, COL_TO_BOX, to->boxId);
        if (line->GetText() && *line->GetText())
            book.SetText(row, COL_LINE_TEXT, line->GetText());
        const std::string next = to ? DisplayTextOf(*to) : std::string();
        if (!next.empty())
            book.SetText(row, COL_NEXT_STEP, next);
    }
    book.SetRowsInUse(std::max(int(rows.rows.size()), 1));
    WriteRows();
}

// Writes the percentage and group of every row, not just the edited one, since balancing may alter
// other rows too.
void PROBABILITIES_DLG::WriteRows()
{
    BookControl *grid = Grid();
    if (!grid)
        return;
    CF1Book &book = grid->Book();
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        book.SetNumber(int(i) + 1, COL_PROB, rows.rows[i].percentage);
        book.SetNumber(int(i) + 1, COL_GROUP, rows.rows[i].group);
    }
    if (!rows.rows.empty()) {
        // The number format applies to the selection, so the percentage column is selected for it
        // and the active cell then goes back to the top left.
        book.Select(1, COL_PROB, int(rows.rows.size()), COL_PROB);
        book.SetNumberFormat("0.00");
        book.MakeActive(1, 1);
    }
    grid->Refresh();
}

// Only the percentage and the group may be edited; a value out of range
// is refused with its message and changes nothing.
void PROBABILITIES_DLG::OnBookEvent(BookControl &, BookEvent &event)
{
    const bool editable = event.col == COL_PROB || event.col == COL_GROUP;
    // Cancelling the start keeps the box id and text columns read-only.
    if (event.id == BOOK_EVENT_START_EDIT) {
        event.cancel = !editable;
        return;
    }
    if (event.id != BOOK_EVENT_END_EDIT)
        return;
    double value = 0;
    const bool number = ParseNumber(event.text, value);
    UINT refusal = 0;
    // The test is written as "not valid", so text that is not a number is refused along with
    // values below 0 or above the maximum.
    if (event.col == COL_PROB && !(number && value >= 0 && value <= PROBABILITY_ROWS::MAX_PERCENTAGE))
        refusal = IDS_OUT_OF_RANGE;
    if (event.col == COL_GROUP &&
        !(number && value == std::floor(value) && value >= 0 && value <= PROBABILITY_ROWS::MAX_GROUP))
        refusal = IDS_NOT_NUMERIC;
    if (refusal) {
        // The message below is posted for a refused edit too. The flag makes OnCellEdited swallow
        // that one message, so the refused value never reaches the rows.
        event.cancel = true;
        skipNextChange = true;
        AppMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    }
    // Posted because CellEdited reads the value from the grid, not from the event. Called
    // directly, it could still find the old number there.
    PostMessage(WMU_CELL_EDITED, WPARAM(event.row), LPARAM(event.col));
}

LRESULT PROBABILITIES_DLG::OnCellEdited(WPARAM row, LPARAM col)
{
    if (skipNextChange) {
        skipNextChange = false;
        return 0;
    }
    CellEdited(int(row), int(col));
    return 0;
}

void PROBABILITIES_DLG::CellEdited(int row, int col)
{
    BookControl *grid = Grid();
    // The message was posted, so the rows may have been cleared or refilled since. A row outside
    // the present ones is ignored.
    if (!grid || row < 1 || size_t(row) > rows.rows.size())
        return;
    const double value = grid->Book().Number(row, col);
    const bool balance = IsDlgButtonChecked(IDC_BALANCE) == BST_CHECKED;
    bool changed = false;
    // Row 3 of the grid is entry 2 of the rows. Other columns leave changed false, so they neither
    // rewrite the grid nor mark the page as modified.
    if (col == COL_PROB)
        changed = rows.SetPercentage(size_t(row - 1), value, balance);
    else if (col == COL_GROUP)
        changed = rows.SetGroup(size_t(row - 1), int32_t(value));
    if (!changed)
        return;
    WriteRows();
    SetModified();
}

// Enter ends a cell edit; the window stays open (it has no OK button).
void PROBABILITIES_DLG::OnOK()
{
    BookControl *grid = Grid();
    if (grid && grid->Editing())
        grid->EndEdit();
}

void PROBABILITIES_DLG::Equalize()
{
    BookControl *grid = Grid();
    if (grid && grid->Editing())
        grid->EndEdit();
    if (rows.rows.size() < 2)
        return;
    rows.Equalize();
    WriteRows();
    SetModified();
}

// The rows go into the lines when the box still has as many; the document
// is not marked modified.
void PROBABILITIES_DLG::Apply()
{
    TAB_DIALOG::Apply();
    BookControl *grid = Grid();
    if (grid && grid->Editing())
        grid->EndEdit();
    VANTO_DOC *document = nullptr;
    BOX *box = CurrentBox(&document);
    if (!document || !box)
        return;
    // The values go to the box that is current now, so Apply has to run before the current box is
    // changed.
    if (ANALYSIS_NODE *node = ANALYSIS_ENGINE::Of(document->model).NodeOf(box))
        rows.Apply(*node);
}

void PROBABILITIES_DLG::UpdateNavigation()
{
    VANTO_DOC *document = nullptr;
    BOX *box = CurrentBox(&document);
    const bool usable = document && box && document->analysisMode;
    // A null engine disables all three buttons. The search functions return a negative number when
    // they find no box.
    const ANALYSIS_ENGINE *engine = usable ? &ANALYSIS_ENGINE::Of(document->model) : nullptr;
    const int32_t from = box ? box->index : -1;
    const auto enable = [this](int id, bool on) {
        if (Window *button = GetDlgItem(id))
            button->EnableWindow(on);
    };
    enable(IDC_PREV, engine && PROBABILITY_ROWS::PrevChoiceNode(*engine, from) >= 0);
    enable(IDC_NEXT, engine && PROBABILITY_ROWS::NextChoiceNode(*engine, from) >= 0);
    enable(IDC_NEXT_UNBALANCED,
           engine && engine->AnyUnbalanced() && PROBABILITY_ROWS::NextUnbalancedNode(*engine, from) >= 0);
}

void PROBABILITIES_DLG::MakeCurrent(int32_t boxNumber)
{
    VANTO_DOC *document = nullptr;
    CurrentBox(&document);
    ANALYSIS_NODE *node = document ? ANALYSIS_ENGINE::Of(document->model).GetNode(boxNumber) : nullptr;
    // A number without a node or box leaves the current object as it was.
    if (node && node->box)
        document->currentObject.Set(0, node->box);
}

void PROBABILITIES_DLG::GoTo(int direction)
{
    // Must come before MakeCurrent; afterwards the rows would be written to the wrong box.
    Apply();
    VANTO_DOC *document = nullptr;
    BOX *box = CurrentBox(&document);
    if (!document || !box)
        return;
    const ANALYSIS_ENGINE &engine = ANALYSIS_ENGINE::Of(document->model);
    // Only the sign counts: a negative direction goes back, anything else goes forward.
    const int32_t target = direction < 0 ? PROBABILITY_ROWS::PrevChoiceNode(engine, box->index)
                                         : PROBABILITY_ROWS::NextChoiceNode(engine, box->index);
    if (target >= 0)
        MakeCurrent(target);
}

void PROBABILITIES_DLG::GoNextUnbalanced()
{
    Apply();
    VANTO_DOC *document = nullptr;
    BOX *box = CurrentBox(&document);
    if (!document || !box)
        return;
    const int32_t target = PROBABILITY_ROWS::NextUnbalancedNode(ANALYSIS_ENGINE::Of(document->model), box->index);
    if (target >= 0)
        MakeCurrent(target);
    else
        UpdateNavigation();
}
