// Picks a web address from a bookmark listing (a browser's bookmark file,
// or the listing written from the Favorites folder): the listing as a tree
// of folders and links; selecting a link puts its address into the
// location field, which the user may change; OK answers that text.
#pragma once
#include "bookmark_file.h"
#include "platform/ui/dialog.h"
#include "platform/ui/tree_ctrl.h"
#include <cstdint>
#include <string>
#include <vector>

class BOOKMARK_DLG : public Dialog {
public:
    static constexpr UINT IDD = 146;
    static constexpr UINT IDC_TREE = 1013, IDC_LOCATION = 1014;
    static constexpr UINT WMU_FOCUS_TREE = 1173;
    static constexpr UINT IDS_BOOKMARK_KEY = 1320, IDS_FILE_LOCATION = 1321, IDS_BOOKMARK_FILTER = 1337;

    explicit BOOKMARK_DLG(Window *parent = nullptr) : Dialog(IDD, parent) {}

    void SetCaption(const std::string &text) { caption = text; }
    void SetBookmarkFile(const std::string &path) { bookmarkFile = path; }
    // The bookmark file the browser's registry key names; 1 when read.
    int ReadBookmarkFileSetting();
    // 1 when the bookmark file exists.
    int BookmarkFileExists() const;
    // Asks for a bookmark file (the HTML file a browser exports) with the
    // file dialog and remembers it under the same key; 1 when one was chosen.
    int ChooseBookmarkFile();

    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange *dx) override;

    std::string address;      // the chosen address, exchanged with the location field
    std::string caption;
    std::string bookmarkFile;
    int32_t parseError = 0;   // the bookmark file could not be opened
    TreeCtrl tree;

protected:
    void OnSelChanged(NMHDR *header, LRESULT *result);
    LRESULT OnFocusTree(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    void AddChildren(const BOOKMARK_NODE &node, HTREEITEM parent);
    void ExpandAll(HTREEITEM item);
    std::vector<std::string> addresses; // item data k + 1 is addresses[k]; 0 is none
};
