// The recent-file list: the last files opened or saved, kept in the
// program's profile (section "Recent File List", entries "File1", ...) and
// shown in the File menu in place of the item whose command is the first
// of the list's commands.
#pragma once
#include "../win_types.h"
#include <string>
#include <vector>

class CmdUI;

class RecentFileList {
public:
    RecentFileList(UINT firstId, const char *section, const char *entryFormat, int size, int maxDisplayLength = 40);
    virtual ~RecentFileList() = default;

    int GetSize() const { return size; }
    int GetCount() const { return static_cast<int>(files.size()); }
    const std::string &operator[](int index) const { return files[static_cast<size_t>(index)]; }
    UINT FirstId() const { return firstId; }

    // Puts the file first (moving it when it is in the list already).
    virtual void Add(const char *path);
    virtual void Remove(int index);
    // Through the application's profile.
    virtual void ReadList();
    virtual void WriteList();
    // Replaces the menu item of the first command with one item per file
    // ("&1 name", ...), or shows it disabled while the list is empty.
    virtual void UpdateMenu(CmdUI *cmdUI);
    // The name shown for an entry: the path, shortened in its middle when long.
    std::string GetDisplayName(int index) const;

private:
    UINT firstId;
    std::string section;
    std::string entryFormat;
    int size;
    int maxDisplayLength;
    std::vector<std::string> files;
    std::string originalText; // the placeholder item's text
};
