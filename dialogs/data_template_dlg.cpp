/*
 * Shows the templates below a folder in a tree and loads the fields of the chosen one into a
 * worksheet view. Selecting an item stores its path in chosenPath and posts WMU_LOAD_PREVIEW;
 * LoadPreview then reads that file's workbook into book, fills the list, sets fieldCount and
 * enables or disables OK. OnOK loads from the same book and count without reading the file again.
 * Install gives the view Pick, which opens the dialog.
 */
#include "data_template_dlg.h"
#include "data_field_editing.h"
#include "document/document_file.h"
#include "document/vanto_doc.h"
#include "model/canvas_link.h"
#include "settings/app_settings.h"
#include "views/main_ss_view.h"
#include "platform/ui/app.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/system_metrics.h"

KV_BEGIN_MESSAGE_MAP(DATA_TEMPLATE_DLG, Dialog)
    MapNotify(TVN_SELCHANGED, IDC_TREE, &DATA_TEMPLATE_DLG::OnSelChanged),
    MapNotify(TVN_ITEMEXPANDED, IDC_TREE, &DATA_TEMPLATE_DLG::OnItemExpanded),
    MapNotify(NM_DBLCLK, IDC_TREE, &DATA_TEMPLATE_DLG::OnDoubleClick),
    MapCommand(IDC_HELP_BUTTON, &DATA_TEMPLATE_DLG::OnHelpButton),
    MapMessage(WMU_LOAD_PREVIEW, &DATA_TEMPLATE_DLG::OnLoadPreview),
KV_END_MESSAGE_MAP()

DATA_TEMPLATE_DLG::DATA_TEMPLATE_DLG(const std::string &folder, MAIN_SS_VIEW *view, Window *parent)
    : Dialog(IDD, parent), folder(folder), view(view)
{
}

void DATA_TEMPLATE_DLG::DoDataExchange(DataExchange *dx)
{
    ExchangeControl(dx, IDC_TREE, tree);
    ExchangeControl(dx, IDC_LIST, list);
}

// The first template of the "Data" folder is selected, which lists its fields.
BOOL DATA_TEMPLATE_DLG::OnInitDialog()
{
    // The base call ties tree and list to their controls through DoDataExchange, so it has to come
    // before either is used.
    Dialog::OnInitDialog();
    CenterWindow(nullptr);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    RECT bounds{};
    list.GetWindowRect(&bounds);
    const int width = (bounds.right - bounds.left - 4) / 3;
    for (int i = 0; i < 3; ++i)
        list.InsertColumn(i, LoadResourceString(IDS_COLUMN_FIRST + UINT(i)).c_str(), LVCFMT_LEFT, width);
    if (images.Create(IDB_TREE_IMAGES, 16, 0, GetSysColor(COLOR_WINDOW)))
        tree.SetImageList(&images, TVSIL_NORMAL);
    const HTREEITEM root = templates.AddFolder(LoadResourceString(IDS_ROOT), folder);
    if (root)
        tree.Expand(root, TVE_EXPAND);
    const std::string data = LoadResourceString(IDS_DATA_FOLDER);
    HTREEITEM first = nullptr;
    // Letter case is ignored, and a matching folder without children does not end the search.
    for (HTREEITEM item = root ? tree.GetChildItem(root) : nullptr; item && !first; item = tree.GetNextSiblingItem(item))
        if (UpperCase(tree.GetItemText(item)) == UpperCase(data))
            first = tree.GetChildItem(item);
    // Selecting the item brings the preview through OnSelChanged; without one nothing would, so
    // LoadPreview is called directly to set the state of OK.
    if (first)
        tree.SelectItem(first);
    else
        LoadPreview();
    tree.SetFocus();
    return FALSE;
}

void DATA_TEMPLATE_DLG::OnSelChanged(NMHDR *header, LRESULT *result)
{
    const auto *info = reinterpret_cast<const NMTREEVIEW *>(header);
    chosenPath = templates.PathOf(info->itemNew.hItem);
    // Posted, so the tree finishes its selection change before the file is read; LoadPreview takes
    // chosenPath as it stands when the message arrives.
    PostMessage(WMU_LOAD_PREVIEW);
    *result = 0;
}

void DATA_TEMPLATE_DLG::OnItemExpanded(NMHDR *header, LRESULT *result)
{
    const auto *info = reinterpret_cast<const NMTREEVIEW *>(header);
    templates.OnExpanded(info->itemNew.hItem, (info->action & TVE_EXPAND) != 0);
    *result = 0;
}

