// "Select Data Template": the templates folder as a tree; the data fields
// of the selected template's worksheet (name, number format, initial value)
// listed beside it. OK adds them to the worksheet's "Data" sheet, after its
// fields or, with "Replace Existing Data", in their place.
#pragma once
#include "template_tree.h"
#include "outside/workbook/cf1book.h"
#include "platform/ui/dialog.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/tree_ctrl.h"
#include <string>

class MAIN_SS_VIEW;

class DATA_TEMPLATE_DLG : public Dialog {
public:
    static constexpr UINT IDD = 232;
    static constexpr UINT IDC_TREE = 200, IDC_LIST = 1258, IDC_REPLACE = 1259, IDC_HELP_BUTTON = 321;
    static constexpr UINT WMU_LOAD_PREVIEW = 3555;
    static constexpr UINT IDS_ROOT = 303, IDS_DATA_FOLDER = 346, IDS_REPLACE_QUESTION = 349, IDB_TREE_IMAGES = 1250;
    static constexpr UINT IDS_COLUMN_FIRST = 1330; // "Data Field", "Format", "Initial Value"

    DATA_TEMPLATE_DLG(const std::string &folder, MAIN_SS_VIEW *view, Window *parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange *dx) override;
    void OnOK() override;
    // Lists the fields of the chosen template; OK is enabled only when its
    // worksheet could be read.
    void LoadPreview();
    int FieldCount() const { return fieldCount; }

    // Makes the worksheet view's Load Data Template open this dialog.
    static void Install(bool on);

    std::string folder;
    std::string chosenPath;
    TreeCtrl tree;
    ListCtrl list;
    ImageList images;
    TEMPLATE_TREE templates{tree};

protected:
    void OnSelChanged(NMHDR *header, LRESULT *result);
    void OnItemExpanded(NMHDR *header, LRESULT *result);
    void OnDoubleClick(NMHDR *header, LRESULT *result);
    void OnHelpButton();
    LRESULT OnLoadPreview(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    void FillList();
    static void Pick(MAIN_SS_VIEW &view);

    MAIN_SS_VIEW *view;
    CF1Book book;          // the template's worksheet, read for the list
    int fieldCount = 0;
};
