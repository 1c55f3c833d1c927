/*
 * Runs the Box Information window: three tab pages that all show the same box, with shared title,
 * status text and buttons. A selection change arrives as a message and goes through Refresh, which
 * has each page load the box and then sets title and buttons. Pages report edits back with
 * WMU_BOXINFO_MODIFIED; this sets modified, which enables Apply, and Apply passes the request on
 * to the pages. Menu commands are translated by a table into messages for the current page. The
 * current tab is kept outside the window object, so it outlives the window.
 */
#include "boxinfo_dlg.h"
#include "boxinfo_attach_page.h"
#include "boxinfo_data_page.h"
#include "boxinfo_notes_page.h"
#include "boxinfo_page.h"
#include "dialog_ids.h"
#include "tab_dialog.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "model/box_node.h"
#include "model/outline_item.h"
#include "platform/ui/resources.h"
#include <cstdio>

KV_IMPLEMENT_DYNAMIC(BOXINFO_DLG, TOOL_DIALOG)

KV_BEGIN_MESSAGE_MAP(BOXINFO_DLG, TOOL_DIALOG)
    MapMessage(WMU_REFRESH_FROM_SELECTION, &BOXINFO_DLG::OnRefreshFromSelection),
    MapMessage(BOXINFO_DLG::WMU_SELECT_TAB, &BOXINFO_DLG::OnSelectTabMessage),
    MapMessage(BOXINFO_DLG::WMU_SHOW_ITEM, &BOXINFO_DLG::OnShowItem),
    MapMessage(BOXINFO_DLG::WMU_TO_PAGE, &BOXINFO_DLG::OnToPageMessage),
    MapMessage(BOXINFO_DLG::WMU_TO_DATA_PAGE, &BOXINFO_DLG::OnToDataPage),
    MapMessage(WMU_BOXINFO_MODIFIED, &BOXINFO_DLG::OnPageModified),
    MapMessage(WMU_EDIT_SET_SELECTION, &BOXINFO_DLG::OnNotesSelection),
    MapMessage(WMU_SETTINGS_CHANGED, &BOXINFO_DLG::OnSettingsChanged),
    MapMessage(WMU_GET_TOOL_ID, &BOXINFO_DLG::OnGetToolIdMessage),
    MapCommandRange(33282, 33307, &BOXINFO_DLG::OnPageCommand),
    MapCommand(BOXINFO_DLG::IDC_APPLY_NOW, &BOXINFO_DLG::OnApplyCommand),
    MapCommand(BOXINFO_DLG::IDC_NEXT_BOX, &BOXINFO_DLG::OnNextBox),
    MapCommand(BOXINFO_DLG::IDC_PREV_BOX, &BOXINFO_DLG::OnPrevBox),
    MapNotify(TCN_SELCHANGE, BOXINFO_DLG::IDC_TABS, &BOXINFO_DLG::OnTabChanged),
    MapWm<WM_SIZE>(&BOXINFO_DLG::OnSize),
    MapWm<WM_ACTIVATE>(&BOXINFO_DLG::OnActivate),
KV_END_MESSAGE_MAP()

namespace {

// The tab the next window opens on (the window's program-wide tab).
int g_boxInfoTab = BOXINFO_DLG::TAB_NOTES;

constexpr UINT IDS_TAB_NOTES = 1303, IDS_TAB_DATA = 1306, IDS_TAB_ATTACHMENTS = 1305;
constexpr UINT IDS_TITLE_LINE = 1343, IDS_NOT_SELECTED = 1354, IDS_MULTIPLE = 1367;
constexpr UINT IDS_CLOSE_TEXT = 1364, IDS_CANCEL_TEXT = 1365;
constexpr int COMMAND_FLAG_TOOL_ACTIVE = 56;

// The command of the window's menus and the message its page gets; tab -1
// for any tab.
struct PAGE_COMMAND {
    UINT command;
    UINT message;
    // A command tied to one tab is dropped while another tab is current.
    int tab;
};

// OnPageCommand searches this from the top and stops at the first match, so the order of the
// entries is free. A command of the mapped range without an entry, such as 33295, has no effect.
constexpr PAGE_COMMAND PAGE_COMMANDS[] = {
    {33282, 1124, -1}, {33283, 1125, -1}, {33284, 1126, -1}, {33285, 1127, -1}, {33300, 1128, -1},
    {33293, 1129, BOXINFO_DLG::TAB_ATTACHMENTS}, {33301, 1137, BOXINFO_DLG::TAB_ATTACHMENTS},
    {33294, 1138, BOXINFO_DLG::TAB_ATTACHMENTS}, {33286, 1139, -1}, {33287, 1140, -1}, {33288, 1141, -1},
    {33289, 1142, -1}, {33290, 1143, -1}, {33291, 1144, -1}, {33298, 1145, -1}, {33305, 1146, -1},
    {33299, 1147, -1}, {33304, 1148, -1}, {33302, 1149, -1}, {33303, 1150, -1},
    {33307, 1156, BOXINFO_DLG::TAB_DATA}, {33292, 1174, -1},
};

} // namespace

