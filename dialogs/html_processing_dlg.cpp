/*
 * Shows the name of the file being exported in a modeless window that manages its own life. It
 * joins the tool window list when initialised, leaves it on destruction and then deletes itself.
 * Cancel and close requests both end in OnCancel, which sets the shared stop flag before
 * destroying the window.
 */
#include "html_processing_dlg.h"
#include "tool_window_list.h"
#include "analysis/stop_request.h"
#include "document/wmu_messages.h"

KV_IMPLEMENT_DYNAMIC(HTML_PROCESSING_DLG, Dialog)

KV_BEGIN_MESSAGE_MAP(HTML_PROCESSING_DLG, Dialog)
    MapMessage(WMU_HTML_PROCESSING_FILE, &HTML_PROCESSING_DLG::OnProcessingFile),
    MapWm<WM_CLOSE>(&HTML_PROCESSING_DLG::OnClose),
    MapWm<WM_DESTROY>(&HTML_PROCESSING_DLG::OnDestroy),
KV_END_MESSAGE_MAP()

HTML_PROCESSING_DLG::HTML_PROCESSING_DLG(bool offerCancel) : Dialog(IDD, nullptr), offerCancel(offerCancel) {}

BOOL HTML_PROCESSING_DLG::CreateModeless(Window *parent)
{
    if (!Create(IDD, parent))
        return FALSE;
    // Set only after success: until then the creator still owns the object, and PostNcDestroy must
    // not delete it.
    created = true;
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL HTML_PROCESSING_DLG::OnInitDialog()
{
    Dialog::OnInitDialog();
    CenterWindow();
    if (Window *cancel = GetDlgItem(IDCANCEL); cancel && !offerCancel)
        cancel->ShowWindow(SW_HIDE);
    if (TOOL_WINDOW_LIST *list = TOOL_WINDOW_LIST::Current())
        list->Add(this, TOOL_ID);
    return TRUE;
}

// Cancel, Escape and a close request alike: the export stops before its
// next document.
void HTML_PROCESSING_DLG::OnCancel()
{
    STOP_REQUEST = 1;
    // For a window made by CreateModeless this ends in PostNcDestroy deleting the object, so no
    // member may be used afterwards.
    DestroyWindow();
}

void HTML_PROCESSING_DLG::OnClose()
{
    OnCancel();
}

LRESULT HTML_PROCESSING_DLG::OnProcessingFile(WPARAM, LPARAM lParam)
{
    const char *path = reinterpret_cast<const char *>(lParam);
    if (!path)
        return 1;
    const std::string text(path);
    // Either separator ends the folder part, so out/pages/main.htm shows as main.htm; a bare name
    // is shown whole.
    const size_t slash = text.find_last_of("/\\");
    SetDlgItemText(IDC_FILE_NAME, (slash == std::string::npos ? text : text.substr(slash + 1)).c_str());
    return 1;
}

void HTML_PROCESSING_DLG::OnDestroy()
{
    if (TOOL_WINDOW_LIST *list = TOOL_WINDOW_LIST::Current())
        list->Remove(this);
    Default();
}

void HTML_PROCESSING_DLG::PostNcDestroy()
{
    if (created)
        delete this;
}
