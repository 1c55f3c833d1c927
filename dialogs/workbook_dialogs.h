// The two dialogs that read a workbook file into a hidden spreadsheet of
// their own and let the user pick a worksheet or a named range of it:
// Open Workbook, whose choice becomes a tabbed text file that File Open
// builds a document from, and Import Data from File, whose choice is
// pasted into the active document's current worksheet at the active cell.
#pragma once
#include "tool_dialog.h"
#include "outside/workbook/wb_types.h"
#include <cstdint>
#include <string>

class BookControl;
class CF1Book;
class MAIN_SS_VIEW;

// What both dialogs share: the combo boxes of sheets (1000) and names (1001).
class WORKBOOK_PICK_DLG : public TOOL_DIALOG {
public:
    static constexpr UINT IDC_SHEETS = 1000, IDC_NAMES = 1001;
    static constexpr UINT IDS_ENTIRE_WORKSHEET = 1113, IDS_PREFERRED_NAME = 1114;

    WORKBOOK_PICK_DLG(UINT templateId, Window *parent);
    BookControl *GetBook() const;
    // The sheets (first chosen), "Entire Worksheet" and the defined names
    // ("Kestrova" chosen when the book defines it).
    void FillLists();
    // The chosen sheet (1..) and the chosen name; "" for the entire worksheet.
    int ChosenSheet() const;
    std::string ChosenName() const;

    int32_t result = -1; // -1 until a file was read and its choice used
    bool loadFailed = false; // the file could not be read: the dialog ended at once

protected:
    // Reads the file; false (and the dialog ended) when it cannot.
    bool ReadInto(const std::string &path, int type, int &typeRead);
};

class OPEN_WORKBOOK_DLG : public WORKBOOK_PICK_DLG {
public:
    static constexpr UINT IDD = 249;
    static constexpr int32_t TOOL_ID = 376;

    OPEN_WORKBOOK_DLG(Window *parent, std::string workbookPath, std::string outputPath);
    int GetToolId() override { return TOOL_ID; }
    BOOL OnInitDialog() override;
    void OnOK() override;
    void ResetSelection();

    // Writes the chosen sheet's used block, or the named range, to path as
    // a text outline read as a worksheet is: each row its first filled
    // cell's text (of a named range, the texts from there on joined by
    // blanks) after one tab for each column before that cell.
    static void WriteChoice(CF1Book &book, int sheet, const std::string &name, const std::string &path);

    std::string workbookPath;
    std::string outputPath;
    int32_t chosenIndex = -1; // the sheet chosen on OK
};

class IMPORT_DATA_DLG : public WORKBOOK_PICK_DLG {
public:
    static constexpr UINT IDD = 250;
    static constexpr int32_t TOOL_ID = 377;
    static constexpr UINT IDC_PATH = 1002;
    enum : int32_t { KIND_XLS = 0, KIND_VTS = 1, KIND_TXT = 2, KIND_OTHER = 3 };
    static constexpr UINT IDS_NOT_SUPPORTED = 1117, IDS_CANT_OPEN = 1118, IDS_INTERNAL_ERROR = 1119;

    IMPORT_DATA_DLG(Window *parent, std::string path, MAIN_SS_VIEW *target);
    int GetToolId() override { return TOOL_ID; }
    static int32_t KindOf(const std::string &path);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The whole command: asks for a file, runs the dialog, reports a failure.
    static void Run(Window *mainFrame, MAIN_SS_VIEW *target);
    // The used block of the source's current sheet into the view's current
    // sheet from its active cell, within the sheet's limits; cells the
    // sheet does not let the user edit are left alone. -1 without a view.
    static int ImportInto(CF1Book &source, MAIN_SS_VIEW *view);
    // The named range's block alone on a sheet of its own, from A1, made current.
    static void IsolateRange(CF1Book &book, const std::string &reference);

    std::string path;
    int32_t kind = KIND_OTHER;
    MAIN_SS_VIEW *view = nullptr;
};
