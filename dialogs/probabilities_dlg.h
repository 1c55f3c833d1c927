// The modeless Probabilities & Groups window (template 222, TOOL_ID 366):
// in analysis mode, the branch percentages and groups of the current box's
// lines in a small grid, kept balanced on request, written back on Apply,
// with buttons that walk to the previous, next and next unbalanced box
// with a choice.
#pragma once
#include "tab_dialog.h"
#include "analysis/probability_rows.h"
#include "outside/workbook/ui/book_events.h"

class BookControl;
class BOX;
class VANTO_DOC;

class PROBABILITIES_DLG : public TAB_DIALOG, public BookEventSink {
    KV_DECLARE_DYNAMIC(PROBABILITIES_DLG)
public:
    static constexpr UINT IDD = 222;
    static constexpr int TOOL_ID = 366;
    static constexpr int IDC_GRID = 400, IDC_REASON = 1000, IDC_PREV = 1001, IDC_NEXT = 1002,
                         IDC_EQUALIZE = 1003, IDC_BALANCE = 1004, IDC_NEXT_UNBALANCED = 1005;
    static constexpr int COL_TO_BOX = 1, COL_LINE_TEXT = 2, COL_NEXT_STEP = 3, COL_PROB = 4, COL_GROUP = 5;

    PROBABILITIES_DLG();

    BOOL OnInitDialog() override;
    void Apply() override;
    void OnOK() override;
    void OnBookEvent(BookControl &control, BookEvent &event) override;

    // A finished edit of a cell (what message 2052 carries): the value
    // read from the grid goes into the rows.
    void CellEdited(int row, int col);
    void Equalize();
    void GoPrev() { GoTo(-1); }
    void GoNext() { GoTo(1); }
    void GoNextUnbalanced();

    PROBABILITY_ROWS rows;
    BookControl *Grid() const;

protected:
    LRESULT OnRefreshFromSelection(WPARAM, LPARAM lParam);
    LRESULT OnCellEdited(WPARAM row, LPARAM col);
    // WMU_SETTINGS_CHANGED: the preferences' font and colours again.
    LRESULT OnSettingsChanged(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    void ShowReason(UINT textId);
    void PrepareGrid();
    void ApplyPreferences();
    void Fill(VANTO_DOC &document, BOX &box);
    void WriteRows();
    void UpdateNavigation();
    void GoTo(int direction);
    void MakeCurrent(int32_t boxNumber);
    // The current box of the document in analysis mode, with its number.
    BOX *CurrentBox(VANTO_DOC **document = nullptr) const;

    bool skipNextChange = false;
};
