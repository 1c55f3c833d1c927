/*
 * Builds a tabbed property sheet or a wizard as a dialog whose template is computed from its
 * pages' templates, and moves the user between the pages. A page's window is created when the page
 * is first shown, so a page never visited has no window and is skipped on OK, Apply and Cancel.
 * Leaving a page by tab, Next or SetActivePage first asks its OnKillActive, which can refuse;
 * ShowPage itself does not ask, so its callers must. The sheet holds plain pointers to the pages
 * and never deletes them.
 */
#include "property_sheet.h"
#include "controls.h"
#include "resources.h"
#include "window_state.h"

namespace {

constexpr int TAB_CONTROL_ID = 0x3020;
// Dialog units, as in the templates, not pixels.
constexpr short BUTTON_WIDTH = 50, BUTTON_HEIGHT = 14, MARGIN = 4, TAB_HEIGHT = 16;

DialogItemTemplate ButtonItem(const char *text, int id, short x, short y, bool isDefault)
{
    DialogItemTemplate item;
    item.className = "Button";
    item.text = text;
    item.id = id;
    item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    item.x = x;
    item.y = y;
    item.cx = BUTTON_WIDTH;
    item.cy = BUTTON_HEIGHT;
    return item;
}

} // namespace

// --- Pages

KV_IMPLEMENT_DYNAMIC(PropertyPage, Dialog)

PropertyPage::PropertyPage(UINT id, UINT captionId) : Dialog(id)
{
    if (captionId)
        LoadResourceString(captionId, caption);
}

BOOL PropertyPage::OnSetActive()
{
    return TRUE;
}

// Moves the controls' contents into the page's variables; FALSE, when that fails, keeps the user
// on the page.
BOOL PropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

// An override that returns FALSE stops ApplyAll at this page and keeps the sheet open.
BOOL PropertyPage::OnApply()
{
    OnOK();
    modified = FALSE;
    return TRUE;
}

void PropertyPage::OnOK() {}

void PropertyPage::OnCancel() {}

void PropertyPage::OnReset()
{
    OnCancel();
}

BOOL PropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT PropertyPage::OnWizardBack()
{
    return 0;
}

// The answer steers the sheet: 0 goes to the neighbouring page, -1 stays, and a positive value is
// the template id of the page to go to. OnWizardBack answers in the same way.
LRESULT PropertyPage::OnWizardNext()
{
    return 0;
}

BOOL PropertyPage::OnWizardFinish()
{
    return TRUE;
}

// The sheet is told so that it can enable or disable Apply; a page not yet added to one just keeps
// the flag.
void PropertyPage::SetModified(BOOL changed)
{
    modified = changed;
    if (sheet)
        sheet->PageModified();
}

// --- The sheet

KV_IMPLEMENT_DYNAMIC(PropertySheet, Dialog)

KV_BEGIN_MESSAGE_MAP(PropertySheet, Dialog)
    MapCommand(ID_APPLY_NOW, &PropertySheet::OnApplyNow),
    MapCommand(ID_WIZBACK, &PropertySheet::OnWizardBack),
    MapCommand(ID_WIZNEXT, &PropertySheet::OnWizardNext),
    MapCommand(ID_WIZFINISH, &PropertySheet::OnWizardFinish),
    MapNotify(TCN_SELCHANGING, TAB_CONTROL_ID, &PropertySheet::OnTabChanging),
    MapNotify(TCN_SELCHANGE, TAB_CONTROL_ID, &PropertySheet::OnTabChanged),
KV_END_MESSAGE_MAP()

PropertySheet::PropertySheet(const char *text, Window *parent, UINT selectPage)
    : Dialog(0, parent), caption(text ? text : ""), active(static_cast<int>(selectPage))
{
}

PropertySheet::PropertySheet(UINT captionId, Window *parent, UINT selectPage)
    : Dialog(0, parent), caption(LoadResourceString(captionId)), active(static_cast<int>(selectPage))
{
}

PropertySheet::~PropertySheet()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

// The caller keeps ownership, so the page must live as long as the sheet uses it. Tabs are made in
// OnInitDialog from the pages held by then.
void PropertySheet::AddPage(PropertyPage *page)
{
    if (!page)
        return;
    page->sheet = this;
    pages.push_back(page);
}

void PropertySheet::RemovePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return;
    PropertyPage *page = pages[static_cast<size_t>(index)];
    if (page->GetSafeHwnd())
        page->DestroyWindow();
    pages.erase(pages.begin() + index);
    if (TabCtrl *tabs = GetTabControl())
        tabs->DeleteItem(index);
    // With no page left active becomes -1, for which GetPage returns null.
    if (active >= GetPageCount())
        active = GetPageCount() - 1;
}

