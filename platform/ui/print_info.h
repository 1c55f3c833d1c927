// What a view's printing hooks share during one print job or preview: the
// page range, the page being printed, the drawing rectangle, the paper and
// printer the job goes to, and whether the job goes on.
#pragma once
#include "../win_types.h"
#include <string>

class PrintDialog;

constexpr short DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2;
constexpr short DMPAPER_LETTER = 1, DMPAPER_LEGAL = 5, DMPAPER_A4 = 9;

// The paper of a job, as a printer's DEVMODE carries it.
struct PrintPaper {
    short paperCode = -1; // a DMPAPER_ code; -1 (none): the size below
    short orientation = DMORIENT_PORTRAIT;
    SIZE size{8500, 11000};   // thousandths of an inch, portrait; used without a paper code
    RECT minMargins{0, 0, 0, 0}; // thousandths of an inch: where the printable area begins
};

struct PrintInfo {
    BOOL direct = FALSE; // printed without the print dialog
    BOOL preview = FALSE;
    BOOL continuePrinting = TRUE; // OnPrepareDC sets it FALSE past the last page
    UINT curPage = 1;
    UINT numPreviewPages = 1;
    void *userData = nullptr;
    RECT rectDraw; // the page's printable area, device units
    PrintDialog *printDialog = nullptr;
    PrintPaper paper;
    std::string printerName; // empty: the default printer
    std::string outputFile;  // not empty: the job goes into this PDF file
    std::string docName;     // the job's name; empty: the document's title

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
