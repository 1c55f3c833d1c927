/*
 * Shows how far the loading of tables has come: Start resets the bar and brings the window up,
 * ShowProgress then moves it on, and both do nothing until Create has made the window.
 */
#include "load_status_dialog.h"
#include "platform/ui/controls.h"

namespace {
constexpr int IDC_LOAD_TEXT = 1021, IDC_LOAD_PROGRESS = 1012;
}

KV_IMPLEMENT_DYNAMIC(CLoadStatusDialog, Dialog)

CLoadStatusDialog::CLoadStatusDialog(Window *parent) : Dialog(IDD_LOAD_STATUS, parent) {}

BOOL CLoadStatusDialog::Create(Window *parent)
{
    return Dialog::Create(IDD_LOAD_STATUS, parent);
}

void CLoadStatusDialog::Start()
{
    if (!GetSafeHwnd())
        return;
    if (auto *progress = dynamic_cast<ProgressCtrl *>(GetDlgItem(IDC_LOAD_PROGRESS)))
        progress->SetPos(0);
    CenterWindow();
    ShowWindow(SW_SHOW);
    UpdateWindow();
}

void CLoadStatusDialog::ShowProgress(const std::string &text, int step)
{
    if (!GetSafeHwnd())
        return;
    SetDlgItemText(IDC_LOAD_TEXT, text.c_str());
    // The step is relative: after Start, two steps of 5 put the bar at 10.
    if (auto *progress = dynamic_cast<ProgressCtrl *>(GetDlgItem(IDC_LOAD_PROGRESS)))
        progress->OffsetPos(step);
    // Paints at once, without waiting for the message loop.
    UpdateWindow();
}
