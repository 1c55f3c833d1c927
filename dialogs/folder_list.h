// The folder list of the Directories page and of the Change Directory
// dialog: a report list of folder kinds and their locations, whose Modify
// button picks another folder for the selected row with the folder picker.
#pragma once
#include "platform/ui/list_ctrl.h"
#include <string>
#include <vector>

struct FOLDER_ROW {
    std::string kindName;
    std::string location;
};

// Two columns, "File Type" half as wide as the list and "Location" twice
// as wide; one row per folder; the first row selected.
void FillFolderList(ListCtrl &list, const std::vector<FOLDER_ROW> &rows);
// The selected row's folder picked anew: its location and the list's text
// follow the choice, and the list gets the focus. False when no row is
// selected or no folder was chosen.
bool ModifyFolderRow(Window *owner, ListCtrl &list, std::vector<FOLDER_ROW> &rows);
// The folder picker, captioned "Modify Location" with the kind's name and
// opened at path. A chosen folder replaces path; on Cancel, or when the
// choice is no existing folder, path stays and the answer is false.
bool BrowseForFolder(Window *owner, std::string &path, const std::string &title);