PropertyPage *PropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? pages[static_cast<size_t>(index)] : nullptr;
}

// Null for a wizard, whose template has no tab control; callers rely on that to tell the two
// layouts apart.
TabCtrl *PropertySheet::GetTabControl() const
{
    return dynamic_cast<TabCtrl *>(GetDlgItem(TAB_CONTROL_ID));
}

// Sizes the sheet for the largest page, at least 100 by 60. A 200 by 100 page on a tabbed sheet
// without Help gives a width of 208, buttons at 16 + 100 + 12 = 128 and a height of 128 + 14 + 4 =
// 146.
DialogTemplate PropertySheet::SheetTemplate() const
{
    short width = 100, height = 60;
    for (PropertyPage *page : pages) {
        DialogTemplate t;
        if (LoadDialogTemplate(page->GetTemplateId(), t)) {
            width = std::max(width, t.cx);
            height = std::max(height, t.cy);
        }
    }
    DialogTemplate sheet;
    sheet.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    sheet.caption = caption;
    sheet.pointSize = 8;
    sheet.face = "MS Shell Dlg";
    const short top = wizard ? 0 : TAB_HEIGHT;
    const short pageWidth = static_cast<short>(width + 2 * MARGIN);
    const short buttonsY = static_cast<short>(top + height + 3 * MARGIN);
    const bool help = sheetFlags & PSH_HASHELP;
    // Places to reserve in the button row. Finish shares the place of Next, so a wizard needs
    // three, and four with Help; a tabbed sheet needs four only when it has both Apply and Help.
    const short buttonCount = static_cast<short>(help && (wizard || !(sheetFlags & PSH_NOAPPLYNOW)) ? 4 : 3);
    sheet.cx = std::max<short>(pageWidth, static_cast<short>(buttonCount * (BUTTON_WIDTH + MARGIN) + MARGIN));
    sheet.cy = static_cast<short>(buttonsY + BUTTON_HEIGHT + MARGIN);
    if (!wizard) {
        DialogItemTemplate tabs;
        tabs.className = "SysTabControl32";
        tabs.id = TAB_CONTROL_ID;
        tabs.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        tabs.x = MARGIN / 2;
        tabs.y = MARGIN / 2;
        tabs.cx = static_cast<short>(sheet.cx - MARGIN);
        tabs.cy = static_cast<short>(top + height + MARGIN * 2);
        sheet.items.push_back(tabs);
    }
    const short right = static_cast<short>(sheet.cx - MARGIN - BUTTON_WIDTH);
    const short step = BUTTON_WIDTH + MARGIN;
    if (wizard) {
        sheet.items.push_back(ButtonItem("< &Back", ID_WIZBACK, static_cast<short>(right - 2 * step), buttonsY, false));
        sheet.items.push_back(ButtonItem("&Next >", ID_WIZNEXT, static_cast<short>(right - step), buttonsY, true));
        sheet.items.push_back(ButtonItem("Finish", ID_WIZFINISH, static_cast<short>(right - step), buttonsY, false));
        // Finish lies on top of Next, so only one may show; SetWizardButtons swaps them.
        sheet.items.back().style &= ~WS_VISIBLE;
        sheet.items.push_back(ButtonItem("Cancel", IDCANCEL, right, buttonsY, false));
        if (help) { // flush right, Back, Next, Finish and Cancel moved left of it
            // The list holds nothing but buttons here, as a wizard gets no tab control. At the
            // least width for four buttons, 220, Back ends up at 4, exactly one margin from the
            // edge.
            for (DialogItemTemplate &item : sheet.items)
                item.x = static_cast<short>(item.x - step);
            sheet.items.push_back(ButtonItem("&Help", IDHELP, right, buttonsY, false));
        }
    } else {
        // OK, Cancel, Apply and Help from left to right, flush right.
        std::vector<DialogItemTemplate> buttons{ButtonItem("OK", IDOK, 0, buttonsY, true),
                                                ButtonItem("Cancel", IDCANCEL, 0, buttonsY, false)};
        if (!(sheetFlags & PSH_NOAPPLYNOW)) {
            buttons.push_back(ButtonItem("&Apply", ID_APPLY_NOW, 0, buttonsY, false));
            // Nothing is modified yet; PageModified enables it.
            buttons.back().style |= WS_DISABLED;
        }
        if (help)
            buttons.push_back(ButtonItem("&Help", IDHELP, 0, buttonsY, false));
        const short count = static_cast<short>(buttons.size());
        // Each step includes a margin, so the last button ends one margin before the edge: at
        // width 208 three buttons start at 46, 100 and 154, and the last ends at 204.
        short x = static_cast<short>(sheet.cx - count * step);
        for (DialogItemTemplate &button : buttons) {
            button.x = x;
            x = static_cast<short>(x + step);
            sheet.items.push_back(button);
        }
    }
    return sheet;
}