BOXINFO_DLG::BOXINFO_DLG(int tab) : TOOL_DIALOG(1)
{
    // Any other number, not just -1, keeps the tab that was last current.
    if (tab >= 0 && tab < TAB_COUNT)
        g_boxInfoTab = tab;
}

// The pages go before the window's own controls.
BOXINFO_DLG::~BOXINFO_DLG()
{
    for (auto &page : pages)
        page.reset();
}

int BOXINFO_DLG::CurrentTab()
{
    return g_boxInfoTab;
}

// Null for a number outside the tabs and also for a page whose window could not be created, so
// callers test the result.
Dialog *BOXINFO_DLG::GetPage(int tab) const
{
    return tab >= 0 && tab < TAB_COUNT ? pages[size_t(tab)].get() : nullptr;
}

BOOL BOXINFO_DLG::OnInitDialog()
{
    TOOL_DIALOG::OnInitDialog();
    if (Window *control = GetDlgItem(IDC_TABS))
        tabs.SubclassWindow(control->GetSafeHwnd());
    // The order must follow TAB_NOTES, TAB_DATA and TAB_ATTACHMENTS, since the tab control's index
    // is used as the page's index; the string ids themselves are not in that order.
    for (UINT id : {IDS_TAB_NOTES, IDS_TAB_DATA, IDS_TAB_ATTACHMENTS})
        tabs.InsertItem(tabs.GetItemCount(), LoadResourceString(id).c_str());
    pages[TAB_NOTES] = std::make_unique<BOXINFO_NOTES_PAGE>(this);
    pages[TAB_DATA] = std::make_unique<BOXINFO_DATA_PAGE>(this);
    pages[TAB_ATTACHMENTS] = std::make_unique<BOXINFO_ATTACH_PAGE>(this);
    for (auto &page : pages) {
        // A page that fails leaves a null entry and the window opens with the others, which is why
        // every loop over the pages tests the pointer.
        if (!page->Create(page->GetTemplateId(), this)) {
            page.reset();
            continue;
        }
        // Both messages go out before Refresh below, so each page has been told to load its book
        // and set up its grid by the time it is asked to show a box.
        page->SendMessage(WMU_PAGE_LOAD_BOOK);
        page->SendMessage(WMU_PAGE_SETUP_GRID);
    }
#ifdef KV_VIEWER
    // The viewer's window only shows: Close is its one button.
    for (int id : {IDC_PREV_BOX, IDC_NEXT_BOX, IDC_APPLY_NOW, IDC_HELP_BUTTON})
        if (Window *button = GetDlgItem(id))
            button->ShowWindow(SW_HIDE);
#endif
    RECT client{};
    GetClientRect(&client);
    // Size messages that came before the tabs were subclassed had no effect in Layout, so the
    // first arrangement is made here.
    Layout(client.right, client.bottom);
    // Setting the selection from code sends no TCN_SELCHANGE; the page becomes visible through
    // Refresh, which ends in UpdateTitleAndStatus.
    tabs.SetCurSel(g_boxInfoTab);
    Refresh();
    // Cleared last: until then OnPageModified ignores reports of changes, which filling the pages
    // may cause.
    initialising = 0;
    return TRUE;
}

BOX *BOXINFO_DLG::CurrentBox() const
{
    return BOXINFO_PAGE::PageBox(0);
}

int BOXINFO_DLG::SelectedBoxCount(VANTO_DOC &document)
{
    int count = 0;
    for (BOX *box : document.model.Boxes())
        count += box->selected ? 1 : 0;
    return count;
}

