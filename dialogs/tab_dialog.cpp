/*
 * Runs a tool window made of child pages and keeps its buttons in step with one modified flag.
 * OnInitDialog makes an empty slot per page, lets CreatePages fill them and shows the current one
 * through SelectPage, which moves values between pages and their controls. Change reports arrive
 * as WMU_PAGE_MODIFIED, and a real change of the flag goes on as WMU_UPDATE_BUTTONS. A slot may
 * stay empty and the tab control may be missing, so test for a window before using either. The
 * free functions at the end ask the main window for the active document and its mode.
 */
#include "tab_dialog.h"
#include "dialog_ids.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "platform/ui/app.h"
#include "platform/ui/resources.h"
#include <algorithm>

KV_IMPLEMENT_DYNAMIC(TAB_DIALOG, TOOL_DIALOG)

KV_BEGIN_MESSAGE_MAP(TAB_DIALOG, TOOL_DIALOG)
    MapCommand(IDC_APPLY, &TAB_DIALOG::OnApplyCommand),
    MapCommand(IDC_GET_DEFAULT, &TAB_DIALOG::OnGetDefaultCommand),
    MapNotify(TCN_SELCHANGE, IDC_TAB_CONTROL, &TAB_DIALOG::OnSelChange),
    MapMessage(WMU_GET_TOOL_ID, &TAB_DIALOG::OnGetToolIdMessage),
    MapMessage(WMU_PREFERENCES_CHANGED, &TAB_DIALOG::OnPreferencesChanged),
    MapMessage(WMU_PAGE_MODIFIED, &TAB_DIALOG::OnPageModified),
    MapMessage(WMU_GET_MODIFIED, &TAB_DIALOG::OnGetModified),
    MapMessage(WMU_UPDATE_BUTTONS, &TAB_DIALOG::OnUpdateButtons),
    MapMessage(WM_HELPHITTEST, &TAB_DIALOG::OnHelpHitTest),
KV_END_MESSAGE_MAP()

namespace {

// OnHelpHitTest adds this to the template id and OnHelp takes it off again: template 228 answers
// 0x200E4 and help opens at 228. A page that answers for itself must add the same base.
constexpr LRESULT HELP_HIT_BASE = 0x20000;

} // namespace

TAB_DIALOG::TAB_DIALOG(UINT id, Window *parent) : TOOL_DIALOG(id, parent, 1) {}

TAB_DIALOG::TAB_DIALOG() : TOOL_DIALOG(1) {}

// The pages go first, each through its own destructor.
TAB_DIALOG::~TAB_DIALOG()
{
    pages.clear();
}

// Null for an index out of range and also for a slot that CreatePages left empty.
Dialog *TAB_DIALOG::GetPage(int index) const
{
    return index >= 0 && index < static_cast<int>(pages.size()) ? pages[static_cast<size_t>(index)].get() : nullptr;
}

void TAB_DIALOG::DoDataExchange(DataExchange *dx)
{
    TOOL_DIALOG::DoDataExchange(dx);
    if (GetDlgItem(IDC_TAB_CONTROL))
        ExchangeControl(dx, IDC_TAB_CONTROL, tabControl);
}

BOOL TAB_DIALOG::OnInitDialog()
{
    if (!TOOL_DIALOG::OnInitDialog())
        return FALSE;
    // Clearing first destroys the pages of an earlier run; resize alone would keep them in their
    // slots.
    pages.clear();
    pages.resize(static_cast<size_t>(std::max(0, pageCount)));
    pageData.assign(pages.size(), 0);
    CreatePages();
    // The pages show above the tab control.
    if (tabControl.GetSafeHwnd())
        tabControl.SetWindowPos(Window::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // SelectPage reads the current page's controls before it writes them, so CreatePages must
    // leave them already holding the page's values.
    SelectPage(currentPage);
    // Posted, so that the buttons are updated, and Cancel focused, after the dialog has finished
    // its own start-up.
    PostMessage(WMU_UPDATE_BUTTONS);
    return TRUE;
}

void TAB_DIALOG::SelectPage(int index)
{
    for (const auto &page : pages)
        if (page && page->GetSafeHwnd())
            page->ShowWindow(SW_HIDE);
    // The old page is saved before the new one is loaded, so a value that both use arrives up to
    // date. This also runs when index is the current page, which keeps what was typed there.
    if (Dialog *current = GetPage(currentPage); current && current->GetSafeHwnd())
        current->UpdateData(TRUE);
    if (Dialog *next = GetPage(index); next && next->GetSafeHwnd()) {
        next->ShowWindow(SW_SHOW);
        next->UpdateData(FALSE);
    }
    currentPage = index;
}

void TAB_DIALOG::OnSelChange(NMHDR *, LRESULT *result)
{
    const int chosen = tabControl.GetCurSel();
    if (chosen != currentPage)
        SelectPage(chosen);
    *result = 0;
}

void TAB_DIALOG::SetModified()
{
    SendMessage(WMU_PAGE_MODIFIED, 1);
}

// The update is posted, not sent: a derived Apply calls this first and can store its values before
// the buttons change.
void TAB_DIALOG::Apply()
{
    modified = 0;
    PostMessage(WMU_UPDATE_BUTTONS);
}

void TAB_DIALOG::OnHelp()
{
    Dialog *page = GetPage(currentPage);
    // The visible page gives its own help topic; without one the window answers for itself.
    Window *target = page && page->GetSafeHwnd() ? static_cast<Window *>(page) : this;
    const LRESULT context = target->SendMessage(WM_HELPHITTEST);
    if (App *app = GetApp())
        app->WinHelp(static_cast<DWORD_PTR>(context - HELP_HIT_BASE), HELP_CONTEXT);
}

LRESULT TAB_DIALOG::OnHelpHitTest(WPARAM, LPARAM)
{
    return HELP_HIT_BASE + GetTemplateId();
}

// Both ids are included, and they must be consecutive: 300 to 302 make tabs 0, 1 and 2.
void TAB_DIALOG::InsertTabs(UINT first, UINT last)
{
    if (!tabControl.GetSafeHwnd())
        return;
    for (UINT id = first; id <= last; ++id)
        tabControl.InsertItem(static_cast<int>(id - first), LoadResourceString(id).c_str());
}

void TAB_DIALOG::InsertImageTabs(int count)
{
    if (!tabControl.GetSafeHwnd())
        return;
    tabControl.SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(26, 20));
    if (tabImages.GetSafeHandle())
        tabControl.SetImageList(tabImages.GetSafeHandle());
    for (int i = 0; i < count; ++i) {
        TCITEM item;
        // The mask names the image alone, so the control ignores the fields of item that are not
        // set here.
        item.mask = TCIF_IMAGE;
        item.iImage = i;
        tabControl.InsertItem(i, &item);
    }
}