INT_PTR PropertySheet::DoModal()
{
    return RunModal(SheetTemplate());
}

BOOL PropertySheet::Create(Window *parent)
{
    DialogTemplate sheet = SheetTemplate();
    sheet.style |= WS_VISIBLE;
    return CreateIndirect(sheet, parent);
}

BOOL PropertySheet::OnInitDialog()
{
    if (TabCtrl *tabs = GetTabControl())
        for (PropertyPage *page : pages) {
            std::string text = page->GetCaption();
            // A page without a caption of its own takes the one in its dialog template.
            if (text.empty()) {
                DialogTemplate t;
                if (LoadDialogTemplate(page->GetTemplateId(), t))
                    text = t.caption;
            }
            tabs->InsertItem(tabs->GetItemCount(), text.c_str());
        }
    // A start page out of range is brought back into it: 5 with three pages opens the page at
    // index 2. Without pages ShowPage finds none and returns FALSE.
    ShowPage(std::clamp(active, 0, std::max(0, GetPageCount() - 1)));
    // Flags given before the window existed were only stored; now the buttons are there to take
    // them.
    if (wizard)
        SetWizardButtons(wizardButtons);
    // FALSE tells the dialog that the focus is already set and must not be moved to its first
    // control.
    return FocusActivePage() ? FALSE : TRUE;
}

// As the sheet opens the keyboard goes to the page, to the control its
// initialisation chose or else its first, not to the tabs.
bool PropertySheet::FocusActivePage()
{
    PropertyPage *page = GetActivePage();
    if (!page || !page->GetSafeHwnd())
        return false;
    if (Window *focus = GetFocus(); focus && page->IsChild(focus))
        return true;
    Window *first = page->FirstTabStop();
    if (first)
        first->SetFocus();
    return first != nullptr;
}

// Creates the page if needed, places it, hides the one shown before and makes it the active one.
// When the page is missing or cannot be created, it returns before anything changes, so the old
// page stays.
BOOL PropertySheet::ShowPage(int index)
{
    PropertyPage *page = GetPage(index);
    if (!page)
        return FALSE;
    if (!page->GetSafeHwnd() && !page->Create(page->GetTemplateId(), this))
        return FALSE;
    RECT area;
    if (TabCtrl *tabs = GetTabControl()) {
        tabs->GetClientRect(&area);
        // Reduces the tab control's area to the part below the tabs. It is still in the tab
        // control's coordinates, so the corner goes through the screen into the sheet's.
        tabs->AdjustRect(FALSE, &area);
        POINT corner{area.left, area.top};
        tabs->ClientToScreen(&corner);
        ScreenToClient(&corner);
        area = RECT{corner.x, corner.y, corner.x + area.right - area.left, corner.y + area.bottom - area.top};
    } else {
        RECT pageRect;
        page->GetWindowRect(&pageRect);
        area = RECT{0, 0, pageRect.right - pageRect.left, pageRect.bottom - pageRect.top};
    }
    RECT pageRect;
    page->GetWindowRect(&pageRect);
    // Only the corner of the area counts; the page keeps its own size.
    page->MoveWindow(area.left, area.top, pageRect.right - pageRect.left, pageRect.bottom - pageRect.top);
    if (PropertyPage *previous = GetPage(active); previous && previous != page && previous->GetSafeHwnd())
        previous->ShowWindow(SW_HIDE);
    // Set before OnSetActive runs, so that a page asking the sheet for its active page there finds
    // itself.
    active = index;
    page->ShowWindow(SW_SHOW);
    page->OnSetActive();
    if (TabCtrl *tabs = GetTabControl())
        tabs->SetCurSel(index);
    return TRUE;
}

BOOL PropertySheet::SetActivePage(int index)
{
    if (index == active && GetPage(index) && GetPage(index)->GetSafeHwnd())
        return TRUE;
    // A page without a window has no input to check and cannot refuse.
    if (PropertyPage *current = GetActivePage(); current && current->GetSafeHwnd() && !current->OnKillActive())
        return FALSE;
    return ShowPage(index);
}

void PropertySheet::SetWizardButtons(DWORD flags)
{
    // Kept for OnInitDialog, so a call before the sheet opens also takes effect.
    wizardButtons = flags;
    if (Window *back = GetDlgItem(ID_WIZBACK))
        back->EnableWindow(flags & PSWIZB_BACK);
    Window *next = GetDlgItem(ID_WIZNEXT);
    Window *finish = GetDlgItem(ID_WIZFINISH);
    // Either finish flag puts Finish in the place of Next. PSWIZB_BACK | PSWIZB_FINISH shows Back
    // and Finish enabled; with PSWIZB_DISABLEDFINISH Finish shows but is greyed.
    const bool finishing = flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH);
    if (next) {
        next->ShowWindow(finishing ? SW_HIDE : SW_SHOW);
        next->EnableWindow(flags & PSWIZB_NEXT);
    }
    if (finish) {
        finish->ShowWindow(finishing ? SW_SHOW : SW_HIDE);
        finish->EnableWindow(!(flags & PSWIZB_DISABLEDFINISH));
    }
}

