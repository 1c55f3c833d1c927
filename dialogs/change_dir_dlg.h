// The Change Directory dialog (template 206): one folder kind and its
// location, with Modify to pick another. The start-up folder check asks
// with it when a needed folder is missing; after OK the dialog's path is
// the folder chosen.
#pragma once
#include "ellipsis_list_ctrl.h"
#include "folder_list.h"
#include "platform/ui/dialog.h"
#include <vector>

class CHANGE_DIR_DLG : public Dialog {
    KV_DECLARE_DYNAMIC(CHANGE_DIR_DLG)
public:
    static constexpr UINT IDD = 206;
    static constexpr int IDC_LIST = 2007, IDC_MODIFY = 2008, IDC_HELP = 321;

    CHANGE_DIR_DLG(const std::string &path, UINT kindNameId, Window *parent);
    BOOL OnInitDialog() override;
    void OnOK() override;

    std::string path;
    std::string kindName;
    ELLIPSIS_LIST_CTRL list;

protected:
    void OnModify();
    void OnHelp();
    KV_DECLARE_MESSAGE_MAP()

private:
    std::vector<FOLDER_ROW> rows; // the one row the list shows
};

// Asks for the folder of a kind with the Change Directory dialog: true
// with path set when the user pressed OK.
bool ChangeDirectory(UINT kindNameId, std::string &path);
