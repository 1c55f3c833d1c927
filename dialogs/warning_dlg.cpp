/*
 * Shows an optional warning whose text, buttons and check box come from Setup, which has to run
 * before the dialog opens because OnInitDialog reads what it stored.
 */
#include "warning_dlg.h"
#include "platform/ui/resources.h"

WARNING_DLG::WARNING_DLG(Window *parent) : Dialog(IDD, parent) {}

void WARNING_DLG::Setup(const std::string &text, int32_t *flag, int32_t mode)
{
    message = text;
    // The pointer is kept, not the value, so the flag must outlive the dialog. A null flag starts
    // the box unchecked and nothing is written back.
    callerFlag = flag;
    buttonMode = mode;
    dontShow = flag ? *flag : 0;
}

BOOL WARNING_DLG::OnInitDialog()
{
    Dialog::OnInitDialog();
    CenterWindow(nullptr);
    Window *ok = GetDlgItem(IDOK);
    Window *cancel = GetDlgItem(IDCANCEL);
    switch (buttonMode) {
    case 0:
        break;
    case 2:
        if (cancel)
            cancel->ShowWindow(SW_HIDE);
        break;
    case 3:
        if (ok)
            ok->ShowWindow(SW_HIDE);
        break;
    default:
        if (ok)
            ok->SetWindowText(LoadResourceString(IDS_YES).c_str());
        if (cancel)
            cancel->SetWindowText(LoadResourceString(IDS_NO).c_str());
        break;
    }
    SetDlgItemText(IDC_MESSAGE, message.c_str());
    UpdateData(FALSE);
    return TRUE;
}

void WARNING_DLG::DoDataExchange(DataExchange *dx)
{
    ExchangeCheck(dx, IDC_DONT_SHOW, dontShow);
}

void WARNING_DLG::OnOK()
{
    // If the exchange fails, the dialog stays open and the flag is unchanged.
    if (!UpdateData(TRUE))
        return;
    if (callerFlag)
        *callerFlag = dontShow;
    EndDialog(IDOK);
}
