/*
 * Lets the user pick one of nine table styles and the row and column counts. The spinners work on
 * rows and columns, not on settings, so settings keeps its initial values until OnOK has accepted
 * both counts. Styles are numbered from 1, while the buttons and their bitmaps are counted from 0.
 */
#include "deploy_insert_dlg.h"
#include "dialog_ids.h"
#include "model/deploy_insert_style.h"
#include "platform/ui/data_exchange.h"

KV_IMPLEMENT_DYNAMIC(DEPLOY_INSERT_DLG, Dialog)

KV_BEGIN_MESSAGE_MAP(DEPLOY_INSERT_DLG, Dialog)
    MapCommandRange(DEPLOY_INSERT_DLG::IDC_STYLE_FIRST,
                    DEPLOY_INSERT_DLG::IDC_STYLE_FIRST + DEPLOY_INSERT_DLG::STYLE_COUNT - 1,
                    &DEPLOY_INSERT_DLG::OnStyleClicked),
KV_END_MESSAGE_MAP()

namespace {

constexpr UINT IDB_STYLE_FIRST = 2045;

} // namespace

DEPLOY_INSERT_DLG::DEPLOY_INSERT_DLG(const DEPLOY_TABLE_SETTINGS &initial, Window *parent)
    : Dialog(IDD, parent), settings(initial), rows(initial.rows), columns(initial.columns),
      rowSpinner(IDC_ROWS, &rows, 0, 100, 0, 1), columnSpinner(IDC_COLUMNS, &columns, 0, 100, 0, 1)
{
}

BOOL DEPLOY_INSERT_DLG::OnInitDialog()
{
    Dialog::OnInitDialog();
    CenterWindow(); // over the window that opened it
    for (int i = 0; i < STYLE_COUNT; ++i)
        SendDlgItemMessage(IDC_STYLE_FIRST + i, BM_SETIMAGE, IMAGE_BITMAP, IDB_STYLE_FIRST + static_cast<UINT>(i));
    rowSpinner.Init();
    columnSpinner.Init();
    const int style = settings.insertStyle;
    // A stored style outside 1 to 9, such as the 10 that OnOK stores for no choice, leaves every
    // button unchecked and both counts editable.
    if (style >= 1 && style <= STYLE_COUNT) {
        CheckRadioButton(IDC_STYLE_FIRST, IDC_STYLE_FIRST + STYLE_COUNT - 1, IDC_STYLE_FIRST + style - 1);
        FollowStyle(style);
    }
    return TRUE;
}

void DEPLOY_INSERT_DLG::DoDataExchange(DataExchange *dx)
{
    Dialog::DoDataExchange(dx);
    ExchangeControl(dx, IDC_ROWS, rowSpinner);
    ExchangeControl(dx, IDC_COLUMNS, columnSpinner);
}

// Locks the count that a style fixes at 1 and leaves the other one editable.
void DEPLOY_INSERT_DLG::FollowStyle(int style)
{
    // Both are unlocked first, as the style chosen before may have locked either of them.
    rowSpinner.SendMessage(WMU_SPINNER_READ_ONLY, 0);
    columnSpinner.SendMessage(WMU_SPINNER_READ_ONLY, 0);
    if (InsertStyleForcesOneRow(style)) {
        rowSpinner.Show(1);
        rowSpinner.SendMessage(WMU_SPINNER_READ_ONLY, 1);
    } else if (InsertStyleForcesOneColumn(style)) {
        columnSpinner.Show(1);
        columnSpinner.SendMessage(WMU_SPINNER_READ_ONLY, 1);
    }
}

void DEPLOY_INSERT_DLG::OnStyleClicked(UINT id)
{
    // Button 203 gives style 203 - 200 + 1 = 4.
    FollowStyle(static_cast<int>(id) - IDC_STYLE_FIRST + 1);
}

// A count typed out of range keeps the dialog open (the spinner says why).
void DEPLOY_INSERT_DLG::OnOK()
{
    // The column count is not checked when the row count fails, and nothing has been stored yet at
    // this point.
    if (!rowSpinner.CommitChecked() || !columnSpinner.CommitChecked())
        return;
    settings.rows = rows;
    settings.columns = columns;
    // One past the last style, 10, stands for no button checked; the loop replaces it when it
    // finds one.
    settings.insertStyle = STYLE_COUNT + 1;
    for (int i = 0; i < STYLE_COUNT; ++i)
        if (IsDlgButtonChecked(IDC_STYLE_FIRST + i) == BST_CHECKED) {
            settings.insertStyle = static_cast<uint8_t>(i + 1);
            break;
        }
    EndDialog(IDOK);
}
