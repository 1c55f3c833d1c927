// The folder tree of the template pickers: the templates folder as the
// root, every subfolder below it and every template file (".KVT" in its
// name, any case) as a sorted child labelled with the name before ".KVT".
// A file item's data is its path's number in the list of paths (k + 1);
// folder items carry 0. Images: 0 a file, 1 a closed folder, 2 an open one.
#pragma once
#include "platform/ui/tree_ctrl.h"
#include <string>
#include <vector>

class TEMPLATE_TREE {
public:
    enum { IMAGE_FILE = 0, IMAGE_FOLDER = 1, IMAGE_OPEN_FOLDER = 2 };

    explicit TEMPLATE_TREE(TreeCtrl &tree) : tree(tree) {}
    // Adds the folder (and all below it) under parent; null when it cannot be read.
    HTREEITEM AddFolder(const std::string &label, const std::string &path, HTREEITEM parent = TVI_ROOT);
    // The template path of an item; empty for a folder.
    std::string PathOf(HTREEITEM item) const;
    // Expands every folder whose label differs (in upper case) from the one given.
    void ExpandAllBut(HTREEITEM item, const std::string &skippedLabel);
    // The image of an item that was expanded or collapsed.
    void OnExpanded(HTREEITEM item, bool expanded);

    // The label of a template file, empty when the name is no template's.
    static std::string TemplateLabel(const std::string &fileName);

private:
    TreeCtrl &tree;
    std::vector<std::string> paths;
};
