/*
 * Runs the worksheet's find and replace from two tab pages that share one settings record and one
 * search object. Each action first calls TakeControls, which reads the page's controls into the
 * settings and hands these to the search, then acts and reports by message box. The settings'
 * found flag links the steps: a successful find sets it, editing the search text clears it, and a
 * single replace does nothing without it.
 */
#include "sheet_find_dlg.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "views/main_ss_view.h"

KV_IMPLEMENT_DYNAMIC(SHEET_FIND_DLG, TAB_DIALOG)

namespace {

constexpr UINT IDS_BY_ROWS = 4918, IDS_BY_COLUMNS = 4919, IDS_FORMULAS = 4920, IDS_VALUES = 4921;
constexpr UINT IDC_PLACEHOLDER = 280;

void FillCombo(Window &page, UINT id, UINT first, UINT second)
{
    // A page whose template lacks the combo is passed over. The order of the two strings fixes the
    // meaning of the stored index, 0 for the first and 1 for the second.
    if (auto *combo = static_cast<ComboBox *>(page.GetDlgItem(id))) {
        combo->AddString(LoadResourceString(first).c_str());
        combo->AddString(LoadResourceString(second).c_str());
    }
}

} // namespace

KV_BEGIN_MESSAGE_MAP(SHEET_FIND_PAGE, Dialog)
    MapCommand(IDC_FIND_NEXT, &SHEET_FIND_PAGE::OnFindNext),
    MapCommand(IDC_REPLACE, &SHEET_FIND_PAGE::OnReplace),
    MapCommand(IDC_REPLACE_ALL, &SHEET_FIND_PAGE::OnReplaceAll),
    MapControl(EN_CHANGE, IDC_FIND_TEXT, &SHEET_FIND_PAGE::OnFindTextChanged),
KV_END_MESSAGE_MAP()

SHEET_FIND_PAGE::SHEET_FIND_PAGE(UINT id, SHEET_FIND_DLG &dialog) : Dialog(id, &dialog), owner(dialog), templateId(id) {}

