// The controller of one sheet of the worksheet view: it knows the sheet's
// layout, writes its headers, decides which cells may be edited, cut,
// cleared and pasted, which popup menu a right click shows and what a
// change of selection means. The base class gives the behaviour of a
// sheet without rules; DATA_SHEET_CTRL, PATH_SHEET_CTRL,
// ANALYSIS_SHEET_CTRL, HISTORY_SHEET_CTRL and WORK_SHEET_CTRL narrow it.
#pragma once
#include "outside/workbook/wb_types.h"
#include <string>

class CF1Book;
class CmdUI;
class DIAGRAM_MODEL;
class MAIN_SS_VIEW;
class VANTO_DOC;

// Commands whose enabling the controllers decide.
constexpr unsigned ID_SHEET_PASTE = 32803, ID_SHEET_DELETE_CELLS = 33325;
constexpr unsigned ID_SHEET_CUT = 57635, ID_SHEET_COPY = 57634;
constexpr unsigned ID_SHEET_CLEAR_ALL = 33044, ID_SHEET_CLEAR_FORMATS = 33045, ID_SHEET_CLEAR_CONTENTS = 33046;

// The popup menus of the sheets (resource ids).
constexpr int MENU_DATA_HEADERS = 182, MENU_DATA_CELLS = 183, MENU_DATA_FIELDS = 184;
constexpr int MENU_PATH = 185, MENU_ANALYSIS = 186;
constexpr int MENU_LIST_COLUMNS = 187, MENU_LIST_ROWS = 188, MENU_LIST_CELLS = 189;

class SHEET_CONTROLLER {
public:
    SHEET_CONTROLLER(int sheetNumber, int popupMenuId) : sheet(sheetNumber), menuId(popupMenuId) {}
    virtual ~SHEET_CONTROLLER() = default;
    SHEET_CONTROLLER(const SHEET_CONTROLLER &) = delete;
    SHEET_CONTROLLER &operator=(const SHEET_CONTROLLER &) = delete;

    void Bind(MAIN_SS_VIEW *ownerView, VANTO_DOC *document, CF1Book *control);

    // Paste, Delete, Cut and Copy; the base leaves them alone.
    virtual void UpdateClipboardCommand(CmdUI *) {}
    // Clear All, Formats and Contents; the base leaves them alone.
    virtual void UpdateClearCommand(CmdUI *) {}
    // The popup menu for the current selection; 0 for none.
    virtual int GetMenuId() { return menuId; }
    bool CanEditActiveCell();
    virtual bool CanEditCell(int /*row*/, int /*col*/) { return true; }
    virtual void Print();
    virtual void PrintPreview();
    virtual void SelectionChanged() {}
    virtual void ShowRow(int /*n*/) {}
    virtual void SetupHeaders() {}
    // The Data sheet's box-row operations; nothing on other sheets.
    virtual void ToBoxReferences() {}
    virtual void ClearBoxTexts() {}
    virtual void RowsForAnalysis() {}
    virtual void RowsToBoxes() {}
    virtual void ApplyPreferences() {}

    int GetSheet() const { return sheet; }
    const std::string &LastSelection() const { return lastSelection; }
    void ForgetSelection() { lastSelection.clear(); }

protected:
    // Makes the controller's sheet current for the length of an operation.
    class OwnSheet {
    public:
        explicit OwnSheet(SHEET_CONTROLLER &controller);
        ~OwnSheet();
        OwnSheet(const OwnSheet &) = delete;
        OwnSheet &operator=(const OwnSheet &) = delete;

    private:
        MAIN_SS_VIEW *view;
        int previous;
    };

    // The first range of the selection; false when nothing is selected.
    bool FirstRange(CellRange &range) const;
    // Remembers the selection's first row and column.
    void RememberFirstCell();
    // Whether the clipboard holds text.
    static bool ClipboardHasText();
    // The base of every header set-up: the control's own flags.
    void SetupCommon(bool editSwitchOff);

    int sheet;
    int menuId;
    MAIN_SS_VIEW *view = nullptr;
    CF1Book *book = nullptr;
    VANTO_DOC *doc = nullptr;
    DIAGRAM_MODEL *model = nullptr;
    std::string lastSelection;
    int firstRow = 1;
    int firstCol = 1;
};
