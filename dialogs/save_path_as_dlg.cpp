/*
 * Puts the caller's name and description into the two fields and, on OK, stores the edited texts
 * back in the same members, an empty name included.
 */
#include "save_path_as_dlg.h"

KV_IMPLEMENT_DYNAMIC(SAVE_PATH_AS_DLG, TOOL_DIALOG)

BOOL SAVE_PATH_AS_DLG::OnInitDialog()
{
    TOOL_DIALOG::OnInitDialog();
    SetDlgItemText(IDC_NAME, name.c_str());
    SetDlgItemText(IDC_DESCRIPTION, description.c_str());
    // The offered name is selected, so that typing replaces it.
    if (Window *edit = GetDlgItem(IDC_NAME)) {
        GotoDlgCtrl(edit);
        // FALSE tells the dialog manager that the focus is already set.
        return FALSE;
    }
    return TRUE;
}

void SAVE_PATH_AS_DLG::OnOK()
{
    GetDlgItemText(IDC_NAME, name);
    GetDlgItemText(IDC_DESCRIPTION, description);
    EndDialog(IDOK);
}
