/*
 * Lets the user set a comparison, a threshold and a connector for each visible data column and
 * writes the resulting condition to the Data sheet. Run selects that sheet, shows the dialog and,
 * after OK, replaces the condition row. The view's condition items carry the choices between runs:
 * MakeRows adds missing ones, RestoreChoices reads them, OnOK fills them, and Run sorts and writes
 * them. The threshold texts shown at the start come from the sheet's cells instead.
 */
#include "termination_cond_dlg.h"
#include "views/main_ss_view.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_control.h"
#include "platform/ui/app.h"
#include "platform/ui/control_styles.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int DATA_SHEET = 1;
// In dialog units, as DialogUnits expects: row index 3 starts at 30 + 3 * 14 = 72.
constexpr int ROW_TOP = 30, ROW_HEIGHT = 14, BUTTONS_BOTTOM = 60;
constexpr const char *FORMULA_MODIFIED = "Formula has been modified manually.\nAll changes will be lost.";

bool RunDialog(MAIN_SS_VIEW &view)
{
    return TERMINATION_COND_DLG::Run(view);
}

RECT DialogUnits(const Dialog &dialog, int left, int top, int width, int height)
{
    RECT rect{left, top, left + width, top + height};
    dialog.MapDialogRect(&rect);
    return rect;
}

// The threshold as typed, truncated; -1 when empty or not a number.
int32_t ThresholdOf(const std::string &text)
{
    // "12.9" gives 12, and "12abc" also gives 12 because strtod stops at the first character it
    // cannot use. The value is clamped before the cast, since converting a double outside the
    // int32_t range is undefined.
    char *end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end == text.c_str() || !std::isfinite(value))
        return -1;
    return int32_t(std::trunc(std::fmax(std::fmin(value, 2147483647.0), -2147483648.0)));
}

std::string TextOf(const Window &window)
{
    std::string text;
    window.GetWindowText(text);
    return text;
}

} // namespace

KV_BEGIN_MESSAGE_MAP(TERMINATION_COND_DLG, Dialog)
    MapCommand(TERMINATION_COND_DLG::IDC_CLEAR, &TERMINATION_COND_DLG::OnClear),
KV_END_MESSAGE_MAP()

TERMINATION_COND_DLG::TERMINATION_COND_DLG(MAIN_SS_VIEW &owner, Window *parent)
    : Dialog(TEMPLATE_ID, parent), view(owner)
{
}

TERMINATION_COND_DLG::~TERMINATION_COND_DLG() = default;

void TERMINATION_COND_DLG::Install(bool on)
{
    MAIN_SS_VIEW::SetTerminationEditor(on ? &RunDialog : nullptr);
}

BOOL TERMINATION_COND_DLG::OnInitDialog()
{
    Dialog::OnInitDialog();
    // Run has already returned when the view has no book, so the pointer is not tested again here.
    CF1Book &book = *view.Book();
    CheckDlgButton(IDC_SHOW_CONDITION, book.RowHidden(DATA_CONDITION_ROW) ? BST_UNCHECKED : BST_CHECKED);
    MakeRows();
    // After a hand edit the items may no longer match the formula, so the rows then keep their
    // default choices.
    if (view.HasTerminationCondition() && !view.formulaModified)
        RestoreChoices();
    // Must follow MakeRows, since the height is worked out from the number of rows.
    FitHeight();
    return TRUE;
}

// One row per field column not hidden on the Data sheet (current).
void TERMINATION_COND_DLG::MakeRows()
{
    CF1Book &book = *view.Book();
    std::vector<int> columns;
    const int fields = view.DataFieldCount();
    for (int col = FIRST_FIELD_COL; col < FIRST_FIELD_COL + fields && col <= LAST_FIELD_COL; ++col)
        if (!book.ColHidden(col))
            columns.push_back(col);
    // Sized once before the loop, because MakeRow fills an existing element by its index.
    rows.resize(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        const int col = columns[i];
        const std::string threshold =
            book.CellType(DATA_CONDITION_ROW, col) == WB_TYPE_EMPTY ? std::string() : book.Text(DATA_CONDITION_ROW, col);
        MakeRow(int(i), col, book.Text(DATA_HEADER_ROW, col), threshold, i + 1 == columns.size());
        // Makes sure the view has an item for this row. Items number the rows from 1, while the
        // vector counts from 0.
        ItemOfRow(int(i) + 1, col);
    }
}