BOOL SHEET_FIND_PAGE::OnInitDialog()
{
    // The page's top at the placeholder's top, centred across it.
    if (Window *frame = owner.GetDlgItem(IDC_PLACEHOLDER)) {
        RECT area, page;
        frame->GetWindowRect(&area);
        owner.ScreenToClient(&area);
        GetWindowRect(&page);
        // Only the page's width is used, so its rectangle may stay in screen coordinates. A frame
        // from 10 to 410 and a page 300 wide give 10 + (400 - 300) / 2 = 60.
        const int left = area.left + ((area.right - area.left) - (page.right - page.left)) / 2;
        SetWindowPos(nullptr, left, area.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The entries are added before the base class initialises the dialog, since a stored index can
    // be selected only once its entry exists.
    FillCombo(*this, IDC_SEARCH, IDS_BY_ROWS, IDS_BY_COLUMNS);
    FillCombo(*this, IDC_LOOK_IN, IDS_FORMULAS, IDS_VALUES);
    return Dialog::OnInitDialog();
}

void SHEET_FIND_PAGE::DoDataExchange(DataExchange *dx)
{
    SHEET_FIND_SETTINGS &settings = owner.settings;
    ExchangeText(dx, IDC_FIND_TEXT, settings.findText);
    ExchangeText(dx, IDC_REPLACE_TEXT, settings.replaceText);
    ExchangeComboIndex(dx, IDC_SEARCH, settings.searchOrder);
    ExchangeComboIndex(dx, IDC_LOOK_IN, settings.lookIn);
    ExchangeCheck(dx, IDC_MATCH_CASE, settings.matchCase);
    ExchangeCheck(dx, IDC_ENTIRE_CELL, settings.entireCell);
}

void SHEET_FIND_PAGE::TakeControls()
{
    // The flag is carried across the exchange, so that reading the controls cannot wipe the last
    // search result, which OnReplace tests right afterwards.
    const int32_t found = owner.settings.found;
    UpdateData(TRUE);
    owner.settings.found = found;
    owner.search.TakeSettings(owner.settings);
}

void SHEET_FIND_PAGE::OnFindTextChanged()
{
    // The last hit belongs to the old text, so OnReplace stays idle until a new find succeeds.
    owner.settings.found = 0;
}

void SHEET_FIND_PAGE::OnFindNext()
{
    TakeControls();
    SHEET_CELL_SEARCH &search = owner.search;
    owner.settings.found = search.Search() ? 1 : 0;
    if (!owner.settings.found)
        AppMessageBox(IDS_NOT_FOUND);
    // Replace is offered only on a current cell that may be edited; HasCurrent is tested first so
    // that row and col are used only when there is one.
    if (Window *replace = GetDlgItem(IDC_REPLACE))
        replace->EnableWindow(search.HasCurrent() && search.MayEdit(search.row, search.col));
}

void SHEET_FIND_PAGE::OnReplace()
{
    TakeControls();
    if (!owner.settings.found || !owner.search.view)
        return;
    MAIN_SS_VIEW &view = *owner.search.view;
    // The change is marked before the cell is touched and taken back if nothing was replaced,
    // ahead of the message box.
    view.MarkChanged();
    const int result = owner.search.ReplaceCurrent();
    if (result != SHEET_CELL_SEARCH::REPLACED)
        view.UndoChange();
    if (result == SHEET_CELL_SEARCH::REPLACED)
        OnFindNext();
    else
        AppMessageBox(result == SHEET_CELL_SEARCH::PROTECTED ? IDS_PROTECTED : IDS_NOTHING);
}

void SHEET_FIND_PAGE::OnReplaceAll()
{
    TakeControls();
    const int result = owner.search.ReplaceAll();
    AppMessageBox(result == SHEET_CELL_SEARCH::REPLACED    ? IDS_FINISHED
                  : result == SHEET_CELL_SEARCH::PROTECTED ? IDS_PROTECTED
                                                           : IDS_NOTHING);
}

void SHEET_FIND_PAGE::OnClose()
{
    // Posted rather than sent, so the page's own handler has returned before the window ends its
    // modal loop.
    owner.PostMessage(WM_CLOSE);
}

KV_BEGIN_MESSAGE_MAP(SHEET_FIND_DLG, TAB_DIALOG)
    MapWm<WM_CLOSE>(&SHEET_FIND_DLG::OnCloseMessage),
KV_END_MESSAGE_MAP()

SHEET_FIND_DLG::SHEET_FIND_DLG(Window *parent, MAIN_SS_VIEW *view, int startPage)
    : TAB_DIALOG(IDD, parent), settings(GetSheetFindSettings())
{
    toolId = TOOL_ID;
    pageCount = 2;
    // Any start page other than 1 opens Find.
    currentPage = startPage == 1 ? 1 : 0;
    search.Bind(view);
}

BOOL SHEET_FIND_DLG::OnInitDialog()
{
    if (!TAB_DIALOG::OnInitDialog())
        return FALSE;
    InsertTabs(IDS_FIND_TAB, IDS_REPLACE_TAB);
    tabControl.SetCurSel(currentPage);
    if (Dialog *page = GetPage(currentPage))
        if (Window *edit = page->GetDlgItem(SHEET_FIND_PAGE::IDC_FIND_TEXT))
            edit->SetFocus();
    // FALSE tells the system that the focus is already set; TRUE would let it move the focus to
    // its default control.
    return FALSE;
}

void SHEET_FIND_DLG::CreatePages()
{
    const UINT templates[] = {SHEET_FIND_PAGE::IDD_FIND, SHEET_FIND_PAGE::IDD_REPLACE};
    for (int i = 0; i < 2; ++i) {
        auto page = std::make_unique<SHEET_FIND_PAGE>(templates[i], *this);
        // A page that fails to create is destroyed here and not stored, which is why OnInitDialog
        // tests the page it gets. The array order must match the tabs.
        if (page->Create(templates[i], this))
            pages[static_cast<size_t>(i)] = std::move(page);
    }
}

void SHEET_FIND_DLG::OnCloseMessage()
{
    EndDialog(IDCANCEL);
}
