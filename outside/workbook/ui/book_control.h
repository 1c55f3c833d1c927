// The spreadsheet as a control of the windowing layer: a window that owns a
// workbook (CF1Book) and shows its current sheet as a grid the user works
// in, with the sheets' names on tabs below it. Dialog templates create it by
// its class name. The container reaches the book through Book(), receives
// the control's events through a sink, and opens the control's own dialogs
// and printing through the operations below.
#pragma once
#include "book_events.h"
#include "outside/workbook/cf1book.h"
#include "platform/ui/window.h"
#include <memory>
#include <string>

// The class name the control is created by, as dialog templates name it.
constexpr const char *BOOK_CONTROL_CLASS = "{B0475003-7740-11D1-BDC3-0020AF9F8E6E}";

// Pages of the format-cells dialog, as bits of its page mask (0: all).
enum : int {
    FORMAT_PAGE_NUMBER = 1,
    FORMAT_PAGE_ALIGNMENT = 2,
    FORMAT_PAGE_FONT = 4,
    FORMAT_PAGE_BORDER = 8,
    FORMAT_PAGE_FILL = 16,
    FORMAT_PAGE_PROTECTION = 32,
};

struct PrintSettings;
class BookWidget;
class QDialog;
class QObject;
class View;

class BookControl : public Window {
    KV_DECLARE_DYNAMIC(BookControl)
public:
    BookControl();
    ~BookControl() override;

    // Makes dialog templates create the control (the program's control container).
    static void Register();

    // The book; the grid draws it again after the caller's changes.
    CF1Book &Book();
    // Shows the book again at once.
    void Refresh();
    void SetEventSink(BookEventSink *sink) { eventSink = sink; }
    // Headings, sheet tabs and scroll bars shown (all are by default); a
    // grid of one cell shows none of them.
    void ShowFrame(bool headings, bool sheetTabs, bool scrollBars);
    // The pixels left to the cells of the control at a width of
    // controlWidth: its frame, row headings and vertical scroll bar taken off.
    int CellsWidth(int controlWidth) const;
    HWND Handle() const { return GetSafeHwnd(); }

    // ---- in-cell editing of the active cell
    // clear: start empty; inCell: edit in the cell (else in the formula bar
    // when it is shown); arrowsExit: arrow keys end the edit.
    bool StartEdit(bool clear, bool inCell, bool arrowsExit);
    bool EndEdit();      // false when the typed formula does not parse
    void CancelEdit();
    bool Editing() const;

    // ---- the control's own dialogs; each returns true on OK
    bool FormatCellsDlg(int pages);
    bool WorksheetDlg(int pages, int flags);
    bool InsertDlg();
    bool DeleteDlg();
    bool PasteSpecialDlg();
    bool SortDlg();
    bool DefineNameDlg();
    bool PageSetupDlg();
    bool RowHeightDlg();
    bool ColWidthDlg();
    bool GotoDlg();
    // The path chosen (empty on Cancel); type in: the type preset, out: the type chosen.
    std::string SaveFileDlg(const std::string &title, int &type);
    bool LaunchDesigner();
    // The chart dialog: a chart of the selection's numbers over the cells
    // x1, y1 to x2, y2 (cell units). Returns its object id, 0 on Cancel.
    int ChartDlg(double x1, double y1, double x2, double y2);
    // The object the user selected in the grid, 0 when none.
    int SelectedObject() const;
    // Prints the print area (or the used part) of the current sheet.
    bool FilePrint(bool showDialog);
    // The pages FilePrint would print, in the preview mode of the view's
    // frame; the preview's Print button prints them with the print dialog.
    bool FilePrintPreview(View *view);
    bool FilePrintSetupDlg();
    PrintSettings &Printing() { return *printing; }

    // While a cell is edited the control takes every key, Return and Escape
    // included, from a dialog it sits in.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Used by the widget: raises an event to the sink; shows a message.
    void RaiseEvent(BookEvent &event);
    void ShowMessage(const std::string &text);

protected:
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;
    bool PaintsItself() const override { return false; }

private:
    BookWidget *GridWidget() const;
    void ScheduleRefresh();
    bool RunDialog(QDialog &dialog);

    CF1Book book;
    BookEventSink *eventSink = nullptr;
    std::unique_ptr<PrintSettings> printing;
    // Lives as long as this object: a refresh scheduled on it is dropped
    // when the control goes first.
    std::unique_ptr<QObject> refreshGuard;
    bool refreshPending = false;
};
