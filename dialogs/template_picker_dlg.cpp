/*
 * Lets the user pick a template from a folder tree with its picture beside it. A change of
 * selection stores the item's path in chosenPath and passes it to ShowPreviewOf; a folder has an
 * empty path. The picture window is made by a posted message, later than the tree, so the first
 * selection happens without it and is shown again once it exists. OK and a double click on a
 * template both end in OnOK, which leaves the result in chosenPath.
 */
#include "template_picker_dlg.h"
#include "platform/ui/app.h"
#include "platform/ui/resources.h"
#include "platform/ui/system_metrics.h"
#include <algorithm>

KV_BEGIN_MESSAGE_MAP(TEMPLATE_PICKER_DLG, Dialog)
    MapNotify(TVN_SELCHANGED, IDC_TREE, &TEMPLATE_PICKER_DLG::OnSelChanged),
    MapNotify(TVN_ITEMEXPANDED, IDC_TREE, &TEMPLATE_PICKER_DLG::OnItemExpanded),
    MapNotify(NM_DBLCLK, IDC_TREE, &TEMPLATE_PICKER_DLG::OnDoubleClick),
    MapCommand(IDC_HELP_BUTTON, &TEMPLATE_PICKER_DLG::OnHelpButton),
    MapMessage(WMU_CREATE_PREVIEW, &TEMPLATE_PICKER_DLG::OnCreatePreview),
KV_END_MESSAGE_MAP()

TEMPLATE_PICKER_DLG::TEMPLATE_PICKER_DLG(const std::string &folder, Window *parent)
    : Dialog(IDD, parent), folder(folder)
{
}

void TEMPLATE_PICKER_DLG::DoDataExchange(DataExchange *dx)
{
    ExchangeControl(dx, IDC_TREE, tree);
}

BOOL TEMPLATE_PICKER_DLG::OnInitDialog()
{
    Dialog::OnInitDialog();
    CenterWindow(nullptr);
    if (images.Create(IDB_TREE_IMAGES, 16, 0, GetSysColor(COLOR_WINDOW)))
        tree.SetImageList(&images, TVSIL_NORMAL);
    const HTREEITEM root = templates.AddFolder(LoadResourceString(IDS_ROOT), folder);
    if (root) {
        templates.ExpandAllBut(root, LoadResourceString(IDS_DATA_FOLDER));
        // This can already bring OnSelChanged, before the picture has a window, which is why
        // ShowPreviewOf tests for one.
        tree.SelectItem(root);
    }
    PostMessage(WMU_CREATE_PREVIEW);
    tree.SetFocus();
    // FALSE keeps the focus just given to the tree; TRUE would let Windows move it to the first
    // control.
    return FALSE;
}

// The picture goes at the top of the frame's rectangle, as a square
// centred across it; the frame itself is hidden.
LRESULT TEMPLATE_PICKER_DLG::OnCreatePreview(WPARAM, LPARAM)
{
    Window *frame = GetDlgItem(IDC_PREVIEW_FRAME);
    // A second message finds the picture already made and changes nothing.
    if (!frame || preview.GetSafeHwnd())
        return 0;
    RECT place;
    frame->GetWindowRect(&place);
    ScreenToClient(&place);
    const int width = place.right - place.left, height = place.bottom - place.top;
    // A frame 200 wide and 150 high gives a square of 150, moved 25 to the right.
    const int side = std::min(width, height);
    place.left += (width - side) / 2;
    place.right = place.left + side;
    place.bottom = place.top + side;
    if (!preview.Create(place, this, IDC_PREVIEW))
        return 0;
    frame->ShowWindow(SW_HIDE);
    ShowPreviewOf(chosenPath);
    return 0;
}

void TEMPLATE_PICKER_DLG::ShowTexts(bool select, bool unavailable)
{
    if (Window *text = GetDlgItem(IDC_SELECT_TEXT))
        text->ShowWindow(select ? SW_SHOW : SW_HIDE);
    if (Window *text = GetDlgItem(IDC_NO_PREVIEW))
        text->ShowWindow(unavailable ? SW_SHOW : SW_HIDE);
}

// One of three states results: an empty path shows the prompt to select, a loaded one the picture,
// and one that fails to load the "no preview" text.
void TEMPLATE_PICKER_DLG::ShowPreviewOf(const std::string &path)
{
    const bool shown = !path.empty() && preview.Load(path);
    if (preview.GetSafeHwnd())
        preview.ShowWindow(shown ? SW_SHOW : SW_HIDE);
    ShowTexts(path.empty(), !path.empty() && !shown);
}

void TEMPLATE_PICKER_DLG::OnSelChanged(NMHDR *header, LRESULT *result)
{
    const auto *info = reinterpret_cast<const NMTREEVIEW *>(header);
    chosenPath = templates.PathOf(info->itemNew.hItem);
    ShowPreviewOf(chosenPath);
    *result = 0;
}

void TEMPLATE_PICKER_DLG::OnItemExpanded(NMHDR *header, LRESULT *result)
{
    const auto *info = reinterpret_cast<const NMTREEVIEW *>(header);
    templates.OnExpanded(info->itemNew.hItem, (info->action & TVE_EXPAND) != 0);
    *result = 0;
}

void TEMPLATE_PICKER_DLG::OnDoubleClick(NMHDR *, LRESULT *result)
{
    const std::string path = templates.PathOf(tree.GetSelectedItem());
    *result = 0;
    // A folder is left to the tree, which opens or closes it on a double click as the result is 0.
    if (path.empty())
        return;
    chosenPath = path;
    OnOK();
}

// OK on a folder takes the first template in it (or in its folders); a
// folder without any is opened to show that it is empty.
void TEMPLATE_PICKER_DLG::OnOK()
{
    const HTREEITEM selected = tree.GetSelectedItem();
    // With nothing selected the dialog closes with an empty chosenPath, so the caller must expect
    // one.
    if (chosenPath.empty() && selected) {
        chosenPath = FirstTemplateIn(selected);
        if (chosenPath.empty()) {
            tree.Expand(selected, TVE_EXPAND);
            // Returning without the base OnOK keeps the dialog open.
            return;
        }
    }
    Dialog::OnOK();
}

// Templates directly in the folder come before those in its subfolders, whatever their order in
// the tree. The second pass goes down one subfolder at a time and stops at the first path found;
// an empty answer means there is none.
std::string TEMPLATE_PICKER_DLG::FirstTemplateIn(HTREEITEM folder) const
{
    for (HTREEITEM child = tree.GetChildItem(folder); child; child = tree.GetNextSiblingItem(child)) {
        const std::string path = templates.PathOf(child);
        if (!path.empty())
            return path;
    }
    for (HTREEITEM child = tree.GetChildItem(folder); child; child = tree.GetNextSiblingItem(child))
        if (std::string path = FirstTemplateIn(child); !path.empty())
            return path;
    return {};
}

void TEMPLATE_PICKER_DLG::OnHelpButton()
{
    if (App *app = GetApp())
        app->WinHelp(IDD, HELP_CONTEXT);
}
