// The hidden workbook of the clipboard: dialog 220, made once at start-up as
// a child of the main frame and never shown, whose spreadsheet control
// (400) carries the data-field values of copied boxes between documents:
// row 1 holds the field names from column 4, row index + 2 the fields of
// the copied box index, with the index in column 1.
#pragma once
#include "platform/ui/dialog.h"
#include <string>
#include <vector>

class BookControl;
class CF1Book;
class VANTO_DOC;

class HIDDEN_BOOK_DLG : public Dialog {
public:
    static constexpr int TOOL_ID = 365;

    // Creates the dialog under the main frame without showing it; FALSE when it cannot be made.
    BOOL CreateHidden(Window *mainFrame);
    // The spreadsheet control, or null before the dialog exists.
    BookControl *GetBook() const;
    // Binds the document and its worksheet control (none without a worksheet view).
    void Attach(VANTO_DOC *document);
    // Empties the hidden sheet; A1 selected.
    void ClearSheet();
    // The document's field names into row 1 from column 4; 0 when it has
    // no data fields, else 1.
    int CopyFieldNames();
    // The fields of the document's Data row into row index + 2 from column
    // 4, formats with values, and the index into column 1.
    void CopyBoxRowOut(int index, int dataRow);
    // Row index + 2 of the hidden sheet into the fields of the document's Data row.
    void CopyBoxRowIn(int dataRow, int index);
    // 1 when the bound document has as many data fields, named as row 1 of
    // the hidden sheet names them; else 0.
    int FieldNamesMatch();
    // The bound document's data-field names (row 1 of its Data sheet from column 4).
    std::vector<std::string> DocumentFieldNames() const;

    void OnSize(UINT type, int cx, int cy);

    int32_t fieldCount = 0;   // the number of data fields carried
    Window *frame = nullptr;  // the main frame it lives under
    VANTO_DOC *doc = nullptr; // the bound document
    BookControl *docBook = nullptr; // its worksheet control

private:
    // The bound document's workbook with its Data sheet current while the
    // call runs.
    template <typename F> void OnDataSheet(F &&work);

protected:
    KV_DECLARE_MESSAGE_MAP()
};