void PropertySheet::SetTitle(const char *text)
{
    caption = text ? text : "";
    if (GetSafeHwnd())
        SetWindowText(caption.c_str());
}

BOOL PropertySheet::PressButton(int button)
{
    // Indexed by the PSBTN_ value, so the order must follow those constants.
    static const UINT ids[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL};
    if (button < 0 || button > PSBTN_CANCEL)
        return FALSE;
    // Posted, so the caller returns before the button acts, and TRUE does not mean that the action
    // succeeded.
    PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ids[button]), BN_CLICKED), 0);
    return TRUE;
}

void PropertySheet::PageModified()
{
    bool any = false;
    for (PropertyPage *page : pages)
        any = any || page->IsModified();
    if (Window *apply = GetDlgItem(ID_APPLY_NOW))
        apply->EnableWindow(any);
}

// The active page is checked first, as the others were asked when they were left. If the second of
// three pages refuses, the first stays applied, the third is not asked, and the Apply button stays
// as it was.
bool PropertySheet::ApplyAll()
{
    if (PropertyPage *current = GetActivePage(); current && current->GetSafeHwnd() && !current->OnKillActive())
        return false;
    for (PropertyPage *page : pages)
        if (page->GetSafeHwnd() && !page->OnApply())
            return false;
    PageModified();
    return true;
}

void PropertySheet::OnOK()
{
    if (ApplyAll())
        EndDialog(IDOK);
}

void PropertySheet::OnApplyNow()
{
    ApplyAll();
}

void PropertySheet::OnCancel()
{
    // Only the active page is asked whether the sheet may be cancelled; once it agrees, each page
    // that has a window is reset.
    if (PropertyPage *current = GetActivePage(); current && current->GetSafeHwnd() && !current->OnQueryCancel())
        return;
    for (PropertyPage *page : pages)
        if (page->GetSafeHwnd())
            page->OnReset();
    EndDialog(IDCANCEL);
}

// Going back does not call OnKillActive, so incomplete input does not hold the user on the page.
void PropertySheet::OnWizardBack()
{
    PropertyPage *current = GetActivePage();
    const LRESULT target = current ? current->OnWizardBack() : 0;
    if (target == -1)
        return;
    // A positive target that matches no page leaves the previous one as the choice. On the first
    // page that is -1, and nothing happens.
    int index = active - 1;
    for (int i = 0; target > 0 && i < GetPageCount(); ++i)
        if (pages[static_cast<size_t>(i)]->GetTemplateId() == static_cast<UINT>(target))
            index = i;
    if (index >= 0)
        ShowPage(index);
}

void PropertySheet::OnWizardNext()
{
    PropertyPage *current = GetActivePage();
    // Comes before OnWizardNext, so that the page decides where to go with its variables already
    // read from the controls.
    if (current && !current->OnKillActive())
        return;
    const LRESULT target = current ? current->OnWizardNext() : 0;
    if (target == -1)
        return;
    int index = active + 1;
    for (int i = 0; target > 0 && i < GetPageCount(); ++i)
        if (pages[static_cast<size_t>(i)]->GetTemplateId() == static_cast<UINT>(target))
            index = i;
    // On the last page, without a jump to another, Next does nothing.
    if (index < GetPageCount())
        ShowPage(index);
}

void PropertySheet::OnWizardFinish()
{
    PropertyPage *current = GetActivePage();
    if (current && (!current->OnKillActive() || !current->OnWizardFinish()))
        return;
    // The sheet ends with ID_WIZFINISH, not IDOK, and the pages' OnApply is not called, so results
    // are to be saved in OnWizardFinish or after the sheet.
    EndDialog(ID_WIZFINISH);
}

// A nonzero result makes the tab control keep its selection, so a page that refuses to be left
// stays with its tab.
void PropertySheet::OnTabChanging(NMHDR *, LRESULT *result)
{
    PropertyPage *current = GetActivePage();
    *result = current && current->GetSafeHwnd() && !current->OnKillActive();
}

// The old page already agreed in OnTabChanging; going through SetActivePage would ask it a second
// time.
void PropertySheet::OnTabChanged(NMHDR *, LRESULT *)
{
    if (TabCtrl *tabs = GetTabControl())
        ShowPage(tabs->GetCurSel());
}