void TERMINATION_COND_DLG::MakeRow(int index, int column, const std::string &name, const std::string &threshold,
                                   bool last)
{
    ROW &row = rows[size_t(index)];
    row.column = column;
    const int top = ROW_TOP + index * ROW_HEIGHT;
    // Index 2 gets 2008 for the name, 2009 for the comparison, 2010 for the threshold and 2011 for
    // the connector.
    const UINT id = FIRST_ROW_ID + UINT(index) * 4;
    row.name = std::make_unique<Static>();
    row.name->Create(name.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnits(*this, 4, top + 2, 80, 10), this, id);
    row.sign = std::make_unique<ComboBox>();
    // The height of 120 includes the list that drops down, not just the closed box.
    row.sign->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                     DialogUnits(*this, 88, top, 40, 120), this, id + 1);
    for (const std::string &text : ComparisonTexts())
        row.sign->AddString(text.c_str());
    row.sign->SetCurSel(0);
    row.value = std::make_unique<Edit>();
    row.value->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                      DialogUnits(*this, 132, top, 50, 12), this, id + 2);
    row.value->SetWindowText(threshold.c_str());
    // The last row has no next row to join, so its connector stays null; code that uses a
    // connector tests for that first.
    if (last)
        return;
    row.connector = std::make_unique<ComboBox>();
    row.connector->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                          DialogUnits(*this, 186, top, 40, 60), this, id + 3);
    for (const std::string &text : ConnectorTexts())
        row.connector->AddString(text.c_str());
    row.connector->SetCurSel(0);
}

// Finds an item by its row alone; the column matters only for a new item, so an existing one may
// still name another column until OnOK updates it. The reference points into the view's vector and
// must not be kept across another call, which may append and move the items.
CONDITION_ITEM &TERMINATION_COND_DLG::ItemOfRow(int row, int column)
{
    std::vector<CONDITION_ITEM> &items = view.conditionItems;
    for (CONDITION_ITEM &item : items)
        if (item.row == row)
            return item;
    CONDITION_ITEM item;
    item.row = row;
    item.column = column;
    items.push_back(item);
    return items.back();
}

// The comparisons and connectors of the formula in C3, as the items keep
// them; a row without a threshold shows an empty value.
void TERMINATION_COND_DLG::RestoreChoices()
{
    for (size_t i = 0; i < rows.size(); ++i) {
        const CONDITION_ITEM &item = ItemOfRow(int(i) + 1, rows[i].column);
        if (item.comparison >= 0)
            rows[i].sign->SetCurSel(item.comparison);
        if (rows[i].connector && item.connector >= 0)
            rows[i].connector->SetCurSel(item.connector);
        if (item.threshold == -1)
            rows[i].value->SetWindowText("");
    }
}

// The window grows with its rows; the buttons stay at its top right.
void TERMINATION_COND_DLG::FitHeight()
{
    // With 5 rows this is 30 + 70 + 6 = 106; with one row it would be 50, so the 60 needed by the
    // buttons wins.
    RECT wanted = DialogUnits(*this, 0, 0, 1, std::max(ROW_TOP + int(rows.size()) * ROW_HEIGHT + 6, BUTTONS_BOTTOM));
    RECT client{}, window{};
    GetClientRect(&client);
    GetWindowRect(&window);
    // The difference of the client heights is added to the whole window's height, so caption and
    // borders keep their size. The window is never made smaller.
    const int extra = (wanted.bottom - wanted.top) - (client.bottom - client.top);
    if (extra > 0)
        SetWindowPos(nullptr, 0, 0, window.right - window.left, window.bottom - window.top + extra,
                     SWP_NOMOVE | SWP_NOZORDER);
}

