/*
 * Shows a consistency report in a text view laid over a frame control and prints it from there.
 * The constructor copies the report text, so the checker need not outlive the dialog.
 */
#include "check_results_dlg.h"
#include "edit_view.h"
#include "document/consistency_checker.h"
#include "platform/ui/app.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/resources.h"

KV_IMPLEMENT_DYNAMIC(CHECK_RESULTS_DLG, Dialog)

KV_BEGIN_MESSAGE_MAP(CHECK_RESULTS_DLG, Dialog)
    MapCommand(IDC_PRINT, &CHECK_RESULTS_DLG::OnPrint),
    MapCommand(IDC_HELP_BUTTON, &CHECK_RESULTS_DLG::OnHelpButton),
KV_END_MESSAGE_MAP()

CHECK_RESULTS_DLG::CHECK_RESULTS_DLG(const CONSISTENCY_CHECKER &checker, Window *parent)
    : Dialog(IDD, parent), report(checker.ReportText())
{
}

BOOL CHECK_RESULTS_DLG::OnInitDialog()
{
    Dialog::OnInitDialog();
    // This size serves only when the frame control is missing.
    RECT place{0, 0, 200, 150};
    if (Window *frame = GetDlgItem(IDC_FRAME)) {
        frame->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    view = new EDIT_VIEW(LoadResourceString(IDS_PRINT_TITLE));
    if (!view->CreateIn(this, place, IDC_FRAME + 100)) {
        // A view without a window cannot go away with it, so it is deleted here; OnPrint then
        // finds null and does nothing.
        delete view;
        view = nullptr;
        return TRUE;
    }
    view->SetText(report);
    return TRUE;
}

void CHECK_RESULTS_DLG::OnPrint()
{
    if (view)
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
}

void CHECK_RESULTS_DLG::OnHelpButton()
{
    if (App *app = GetApp())
        app->WinHelp(IDD, HELP_CONTEXT);
}