int BOXINFO_DLG::OutlineNumber(VANTO_DOC &document, const BOX &box)
{
    // Only lines that have a box are counted, hidden ones included: with box A, a line without a
    // box, then box B, the number of B is 2. A box found on no line gives 0.
    int number = 0;
    for (OUTLINE_ITEM *line = document.model.outline.FirstLine(); line; line = line->NextLine()) {
        const BOX *lineBox = line->GetBox();
        if (!lineBox)
            continue;
        ++number;
        if (lineBox == &box)
            return number;
    }
    return 0;
}

BOX *BOXINFO_DLG::NeighbourBox(VANTO_DOC &document, const BOX &box, bool forward)
{
    OUTLINE_ITEM *line = document.model.outline.FindItemOfObject(&box);
    if (!line)
        return nullptr;
    // Passes over lines without a box, further lines of the same box and lines that are not
    // visible. There is no wrapping: past either end the result is null, which disables the
    // matching button.
    for (line = forward ? line->NextLine() : line->PrevLine(); line; line = forward ? line->NextLine() : line->PrevLine())
        if (BOX *next = line->GetBox(); next && next != &box && line->visible)
            return next;
    return nullptr;
}

void BOXINFO_DLG::Refresh(LPARAM item)
{
    VANTO_DOC *document = BOXINFO_PAGE::Document();
    for (auto &page : pages)
        if (page)
            page->SendMessage(document ? WMU_PAGE_SHOW_BOX : WMU_PAGE_EMPTY, 0, document ? item : 0);
    // Cleared whatever the pages reported while loading; edits that should survive must be applied
    // before Refresh, as StepBox does.
    modified = 0;
    UpdateTitleAndStatus();
    UpdateButtons();
}

// One box: its page alone; none or several: the reason instead of the pages.
void BOXINFO_DLG::UpdateTitleAndStatus()
{
    VANTO_DOC *document = BOXINFO_PAGE::Document();
    BOX *box = CurrentBox();
    // Counted apart from the current box, because a box can be current while several are selected.
    const int selected = document ? SelectedBoxCount(*document) : 0;
    std::string title;
    if (!box)
        title = LoadResourceString(IDS_NOT_SELECTED);
    else if (selected > 1)
        title = LoadResourceString(IDS_MULTIPLE);
    else {
        // A box without text gives an empty string, not a null pointer, to the formatting below.
        std::string text = box->GetText() ? box->GetText() : "";
        box->StripMarkers(text);
        char buffer[512];
        // Long box text is cut: the finished title holds at most 511 characters and the
        // terminating zero.
        std::snprintf(buffer, sizeof buffer, LoadResourceString(IDS_TITLE_LINE).c_str(), OutlineNumber(*document, *box),
                      text.c_str());
        title = buffer;
    }
    SetWindowText(title.c_str());
    // A current box also counts as single when no box at all is selected.
    const bool single = box && selected <= 1;
    tabs.EnableWindow(single);
    // At most one page is shown, the one of g_boxInfoTab; for none or several boxes all are hidden
    // and the status text takes their place.
    for (int tab = 0; tab < TAB_COUNT; ++tab)
        if (pages[size_t(tab)])
            pages[size_t(tab)]->ShowWindow(single && tab == g_boxInfoTab ? SW_SHOW : SW_HIDE);
    if (Window *status = GetDlgItem(IDC_STATUS)) {
        // The line breaks move the text down from the top edge of the control.
        status->SetWindowText(("\n\n\n" + LoadResourceString(selected < 2 ? IDS_NOT_SELECTED : IDS_MULTIPLE)).c_str());
        status->ShowWindow(single ? SW_HIDE : SW_SHOW);
    }
}

// Must run after each change of modified, the current box or the outline position, since the
// buttons do not follow these by themselves. The close button reads as Cancel while there are
// edits to lose.
void BOXINFO_DLG::UpdateButtons()
{
    if (Window *apply = GetDlgItem(IDC_APPLY_NOW))
        apply->EnableWindow(modified != 0);
    if (Window *close = GetDlgItem(IDCANCEL))
        close->SetWindowText(LoadResourceString(modified ? IDS_CANCEL_TEXT : IDS_CLOSE_TEXT).c_str());
    VANTO_DOC *document = BOXINFO_PAGE::Document();
    BOX *box = CurrentBox();
    if (Window *next = GetDlgItem(IDC_NEXT_BOX))
        next->EnableWindow(document && box && NeighbourBox(*document, *box, true));
    if (Window *prev = GetDlgItem(IDC_PREV_BOX))
        prev->EnableWindow(document && box && NeighbourBox(*document, *box, false));
}

