// What a view's printing hooks share during one print job or preview: the
// page range, the page being printed, the drawing rectangle and whether the
// job goes on.
#pragma once
#include "../win_types.h"

class PrintDialog;

struct PrintInfo {
    BOOL direct = FALSE; // printed without the print dialog
    BOOL preview = FALSE;
    BOOL continuePrinting = TRUE; // OnPrepareDC sets it FALSE past the last page
    UINT curPage = 1;
    UINT numPreviewPages = 1;
    void *userData = nullptr;
    RECT rectDraw; // the page's printable area, device units
    PrintDialog *printDialog = nullptr;

    void SetMinPage(UINT page) { minPage = page; }
    void SetMaxPage(UINT page) { maxPage = page; }
    UINT GetMinPage() const { return minPage; }
    UINT GetMaxPage() const { return maxPage; }
    UINT GetFromPage() const { return fromPage ? fromPage : minPage; }
    UINT GetToPage() const { return toPage ? toPage : maxPage; }
    void SetPageRange(UINT from, UINT to)
    {
        fromPage = from;
        toPage = to;
    }

private:
    UINT minPage = 1;
    UINT maxPage = 0xFFFF;
    UINT fromPage = 0;
    UINT toPage = 0;
};
