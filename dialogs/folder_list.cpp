/*
 * Shows a caller's folder rows in a two-column report list and replaces one location at a time
 * through the folder picker. List row k stands for rows[k], so the list must stay in insertion
 * order for a selection to index the vector.
 */
#include "folder_list.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/resources.h"
#include <algorithm>
#include <filesystem>

namespace {

constexpr UINT IDS_MODIFY_LOCATION = 304;
constexpr UINT IDS_FILE_TYPE = 1730, IDS_LOCATION = 1731;
constexpr int FRAME = 2; // a sunken border's width

} // namespace

void FillFolderList(ListCtrl &list, const std::vector<FOLDER_ROW> &rows)
{
    // The list's outer width less its frame: its client area is sized only
    // once it shows.
    RECT outer{};
    list.GetWindowRect(&outer);
    // An outer width of 304 leaves 300, giving columns of 150 and 600; a window narrower than its
    // frame gives 0.
    const int width = std::max(0, static_cast<int>(outer.right - outer.left) - 2 * FRAME);
    list.DeleteAllItems();
    // Later columns move down to index 0, so this ends when none is left; without it a refill
    // would add further columns.
    while (list.DeleteColumn(0)) {
    }
    list.InsertColumn(0, LoadResourceString(IDS_FILE_TYPE).c_str(), LVCFMT_LEFT, width / 2);
    list.InsertColumn(1, LoadResourceString(IDS_LOCATION).c_str(), LVCFMT_LEFT, width * 2);
    for (size_t k = 0; k < rows.size(); ++k) {
        const int row = list.InsertItem(static_cast<int>(k), rows[k].kindName.c_str());
        list.SetItemText(row, 1, rows[k].location.c_str());
    }
    if (!rows.empty())
        list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

bool ModifyFolderRow(Window *owner, ListCtrl &list, std::vector<FOLDER_ROW> &rows)
{
    // A list without a window counts as one without a selection.
    const int row = list.GetSafeHwnd() ? list.GetNextItem(-1, LVNI_SELECTED) : -1;
    if (row < 0 || static_cast<size_t>(row) >= rows.size())
        return false;
    FOLDER_ROW &folder = rows[static_cast<size_t>(row)];
    std::string path = folder.location;
    const bool chosen = BrowseForFolder(owner, path, folder.kindName);
    if (chosen) {
        folder.location = path;
        list.SetItemText(row, 1, path.c_str());
    }
    // The focus returns to the list after a cancelled choice too.
    list.SetFocus();
    return chosen;
}

bool BrowseForFolder(Window *owner, std::string &path, const std::string &title)
{
    const std::string caption = LoadResourceString(IDS_MODIFY_LOCATION) + " - " + title;
    FolderDialog dialog(caption.c_str(), path.c_str(), owner);
    if (dialog.DoModal() != IDOK)
        return false;
    const std::string chosen = dialog.GetFolderPath();
    // With an error code, a path that cannot be examined counts as no folder instead of throwing.
    std::error_code error;
    if (chosen.empty() || !std::filesystem::is_directory(chosen, error))
        return false;
    path = chosen;
    return true;
}