void TAB_DIALOG::InvalidatePages()
{
    for (const auto &page : pages)
        if (page && page->GetSafeHwnd())
            page->Invalidate(FALSE);
}

// A page may keep a control as it is by answering WMU_ENABLE_CONTROL with 0.
void TAB_DIALOG::EnablePages(int count, BOOL enable)
{
    SendMessage(WMU_PAGE_MODIFIED, 0);
    for (int i = 0; i < count; ++i) {
        Dialog *page = GetPage(i);
        if (!page || !page->GetSafeHwnd())
            continue;
        // The page is asked about each control, and a control follows enable only on a nonzero
        // answer.
        for (Window *control : page->GetChildren())
            if (page->SendMessage(WMU_ENABLE_CONTROL, enable, reinterpret_cast<LPARAM>(control)))
                control->EnableWindow(enable);
    }
    if (Window *getDefault = GetDlgItem(IDC_GET_DEFAULT))
        getDefault->EnableWindow(enable);
    // A page may have reported a change while its controls were switched, so the flag is cleared
    // again; after enabling, such a report stands.
    if (!enable)
        SendMessage(WMU_PAGE_MODIFIED, 0);
}

void TAB_DIALOG::EnableControls(BOOL enable)
{
    for (Window *child : GetChildren()) {
        if (child->GetParent() != this || dynamic_cast<Static *>(child) || child == &tabControl)
            continue;
        const int id = child->GetDlgCtrlID();
        // -1 and 0xFFFF are the same "no id" value, read as 32 or as 16 bits.
        if (id == IDOK || id == IDCANCEL || id == IDC_HELP_BUTTON || id == -1 || id == 0xFFFF)
            continue;
        child->EnableWindow(id == IDC_APPLY ? enable && modified : enable);
    }
}

LRESULT TAB_DIALOG::OnGetToolIdMessage(WPARAM, LPARAM lParam)
{
    if (auto *out = reinterpret_cast<int32_t *>(lParam))
        *out = GetToolId();
    return 1;
}

LRESULT TAB_DIALOG::OnPreferencesChanged(WPARAM wParam, LPARAM lParam)
{
    for (const auto &page : pages)
        if (page && page->GetSafeHwnd()) {
            page->SendMessage(WMU_PREFERENCES_CHANGED, wParam, lParam);
            page->Invalidate(TRUE);
        }
    return 1;
}

LRESULT TAB_DIALOG::OnPageModified(WPARAM wParam, LPARAM)
{
    // Any nonzero wParam becomes 1, so that the comparison sees only real changes. Repeated
    // reports then leave the buttons and the focus alone.
    const int32_t flag = wParam ? 1 : 0;
    if (flag != modified) {
        modified = flag;
        SendMessage(WMU_UPDATE_BUTTONS);
    }
    return 1;
}

LRESULT TAB_DIALOG::OnGetModified(WPARAM, LPARAM lParam)
{
    if (auto *out = reinterpret_cast<int32_t *>(lParam))
        *out = modified;
    return 1;
}

LRESULT TAB_DIALOG::OnUpdateButtons(WPARAM, LPARAM)
{
    if (Window *apply = GetDlgItem(IDC_APPLY))
        apply->EnableWindow(modified != 0);
    if (Window *cancel = GetDlgItem(IDCANCEL)) {
        cancel->SetWindowText(LoadResourceString(modified ? IDS_CANCEL : IDS_CLOSE).c_str());
        // Apply has just been disabled and may have held the focus, which would leave the keyboard
        // without a target.
        if (!modified)
            cancel->SetFocus();
    }
    return 1;
}

VANTO_DOC *GetActiveDocument()
{
    // SendMessage returns after the handler has run, so the local address is valid throughout; if
    // nothing is written there, the answer stays null.
    VANTO_DOC *document = nullptr;
    if (Window *main = GetMainWnd())
        main->SendMessage(WMU_GET_ACTIVE_DOCUMENT, 0, reinterpret_cast<LPARAM>(&document));
    return document;
}

int GetActiveAnalysisMode()
{
    const VANTO_DOC *document = GetActiveDocument();
    return document ? (document->analysisMode ? 1 : 0) : -1;
}
