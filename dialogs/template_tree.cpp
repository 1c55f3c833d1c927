/*
 * Fills a tree control with a folder, its subfolders and its template files, and maps a clicked
 * item back to a path. AddFolder recurses through the disk and appends each template's path to a
 * list, storing the path's number in the item. PathOf, ExpandAllBut and OnExpanded rely on that
 * number, where 0 marks a folder. The list only grows, so numbers already given out stay valid
 * when another folder is added.
 */
#include "template_tree.h"
#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string text)
{
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char above 127 may be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

struct FolderEntries {
    std::vector<std::string> folders, files;
};

// Nothing when the folder cannot be read; names in order, hidden folders and
// folders reached through links left out (a link up would never end).
bool ReadFolder(const std::string &path, FolderEntries &entries)
{
    std::error_code failure;
    fs::directory_iterator it(path, failure), end;
    if (failure)
        return false;
    for (; !failure && it != end; it.increment(failure)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (it->is_directory(ignored)) {
            if (!name.empty() && name[0] != '.' && !it->is_symlink(ignored))
                entries.folders.push_back(name);
        } else {
            entries.files.push_back(name);
        }
    }
    // Only the folders are sorted here; AddFolder inserts them with TVI_LAST in this order, while
    // the files are sorted by the tree through TVI_SORT.
    std::sort(entries.folders.begin(), entries.folders.end());
    return true;
}

} // namespace

std::string TEMPLATE_TREE::TemplateLabel(const std::string &fileName)
{
    // Upper keeps the length, so the position also fits the original name: "Plan.kvt.bak" gives
    // "Plan".
    const size_t at = Upper(fileName).find(".KVT");
    return at == std::string::npos ? std::string() : fileName.substr(0, at);
}

HTREEITEM TEMPLATE_TREE::AddFolder(const std::string &label, const std::string &path, HTREEITEM parent)
{
    FolderEntries entries;
    if (!ReadFolder(path, entries))
        return nullptr;
    const HTREEITEM folder = tree.InsertItem(label.c_str(), IMAGE_FOLDER, IMAGE_FOLDER, parent, TVI_LAST);
    tree.SetItemData(folder, 0);
    for (const std::string &name : entries.folders)
        AddFolder(name, path + "/" + name, folder);
    for (const std::string &name : entries.files) {
        if (Upper(name).find(".KVT") == std::string::npos)
            continue;
        const HTREEITEM item = tree.InsertItem(TemplateLabel(name).c_str(), IMAGE_FILE, IMAGE_FILE, folder, TVI_SORT);
        paths.push_back(path + "/" + name);
        // Taken after the push, so the first path gets 1 and no file ever carries the folders' 0.
        tree.SetItemData(item, paths.size());
    }
    return folder;
}

std::string TEMPLATE_TREE::PathOf(HTREEITEM item) const
{
    const DWORD_PTR data = item ? tree.GetItemData(item) : 0;
    return data > 0 && data <= paths.size() ? paths[data - 1] : std::string();
}

void TEMPLATE_TREE::ExpandAllBut(HTREEITEM root, const std::string &skippedLabel)
{
    const std::string skipped = Upper(skippedLabel);
    std::vector<HTREEITEM> pending{root};
    while (!pending.empty()) {
        const HTREEITEM item = pending.back();
        pending.pop_back();
        if (tree.GetItemData(item) != 0)
            continue;
        if (Upper(tree.GetItemText(item)) != skipped) {
            tree.Expand(item, TVE_EXPAND);
            OnExpanded(item, true);
        }
        // The children of a skipped folder are still visited, so its subfolders are expanded even
        // though it stays closed itself.
        for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
            pending.push_back(child);
    }
}

void TEMPLATE_TREE::OnExpanded(HTREEITEM item, bool expanded)
{
    if (tree.GetItemData(item) == 0) {
        const int image = expanded ? IMAGE_OPEN_FOLDER : IMAGE_FOLDER;
        tree.SetItemImage(item, image, image);
    }
}
