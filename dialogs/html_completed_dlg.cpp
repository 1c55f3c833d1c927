/*
 * Shows the export's log in an embedded view and passes its two buttons on, Preview to the page
 * opener and Print Report to the view as a print command. The view is allocated at construction
 * with its log path but loaded only once its window exists; from then on that window owns it.
 */
#include "html_completed_dlg.h"
#include "html_page_opener.h"
#include "reports_view.h"
#include "platform/ui/framework_ids.h"

KV_IMPLEMENT_DYNAMIC(HTML_COMPLETED_DLG, Dialog)

KV_BEGIN_MESSAGE_MAP(HTML_COMPLETED_DLG, Dialog)
    MapCommand(HTML_COMPLETED_DLG::IDC_PREVIEW, &HTML_COMPLETED_DLG::OnPreview),
    MapCommand(HTML_COMPLETED_DLG::IDC_PRINT_REPORT, &HTML_COMPLETED_DLG::OnPrintReport),
KV_END_MESSAGE_MAP()

HTML_COMPLETED_DLG::HTML_COMPLETED_DLG(const std::string &logPath, const std::string &mainPage, Window *parent)
    : Dialog(IDD, parent), mainPage(mainPage), view(new REPORTS_VIEW)
{
    view->SetFilePath(logPath);
}

HTML_COMPLETED_DLG::~HTML_COMPLETED_DLG()
{
    if (GetSafeHwnd())
        DestroyWindow(); // takes the view's window, which deletes the view
    if (!viewMade)
        delete view;
}

BOOL HTML_COMPLETED_DLG::OnInitDialog()
{
    Dialog::OnInitDialog();
    RECT place{0, 0, 200, 150};
    if (Window *frame = GetDlgItem(IDC_LOG_FRAME)) {
        frame->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    if (!view->CreateIn(this, place, IDC_LOG_FRAME + 100)) {
        // The dialog still opens without a log. The pointer is cleared so that OnPrintReport skips
        // it and the destructor's delete does nothing.
        delete view;
        view = nullptr;
        return TRUE;
    }
    viewMade = true;
    view->LoadFile();
    return TRUE;
}

void HTML_COMPLETED_DLG::OnPreview()
{
    const int result = HTML_PAGE_OPENER::Open(mainPage);
    if (result <= 32)
        HTML_PAGE_OPENER::ShowError(result, mainPage);
}

void HTML_COMPLETED_DLG::OnPrintReport()
{
    if (view)
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
}
