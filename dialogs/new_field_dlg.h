// The window of one data field (template 144), "Insert Data Field" or, in
// change mode, "Data Field Properties": its name, its initial value in a
// one-cell grid whose number format the field's values will share, and
// "Show in Process Totals". OK keeps the dialog open with a message when
// the name is blank, too long, or another field's.
#pragma once
#include "tool_dialog.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/ui/book_events.h"
#include <cstdint>
#include <string>

class BookControl;
class DataFieldSheet;

class NEW_FIELD_DLG : public TOOL_DIALOG, public BookEventSink {
    KV_DECLARE_DYNAMIC(NEW_FIELD_DLG)
public:
    static constexpr UINT IDD = 144;
    static constexpr int IDC_NAME = 1004, IDC_FORMAT = 1007, IDC_SHOW = 1052, IDC_GRID = 400;
    static constexpr UINT IDS_NEW_NAME = 1307, IDS_INSERT_CAPTION = 1334, IDS_CHANGE_CAPTION = 1335,
                          IDS_EXISTS = 1366, IDS_NO_NAME = 1376, IDS_TOO_LONG = 1377;
    static constexpr size_t MAX_NAME = 255;

    explicit NEW_FIELD_DLG(Window *parent);

    void SetSheetView(DataFieldSheet *view) { sheet = view; }
    // Change mode for the field in that Data sheet column: the dialog opens
    // on its name, value, format and switch.
    void SetChangeMode(int column);

    // The initial-value cell the user left (value and number format), at (1, 1).
    CF1Book &Cell() { return cell; }
    // The grid inside the window (null before it is made).
    BookControl *Grid() const;

    std::string name;
    int showInTotals = 1;
    std::string numberFormat; // of the cell, taken at OK
    std::string valueText;    // the cell's text, taken at OK

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(DataExchange *dx) override;
    void OnBookEvent(BookControl &control, BookEvent &event) override;
    void OnFormat();

protected:
    KV_DECLARE_MESSAGE_MAP()

private:
    void PrepareGrid();
    // The message that refuses the name, or 0.
    UINT CheckName();

    DataFieldSheet *sheet = nullptr;
    CF1Book cell;
    int column = -1;      // the field's column; -1 for a new field
    int32_t changeMode = 0;
    int32_t insertFlag = 1;
};
