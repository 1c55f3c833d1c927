// "Select Template for New Diagram": the templates folder as a tree, the
// picture of the selected template beside it. OK answers the chosen path,
// empty when a folder is selected.
#pragma once
#include "template_preview.h"
#include "template_tree.h"
#include "platform/ui/dialog.h"
#include "platform/ui/image_list.h"
#include "platform/ui/tree_ctrl.h"
#include <string>

class TEMPLATE_PICKER_DLG : public Dialog {
public:
    static constexpr UINT IDD = 137;
    static constexpr UINT IDC_TREE = 200, IDC_PREVIEW_FRAME = 280, IDC_SELECT_TEXT = 203, IDC_NO_PREVIEW = 204,
                          IDC_HELP_BUTTON = 321, IDC_PREVIEW = 281;
    static constexpr UINT WMU_CREATE_PREVIEW = 2112;
    static constexpr UINT IDS_ROOT = 303, IDS_DATA_FOLDER = 346, IDB_TREE_IMAGES = 1250;

    TEMPLATE_PICKER_DLG(const std::string &folder, Window *parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange *dx) override;
    // Shows the template's picture, or says why there is none.
    void ShowPreviewOf(const std::string &path);

    std::string folder;
    std::string chosenPath;
    TreeCtrl tree;
    ImageList images;
    TEMPLATE_PREVIEW preview;
    TEMPLATE_TREE templates{tree};

protected:
    void OnSelChanged(NMHDR *header, LRESULT *result);
    void OnItemExpanded(NMHDR *header, LRESULT *result);
    void OnDoubleClick(NMHDR *header, LRESULT *result);
    void OnOK() override;
    std::string FirstTemplateIn(HTREEITEM folder) const;
    void OnHelpButton();
    LRESULT OnCreatePreview(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    void ShowTexts(bool select, bool unavailable);
};
