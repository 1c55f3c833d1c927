/*
 * Lets the user pick a link from a bookmark listing. The caller first sets bookmarkFile, directly,
 * from the stored setting or through the file dialog, and then runs the dialog, which reads that
 * file once while it opens and fills the tree. Links are tied to their addresses by a number kept
 * as item data, and selecting an item copies its address into the location field.
 */
#include "bookmark_dlg.h"
#include "settings/app_settings.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/resources.h"
#include <sys/stat.h>
#include <utility>

KV_BEGIN_MESSAGE_MAP(BOOKMARK_DLG, Dialog)
    MapNotify(TVN_SELCHANGED, IDC_TREE, &BOOKMARK_DLG::OnSelChanged),
    MapMessage(WMU_FOCUS_TREE, &BOOKMARK_DLG::OnFocusTree),
KV_END_MESSAGE_MAP()

int BOOKMARK_DLG::ReadBookmarkFileSetting()
{
    APP_SETTINGS *settings = APP_SETTINGS::Current();
    if (!settings || !settings->registryKey.OpenUserKey(LoadResourceString(IDS_BOOKMARK_KEY)))
        return 0;
    const BOOL read = settings->registryKey.ReadString(LoadResourceString(IDS_FILE_LOCATION), bookmarkFile);
    settings->registryKey.Close();
    return read ? 1 : 0;
}

int BOOKMARK_DLG::ChooseBookmarkFile()
{
    const std::string filter = LoadResourceString(IDS_BOOKMARK_FILTER);
    FileDialog dialog(TRUE, "html", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter.c_str(), GetParent());
    // On cancel bookmarkFile keeps its earlier value, since it is assigned only below this test.
    if (dialog.DoModal() != IDOK || dialog.GetPathName().empty())
        return 0;
    bookmarkFile = dialog.GetPathName();
    APP_SETTINGS *settings = APP_SETTINGS::Current();
    // The chosen file counts for this dialog even when there are no settings or the key cannot be
    // created; it is then just not remembered.
    if (settings && settings->registryKey.CreateUserKey(LoadResourceString(IDS_BOOKMARK_KEY))) {
        settings->registryKey.WriteString(LoadResourceString(IDS_FILE_LOCATION), bookmarkFile);
        settings->registryKey.Close();
    }
    return 1;
}

int BOOKMARK_DLG::BookmarkFileExists() const
{
    struct stat status {};
    return !bookmarkFile.empty() && stat(bookmarkFile.c_str(), &status) == 0 ? 1 : 0;
}

void BOOKMARK_DLG::DoDataExchange(DataExchange *dx)
{
    ExchangeControl(dx, IDC_TREE, tree);
    ExchangeText(dx, IDC_LOCATION, address);
}

BOOL BOOKMARK_DLG::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetWindowText(caption.c_str());
    BOOKMARK_FILE file;
    // The dialog still opens, with an empty tree and parseError set, so an address can be typed by
    // hand.
    if (!file.Read(bookmarkFile)) {
        parseError = 1;
        return TRUE;
    }
    const HTREEITEM root = tree.InsertItem(file.root.text.c_str());
    AddChildren(file.root, root);
    ExpandAll(root);
    tree.SelectItem(root);
    // Posted, because returning TRUE lets the dialog manager set the focus to the first control
    // after this method; the message then moves it to the tree.
    PostMessage(WMU_FOCUS_TREE);
    return TRUE;
}

// Breadth by breadth with a list of pending folders, so that deep nesting
// needs no deep recursion.
void BOOKMARK_DLG::AddChildren(const BOOKMARK_NODE &node, HTREEITEM parent)
{
    std::vector<std::pair<const BOOKMARK_NODE *, HTREEITEM>> pending{{&node, parent}};
    while (!pending.empty()) {
        // The folder found last is taken first. That does not disturb the order shown, because a
        // folder's children are inserted together under their own item.
        auto [folder, item] = pending.back();
        pending.pop_back();
        for (const auto &child : folder->children) {
            const HTREEITEM added = tree.InsertItem(child->text.c_str(), item);
            if (child->folder) {
                pending.emplace_back(child.get(), added);
            } else {
                addresses.push_back(child->address);
                // The size after the push is the index plus 1: the first link gets 1 and finds
                // addresses[0].
                tree.SetItemData(added, addresses.size());
            }
        }
    }
}

void BOOKMARK_DLG::ExpandAll(HTREEITEM root)
{
    std::vector<HTREEITEM> pending{root};
    while (!pending.empty()) {
        const HTREEITEM item = pending.back();
        pending.pop_back();
        tree.Expand(item, TVE_EXPAND);
        for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
            pending.push_back(child);
    }
}

void BOOKMARK_DLG::OnSelChanged(NMHDR *header, LRESULT *result)
{
    const auto *info = reinterpret_cast<const NMTREEVIEW *>(header);
    const DWORD_PTR data = info->itemNew.hItem ? tree.GetItemData(info->itemNew.hItem) : 0;
    // The root and folders never get item data, so they give 0 here and clear the location field.
    // The upper bound keeps the index inside addresses.
    address = data > 0 && data <= addresses.size() ? addresses[data - 1] : std::string();
    SetDlgItemText(IDC_LOCATION, address.c_str());
    *result = 0;
}

LRESULT BOOKMARK_DLG::OnFocusTree(WPARAM, LPARAM)
{
    tree.SetFocus();
    return 0;
}
