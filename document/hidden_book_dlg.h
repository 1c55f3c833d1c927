// The hidden workbook of the clipboard: dialog 220, made once at start-up as
// a child of the main frame and never shown, whose spreadsheet control
// (400) carries the data-field values of copied boxes between documents.
#pragma once
#include "platform/ui/dialog.h"

class BookControl;

class HIDDEN_BOOK_DLG : public Dialog {
public:
    static constexpr int TOOL_ID = 365;

    // Creates the dialog under the main frame without showing it; FALSE when it cannot be made.
    BOOL CreateHidden(Window *mainFrame);
    // The spreadsheet control, or null before the dialog exists.
    BookControl *GetBook() const;
    // FIXME: binding a document and carrying data-field rows (Attach,
    // ClearSheet, CopyFieldNames, CopyBoxRowOut, CopyBoxRowIn,
    // FieldNamesMatch) come with the worksheet and the clipboard.

    void OnSize(UINT type, int cx, int cy);

    int32_t fieldCount = 0;   // the number of data fields carried
    Window *frame = nullptr;  // the main frame it lives under

protected:
    KV_DECLARE_MESSAGE_MAP()
};
