/*
 * Runs a modal dialog that shows one folder in a one-row list and lets the user change it. The row
 * starts as a copy of path, OnModify works on the row, and OnOK copies its location back before
 * the dialog closes. ChangeDirectory therefore changes its caller's path only after OK.
 */
#include "change_dir_dlg.h"
#include "pref_page_dirs.h"
#include "platform/ui/app.h"
#include "platform/ui/message_map.h"
#include "platform/ui/resources.h"

KV_IMPLEMENT_DYNAMIC(CHANGE_DIR_DLG, Dialog)

KV_BEGIN_MESSAGE_MAP(CHANGE_DIR_DLG, Dialog)
    MapCommand(CHANGE_DIR_DLG::IDC_MODIFY, &CHANGE_DIR_DLG::OnModify),
    MapCommand(CHANGE_DIR_DLG::IDC_HELP, &CHANGE_DIR_DLG::OnHelp),
KV_END_MESSAGE_MAP()

CHANGE_DIR_DLG::CHANGE_DIR_DLG(const std::string &folder, UINT kindNameId, Window *parent)
    : Dialog(IDD, parent), path(folder), kindName(LoadResourceString(kindNameId))
{
}

BOOL CHANGE_DIR_DLG::OnInitDialog()
{
    Dialog::OnInitDialog();
    rows = {{kindName, path}};
    // A list that already has its window is not subclassed a second time.
    if (list.GetSafeHwnd() || list.SubclassDlgItem(IDC_LIST, this)) {
        list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        FillFolderList(list, rows);
    }
    return TRUE;
}

void CHANGE_DIR_DLG::OnOK()
{
    path = rows.empty() ? path : rows.front().location;
    Dialog::OnOK();
}

void CHANGE_DIR_DLG::OnModify()
{
    UpdateData(TRUE);
    ModifyFolderRow(this, list, rows);
}

// The topic of the Directories page.
void CHANGE_DIR_DLG::OnHelp()
{
    if (App *app = GetApp())
        app->WinHelp(PREF_PAGE_DIRS::IDD, HELP_CONTEXT);
}

bool ChangeDirectory(UINT kindNameId, std::string &path)
{
    CHANGE_DIR_DLG dialog(path, kindNameId, nullptr);
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.path;
    return true;
}