void BOXINFO_DLG::SelectTab(int tab)
{
    // An invalid number is ignored and the current tab stays, so g_boxInfoTab is at all times a
    // usable index.
    if (tab < 0 || tab >= TAB_COUNT)
        return;
    g_boxInfoTab = tab;
    // When the user clicked the tab, the control has already moved and this is skipped; it matters
    // for calls from code.
    if (tabs.GetSafeHwnd() && tabs.GetCurSel() != tab)
        tabs.SetCurSel(tab);
    if (CurrentBox())
        if (Dialog *page = GetPage(tab))
            page->SendMessage(WMU_PAGE_LEAVE);
    UpdateTitleAndStatus();
}

// Apply is one undo step of the diagram; the data-field values go into the
// worksheet, whose own bracket records them.
void BOXINFO_DLG::Apply()
{
    // Remembered because modified is cleared right away, which disables Apply even when there is
    // no document to write to.
    [[maybe_unused]] const bool changes = modified != 0;
    modified = 0;
    UpdateButtons();
#ifndef KV_VIEWER // the viewer changes no box
    VANTO_DOC *document = BOXINFO_PAGE::Document();
    if (!document || !changes)
        return;
    // Must come before the pages write, or the undo step would already hold the new contents.
    document->SaveUndoCanvas();
    // Hidden pages are included, as their edits may date from before a tab change.
    for (auto &page : pages)
        if (page)
            page->SendMessage(WMU_PAGE_APPLY);
    document->SetModified();
    // With nullptr as the sender no view is left out of the update.
    document->UpdateAllViews(nullptr);
#endif
}

void BOXINFO_DLG::OnCancel()
{
    // The pages get the leave message while their windows still exist. No WMU_PAGE_APPLY is sent
    // on this way out.
    for (auto &page : pages)
        if (page)
            page->SendMessage(WMU_PAGE_LEAVE);
    TOOL_DIALOG::OnCancel();
}

void BOXINFO_DLG::StepBox(bool forward)
{
    // Applied first because Refresh below loads the next box over the pages' contents.
    Apply();
    VANTO_DOC *document = BOXINFO_PAGE::Document();
    BOX *box = CurrentBox();
    if (!document || !box)
        return;
    // At the end of the outline there is no neighbour; the box stays current and is merely shown
    // again.
    if (BOX *next = NeighbourBox(*document, *box, forward))
        document->currentObject.Set(0, next);
    Refresh();
}

LRESULT BOXINFO_DLG::OnRefreshFromSelection(WPARAM, LPARAM lParam)
{
    Refresh(lParam);
    return 0;
}

LRESULT BOXINFO_DLG::OnSelectTabMessage(WPARAM wParam, LPARAM)
{
    SelectTab(int(wParam));
    return 0;
}

// The item becomes the window's box (a find hit in notes shows it so).
LRESULT BOXINFO_DLG::OnShowItem(WPARAM, LPARAM lParam)
{
    Refresh(lParam);
    return 0;
}

LRESULT BOXINFO_DLG::OnPageModified(WPARAM wParam, LPARAM)
{
    // Only reports of a change are held back during the start; a report of 0 still passes.
    if (initialising && wParam)
        return 0;
    modified = wParam ? 1 : 0;
    UpdateButtons();
    return 0;
}

LRESULT BOXINFO_DLG::OnToCurrentPage(UINT message, WPARAM wParam, LPARAM lParam)
{
    Dialog *page = GetPage(g_boxInfoTab);
    return page ? page->SendMessage(message, wParam, lParam) : 0;
}

LRESULT BOXINFO_DLG::OnNotesSelection(WPARAM wParam, LPARAM lParam)
{
    // The selection concerns the notes alone, so with another tab current it is dropped and not
    // passed to the wrong page.
    if (g_boxInfoTab != TAB_NOTES)
        return 0;
    return OnToCurrentPage(WMU_EDIT_SET_SELECTION, wParam, lParam);
}

LRESULT BOXINFO_DLG::OnToDataPage(WPARAM wParam, LPARAM lParam)
{
    // Goes to the data page even when another tab is current. The message has the number of that
    // page's reload message, so the grid is read again from the sheet.
    Dialog *page = GetPage(TAB_DATA);
    return page ? page->SendMessage(WMU_TO_DATA_PAGE, wParam, lParam) : 0;
}