void TERMINATION_COND_DLG::SetRow(int row, int comparison, const std::string &threshold, int connector)
{
    // Rows count from 1; a row outside the range, 0 included, makes at() throw std::out_of_range.
    ROW &target = rows.at(size_t(row - 1));
    target.sign->SetCurSel(comparison);
    target.value->SetWindowText(threshold.c_str());
    if (target.connector)
        target.connector->SetCurSel(connector);
}

void TERMINATION_COND_DLG::GetRow(int row, int &comparison, std::string &threshold, int &connector) const
{
    const ROW &source = rows.at(size_t(row - 1));
    comparison = source.sign->GetCurSel();
    threshold = TextOf(*source.value);
    connector = source.connector ? source.connector->GetCurSel() : -1;
}

void TERMINATION_COND_DLG::OnClear()
{
    for (ROW &row : rows)
        row.value->SetWindowText("");
    // OnOK works this out again from the texts, so thresholds typed after a clear still count.
    noCondition = true;
}

void TERMINATION_COND_DLG::OnOK()
{
    // The controls are read into members and items before the dialog ends, because Run needs the
    // results after DoModal has returned.
    showCondition = IsDlgButtonChecked(IDC_SHOW_CONDITION) == BST_CHECKED;
    missingThreshold = false;
    bool anyThreshold = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ROW &row = rows[i];
        CONDITION_ITEM &item = ItemOfRow(int(i) + 1, row.column);
        item.column = row.column;
        item.fieldName = TextOf(*row.name);
        item.comparison = row.sign->GetCurSel();
        item.threshold = ThresholdOf(TextOf(*row.value));
        item.connector = row.connector ? row.connector->GetCurSel() : -1;
        // Thresholds 10, blank and 5 set both flags: one is missing, yet there is still a
        // condition to write.
        missingThreshold |= item.threshold == -1;
        anyThreshold |= item.threshold != -1;
    }
    noCondition = !anyThreshold;
    EndDialog(IDOK);
}

bool TERMINATION_COND_DLG::Run(MAIN_SS_VIEW &view)
{
    CF1Book *book = view.Book();
    if (!book || view.CountDataFields() == 0)
        return false;
    // Both exits after the sheet change go back to this sheet.
    const int oldSheet = view.GetCurrentSheet();
    view.SelectSheet(DATA_SHEET);
    if (view.formulaModified && view.HasTerminationCondition() &&
        AppMessageBox(FORMULA_MODIFIED, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        view.SelectSheet(oldSheet);
        return false;
    }
    App *app = GetApp();
    TERMINATION_COND_DLG dialog(view, app ? app->GetMainWnd() : nullptr);
    const bool accepted = dialog.DoModal() == IDOK;
    if (accepted) {
        view.MarkChanged();
        // Never below 3, so the cleared range cannot run backwards when fewer columns are in use.
        const int lastCol = std::max(book->LastUsedCol(), 3);
        // The row is cleared even when no threshold was given, so pressing OK with blank rows
        // removes the old condition.
        book->ClearRange(DATA_CONDITION_ROW, 3, DATA_CONDITION_ROW, lastCol, WB_CLEAR_CONTENTS);
        book->SetRowHidden(DATA_CONDITION_ROW, !dialog.showCondition);
        if (!dialog.noCondition) {
            view.formulaModified = 0;
            std::vector<CONDITION_ITEM> items;
            // The view keeps items from runs with more visible columns. If 5 rows were shown
            // before and 3 now, items 4 and 5 stay in the view but are not written.
            for (const CONDITION_ITEM &item : view.conditionItems)
                if (item.row >= 1 && item.row <= dialog.RowCount())
                    items.push_back(item);
            // Items lie in the order they were added; a connector refers to the next row, so they
            // must be in row order for writing.
            std::sort(items.begin(), items.end(),
                      [](const CONDITION_ITEM &a, const CONDITION_ITEM &b) { return a.row < b.row; });
            WriteTerminationCondition(*book, items);
        }
        if (BookControl *control = view.GetControl())
            control->Refresh();
    }
    view.SelectSheet(oldSheet);
    return accepted;
}
