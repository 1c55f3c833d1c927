// The modeless Find and Replace sheet: the Find page and the Find and
// Replace page over the program's FIND_OPTIONS. At most one exists; it
// opens where it was last closed in the run, Enter finds the next hit,
// Escape closes it, and it deletes itself when its window is gone.
#pragma once
#include "find_pages.h"

class VT_FindReplaceSheet : public PropertySheet {
    KV_DECLARE_DYNAMIC(VT_FindReplaceSheet)
public:
    static constexpr UINT IDS_CAPTION = 4308;
    static constexpr UINT IDS_NO_CAPTION = 4315; // "Failed to load resource string."

    // Opens the sheet on the page (0 Find, 1 Find and Replace) unless it is
    // open; the sheet, or null when it was open or could not be made.
    static VT_FindReplaceSheet *Open(int startPage);

    VT_FindReplaceSheet(const char *caption, Window *parent, UINT startPage, FIND_OPTIONS &options);

    BOOL OnInitDialog() override;
    // Enter: Find Next of the page shown; Escape: the sheet closes.
    void OnOK() override;
    void OnCancel() override;

    VT_FindPage findPage;
    VT_FindReplacePage replacePage;

protected:
    LRESULT OnActivateMessage(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    void PostNcDestroy() override;
    KV_DECLARE_MESSAGE_MAP()

private:
    FIND_OPTIONS &options;
};