LRESULT BOXINFO_DLG::OnSettingsChanged(WPARAM wParam, LPARAM lParam)
{
    // Hidden pages hear of new settings as well, so that they are up to date when their tab is
    // chosen.
    for (auto &page : pages)
        if (page)
            page->SendMessage(WMU_SETTINGS_CHANGED, wParam, lParam);
    return 0;
}

LRESULT BOXINFO_DLG::OnGetToolIdMessage(WPARAM, LPARAM lParam)
{
    // Answers in two ways, through the pointer and as the result; a non-zero lParam must therefore
    // be the address of an int.
    if (lParam)
        *reinterpret_cast<int *>(lParam) = TOOL_ID;
    return TOOL_ID;
}

void BOXINFO_DLG::OnPageCommand(UINT id)
{
#ifdef KV_VIEWER
    constexpr UINT ID_LAUNCH = 33294; // the one page command that changes nothing
    if (id != ID_LAUNCH)
        return;
#endif
    for (const PAGE_COMMAND &entry : PAGE_COMMANDS) {
        if (entry.command != id)
            continue;
        // For example, 33307 does nothing on the notes tab, while on the data tab it arrives as
        // 1156 and resets the selected values.
        if (entry.tab >= 0 && entry.tab != g_boxInfoTab)
            return;
        OnToCurrentPage(entry.message, 0, 0);
        // For this command the window marks itself modified, with no need for a report from the
        // page.
        if (id == 33304)
            OnPageModified(1, 0);
        return;
    }
}

void BOXINFO_DLG::OnTabChanged(NMHDR *, LRESULT *result)
{
    SelectTab(tabs.GetCurSel());
    *result = 0;
}

// Tabs at (7, 7) above the buttons; the pages inside the tabs' frame; the
// five buttons right-aligned along the bottom, 7 apart.
void BOXINFO_DLG::Layout(int width, int height)
{
    Window *close = GetDlgItem(IDCANCEL);
    // A size message can arrive before OnInitDialog has attached the tabs; there is nothing to
    // arrange then.
    if (!close || !tabs.GetSafeHwnd())
        return;
    RECT button{};
    close->GetClientRect(&button);
    const int w = button.right, b = button.bottom;
    // The height leaves two button heights free: with height 400 and buttons 23 high the tabs are
    // 354 high and end at 361.
    tabs.MoveWindow(7, 7, width - 14, height - 2 * b);
    RECT header{};
    tabs.GetItemRect(0, &header);
    // The header's rectangle is relative to the tab control, which itself starts at 7, so the page
    // begins 3 below the header.
    const int top = header.bottom + 10;
    // Ends the page 5 above the lower edge of the tabs. In the example above, with a header bottom
    // of 20, top is 30 and the height 326, so the page ends at 356.
    const int pageHeight = 7 + height - 2 * b - 5 - top;
    for (auto &page : pages)
        if (page)
            page->MoveWindow(10, top, width - 20, pageHeight);
    if (Window *status = GetDlgItem(IDC_STATUS))
        status->MoveWindow(10, top, width - 20, pageHeight);
#ifdef KV_VIEWER
    close->MoveWindow(width - w - 7, height - b - 7, w, b);
    Invalidate();
#else
    const int order[] = {IDC_PREV_BOX, IDC_NEXT_BOX, IDCANCEL, IDC_APPLY_NOW, IDC_HELP_BUTTON};
    // k counts places from the right edge. With width 500 and buttons 75 wide Prev Box stands at
    // 90, Next Box at 172 and the help button, last, at 418.
    for (int k = 5; k >= 1; --k)
        if (Window *each = GetDlgItem(order[5 - k]))
            each->MoveWindow(width - k * (w + 7), height - b - 7, w, b);
#endif
}

void BOXINFO_DLG::OnSize(UINT, int cx, int cy)
{
    Layout(cx, cy);
}

// While the window is active the edit commands are routed to it.
void BOXINFO_DLG::OnActivate(UINT state, Window *, BOOL)
{
    // Activation by mouse and by other means both set the flag; only WA_INACTIVE clears it. The
    // flag lives in the document's model, so without a document nothing is recorded.
    if (VANTO_DOC *document = BOXINFO_PAGE::Document())
        document->model.commandFlags.Set(COMMAND_FLAG_TOOL_ACTIVE, state != WA_INACTIVE ? 1 : 0);
}
