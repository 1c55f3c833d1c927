#include "find_replace_sheet.h"
#include "tab_dialog.h"
#include "document/find_hit_display.h"
#include "document/find_options.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "platform/ui/app.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"

KV_IMPLEMENT_DYNAMIC(VT_FindReplaceSheet, PropertySheet)

KV_BEGIN_MESSAGE_MAP(VT_FindReplaceSheet, PropertySheet)
    MapMessage(WM_ACTIVATE, &VT_FindReplaceSheet::OnActivateMessage),
    MapWm<WM_DESTROY>(&VT_FindReplaceSheet::OnDestroy),
KV_END_MESSAGE_MAP()

VT_FindReplaceSheet *VT_FindReplaceSheet::Open(int startPage)
{
    FIND_OPTIONS &options = GetFindOptions();
    if (options.findSheetOpen)
        return nullptr;
    const std::string caption = LoadResourceString(IDS_CAPTION);
    if (caption.empty()) {
        AppMessageBox(IDS_NO_CAPTION, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    Window *main = GetMainWnd();
    auto *sheet = new VT_FindReplaceSheet(caption.c_str(), main, UINT(startPage), options);
    if (!sheet->Create(main)) {
        delete sheet;
        return nullptr;
    }
    options.findSheetOpen = 1;
    // The saved rectangle is the frame's: the sheet goes back to its corner.
    if (IsSavedRect(options.findSheetRect))
        sheet->SetWindowPos(nullptr, options.findSheetRect.left, options.findSheetRect.top, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER);
    // The text to find is typed at once: the sheet takes the keyboard even
    // where the window manager leaves it with the frame.
    sheet->SetActiveWindow();
    return sheet;
}

VT_FindReplaceSheet::VT_FindReplaceSheet(const char *caption, Window *parent, UINT startPage, FIND_OPTIONS &findOptions)
    : PropertySheet(caption, parent, startPage), findPage(findOptions), replacePage(findOptions), options(findOptions)
{
    AddPage(&findPage);
    AddPage(&replacePage);
}

// The pages carry their own buttons: the sheet's OK, Cancel and Apply go,
// and so does their row.
BOOL VT_FindReplaceSheet::OnInitDialog()
{
    const BOOL focusDefault = PropertySheet::OnInitDialog();
    int rowTop = 0;
    for (UINT id : {UINT(IDOK), UINT(IDCANCEL), ID_APPLY_NOW})
        if (Window *button = GetDlgItem(id)) {
            RECT place{};
            button->GetWindowRect(&place);
            ScreenToClient(&place);
            rowTop = place.top;
            button->ShowWindow(SW_HIDE);
        }
    RECT client{};
    GetClientRect(&client);
    if (rowTop > 0 && rowTop < client.bottom)
        SetWindowPos(nullptr, 0, 0, client.right, rowTop, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return focusDefault;
}

void VT_FindReplaceSheet::OnOK()
{
    if (auto *page = dynamic_cast<VT_FindPage *>(GetActivePage()))
        page->OnFindNext();
}

void VT_FindReplaceSheet::OnCancel()
{
    DestroyWindow();
}

// While the sheet is active the canvas's text editors keep their
// selection; when it goes inactive they end an edit the search did not
// start.
LRESULT VT_FindReplaceSheet::OnActivateMessage(WPARAM wParam, LPARAM)
{
    VANTO_DOC *document = GetActiveDocument();
    FIND_HIT_DISPLAY *display = FIND_HIT_DISPLAY::Installed();
    const bool active = LOWORD(wParam) != WA_INACTIVE;
    if (active && document && display)
        display->HoldTextEditing(*document, 1);
    const LRESULT result = Default();
    if (!active && document && display) {
        display->HoldTextEditing(*document, 0);
        if (!options.editStartedByFind)
            display->EndTextEditing(*document);
    }
    options.editStartedByFind = 0;
    return result;
}

void VT_FindReplaceSheet::OnDestroy()
{
    options.findSheetOpen = 0;
    GetWindowRect(&options.findSheetRect);
    Default();
}

void VT_FindReplaceSheet::PostNcDestroy()
{
    delete this;
}
