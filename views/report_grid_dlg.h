// The hidden report grid: a dialog never shown whose only control is a
// second spreadsheet. The worksheet view fills it with a report built from
// the document's boxes and its Data sheet, prints it or writes it to a
// file, and closes it.
#pragma once
#include "platform/ui/dialog.h"
#include <cstdint>
#include <string>

class BookControl;
class CF1Book;
class MAIN_SS_VIEW;
class VANTO_DOC;

// Messages to the report grid (each sent; answers 0 unless said otherwise).
constexpr UINT WMU_LOAD_WORKBOOK_FILE = 1132;  // lParam: the file name in the program folder
constexpr UINT WMU_REPORT_NOTES_TABLE = 1167;  // lParam: the worksheet view
constexpr UINT WMU_REPORT_PRINT = 1170;
constexpr UINT WMU_REPORT_FILL = 1171;         // wParam: kind, lParam: the worksheet view
constexpr UINT WMU_REPORT_SAVE_XLS = 2111;     // lParam: the path (const char *)

class REPORT_GRID_DLG : public Dialog {
public:
    static constexpr UINT IDD = 173;
    enum : int { REPORT_NONE = 1, REPORT_DATA = 2, REPORT_NOTES = 3 };

    // Creates the dialog, hidden, under the parent and binds the document.
    BOOL CreateHidden(Window *parent, VANTO_DOC *document);
    BookControl *GetBook() const;

    // The reports (also reached by the messages above).
    int FillReport(int kind, MAIN_SS_VIEW &view);
    void BuildNotesTable(MAIN_SS_VIEW &view);
    void SaveXls(const std::string &path);
    bool LoadWorkbookFile(const std::string &name);

    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy);

    int32_t ready = 0; // 0 until initialised and while an export runs
    VANTO_DOC *doc = nullptr;

protected:
    LRESULT OnLoadWorkbookFile(WPARAM, LPARAM lParam);
    LRESULT OnReportFill(WPARAM kind, LPARAM lParam);
    LRESULT OnNotesTable(WPARAM, LPARAM lParam);
    LRESULT OnReportPrint(WPARAM, LPARAM);
    LRESULT OnSaveXls(WPARAM, LPARAM lParam);
    KV_DECLARE_MESSAGE_MAP()

private:
    int FillDataReport(CF1Book &book, MAIN_SS_VIEW &view);
    int FillNotesReport(CF1Book &book, MAIN_SS_VIEW &view);
    void SetReportFont(int kind);
    // The view's Data-sheet cell pasted into (row, col) of the report, format and all.
    void CopyFieldCell(CF1Book &report, MAIN_SS_VIEW &view, int dataRow, int dataCol, int row, int col);
};
