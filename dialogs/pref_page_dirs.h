// The Directories page of the Options dialog (template 149): the program's
// folders by kind, and Modify to pick another for the selected one. The
// cluster templates' folder is kept but not listed.
#pragma once
#include "ellipsis_list_ctrl.h"
#include "folder_list.h"
#include "pref_page.h"
#include <vector>

class PREF_PAGE_DIRS : public PREF_PAGE {
    KV_DECLARE_DYNAMIC(PREF_PAGE_DIRS)
public:
    static constexpr UINT IDD = 149;
    static constexpr int IDC_LIST = 2007, IDC_MODIFY = 2008;
    static constexpr size_t LISTED = 5; // the first five kinds show

    PREF_PAGE_DIRS();
    void SetValues(const PREFERENCES &preferences) override;
    void GetValues(PREFERENCES &preferences) override;
    BOOL OnInitDialog() override;

    // Diagrams, Shapes, Diagram Templates, Temporary Files, Clip Art Files,
    // Cluster Templates: the kind names and their locations.
    std::vector<FOLDER_ROW> folders;
    ELLIPSIS_LIST_CTRL list;

protected:
    void OnModify();
    KV_DECLARE_MESSAGE_MAP()
};