void DATA_TEMPLATE_DLG::OnDoubleClick(NMHDR *, LRESULT *result)
{
    *result = 0;
    const std::string path = templates.PathOf(tree.GetSelectedItem());
    if (path.empty())
        return;
    chosenPath = path;
    // The posted preview may not have run yet, so the file is read here to make the list and the
    // state of OK belong to the selected item.
    LoadPreview();
    if (Window *ok = GetDlgItem(IDOK); ok && ok->IsWindowEnabled())
        OnOK();
}

void DATA_TEMPLATE_DLG::OnHelpButton()
{
    if (App *app = GetApp())
        app->WinHelp(IDD, HELP_CONTEXT);
}

LRESULT DATA_TEMPLATE_DLG::OnLoadPreview(WPARAM, LPARAM)
{
    LoadPreview();
    return 0;
}

void DATA_TEMPLATE_DLG::LoadPreview()
{
    // Cleared before reading, so a file that cannot be read leaves no rows or count from the
    // template before it.
    list.DeleteAllItems();
    fieldCount = 0;
    const std::vector<uint8_t> block = ReadWorkbookBlockOfFile(chosenPath);
    bool read = !block.empty();
    if (read) {
        try {
            book.ReadFromBlock(block.data(), block.size());
            FillList();
        } catch (const WorkbookError &) {
            read = false;
        }
    }
    // A workbook that can be read but has no fields still enables OK; OnOK then closes with
    // IDCANCEL.
    if (Window *ok = GetDlgItem(IDOK))
        ok->EnableWindow(read);
}

// The fields are the names of row 1 of the first sheet from column 4 up to
// the first empty one; row 2 holds their initial values and formats.
void DATA_TEMPLATE_DLG::FillList()
{
    book.SetCurrentSheet(1);
    for (int col = FIRST_FIELD_COL; col <= LAST_FIELD_COL; ++col) {
        const std::string name = book.Text(DATA_HEADER_ROW, col);
        if (name.empty())
            break;
        // fieldCount is also the next row: column 4 goes to row 0, column 5 to row 1.
        const int row = list.InsertItem(fieldCount, name.c_str());
        list.SetItemText(row, 1, book.FormatOf(DATA_INITIAL_ROW, col).numberFormat.c_str());
        list.SetItemText(row, 2, book.FormattedText(DATA_INITIAL_ROW, col).c_str());
        ++fieldCount;
    }
    if (fieldCount > 0)
        list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Replacing asks first when the worksheet has fields; No ends the dialog
// with nothing loaded. The load is one worksheet undo step, and the boxes
// that showed a replaced field show their text again (put back by Undo).
void DATA_TEMPLATE_DLG::OnOK()
{
    const bool replace = IsDlgButtonChecked(IDC_REPLACE) == BST_CHECKED;
    if (!view || fieldCount == 0) {
        EndDialog(IDCANCEL);
        return;
    }
    if (replace && view->CountDataFields() > 0 &&
        AppMessageBox(LoadResourceString(IDS_REPLACE_QUESTION).c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        EndDialog(IDCANCEL);
        return;
    }
    VANTO_DOC *document = view->GetDoc();
    const int oldCount = view->CountDataFields();
    // The state has to be saved first, because KeepShownItemsForUndo hangs the boxes' items on the
    // last one saved; that in turn comes before FollowRemap rewrites them.
    view->MarkChanged();
    if (replace && document && oldCount > 0) {
        DATA_FIELD_EDITING::KeepShownItemsForUndo(*view, *document);
        // With three old fields the map is {-1, -1, -1}: none of them has a new index.
        DATA_FIELD_EDITING::FollowRemap(document->model, std::vector<int>(size_t(oldCount), -1));
    }
    view->LoadDataTemplate(book, fieldCount, replace);
    if (document) {
        DATA_FIELD_EDITING::NotifyWindows(*document);
        if (CanvasLink *canvas = document->model.canvas)
            canvas->InvalidateRect(nullptr, TRUE);
    }
    EndDialog(IDOK);
}

void DATA_TEMPLATE_DLG::Pick(MAIN_SS_VIEW &view)
{
    const APP_SETTINGS *settings = APP_SETTINGS::Current();
    // Without settings or a templates directory the folder is an empty string and the dialog still
    // opens.
    const std::string *folder = settings ? settings->GetDirectory(DIR_DIAGRAM_TEMPLATES) : nullptr;
    App *app = GetApp();
    DATA_TEMPLATE_DLG dialog(folder ? *folder : std::string(), &view, app ? app->GetMainWnd() : nullptr);
    dialog.DoModal();
}

void DATA_TEMPLATE_DLG::Install(bool on)
{
    MAIN_SS_VIEW::SetDataTemplatePicker(on ? &Pick : nullptr);
}
