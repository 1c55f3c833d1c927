// The Data Fields page of the Box Information window (template 143): the
// diagram's data fields (names from the worksheet's "Data" sheet) with the
// current box's values in a two-column grid. Edited values reach the box's
// row of the "Data" sheet on Apply, as one worksheet change.
#pragma once
#include "boxinfo_grid_page.h"

class MAIN_SS_VIEW;

class BOXINFO_DATA_PAGE : public BOXINFO_GRID_PAGE {
    KV_DECLARE_DYNAMIC(BOXINFO_DATA_PAGE)
public:
    static constexpr UINT IDD = 143;
    static constexpr int IDC_INSERT = 1017, IDC_CHANGE = 1018, IDC_DELETE = 1019, IDC_DUMMY = 1015,
                         IDC_EMPTY_TEXT = 1038;
    static constexpr UINT IDR_MENU = 166;

    explicit BOXINFO_DATA_PAGE(Window *parent) : BOXINFO_GRID_PAGE(IDD, parent, 2) {}

    BOOL OnInitDialog() override;
    void OnBookEvent(BookControl &control, BookEvent &event) override;
    // The worksheet view of the active document, or null.
    static MAIN_SS_VIEW *SheetView();
    int GetRowsShown() const { return rowsShown; }
    // The box's values into the "Data" sheet; false when nothing was stored.
    bool StoreValues();
    // Column 2 of the selected rows from the fields' initial values.
    void ResetToInitialValues();

protected:
    void LoadDefaultBook() override;
    void Layout(int width, int height) override;
    LRESULT OnShowBox(WPARAM, LPARAM lParam);
    LRESULT OnEmpty(WPARAM, LPARAM);
    LRESULT OnApply(WPARAM, LPARAM);
    LRESULT OnEndEditAndStore(WPARAM, LPARAM);
    LRESULT OnStoreValues(WPARAM, LPARAM);
    LRESULT OnReset(WPARAM, LPARAM);
    LRESULT OnReload(WPARAM, LPARAM lParam);
    LRESULT OnPaste(WPARAM, LPARAM);
    LRESULT OnErase(WPARAM, LPARAM);
    // WMU_DATA_FIX_DATE: the active cell's date from a two-digit year;
    // wParam 1: the typed year was complete.
    LRESULT OnFixDate(WPARAM yearComplete, LPARAM);
    void OnInsertButton() { RunFieldOperation(1); }
    void OnChangeButton() { RunFieldOperation(2); }
    void OnDeleteButton() { RunFieldOperation(3); }
    KV_DECLARE_MESSAGE_MAP()

private:
    void Empty();
    void LoadValues(LPARAM item);
    void UpdateButtons();
    void UpdateEmptyText();
    int FieldCount() const;
    void RunFieldOperation(int mode);
    void ShowContextMenu();

    int rowsShown = 0;
    bool editStarted = false; // values are stored only after an in-cell edit
};
