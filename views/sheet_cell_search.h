// Find and replace over the cells of the worksheet view's current sheet:
// the settings the Find and Replace dialog remembers for the program's
// lifetime, and the search the dialog's two pages share.
#pragma once
#include <cstdint>
#include <string>

class CF1Book;
class MAIN_SS_VIEW;

// What the dialog shows and remembers between its openings.
struct SHEET_FIND_SETTINGS {
    int32_t lookIn = 0;       // 0 "Formulas", 1 "Values"
    int32_t searchOrder = 0;  // 0 "By Rows", 1 "By Columns"
    int32_t entireCell = 0;
    int32_t matchCase = 0;
    int32_t found = 0;        // 1 after a successful Find Next; cleared by editing the find text
    std::string findText;
    std::string replaceText;
};

// The record the worksheet Find and Replace dialog works with.
SHEET_FIND_SETTINGS &GetSheetFindSettings();
// A second record of the program; the worksheet find does not use it.
SHEET_FIND_SETTINGS &GetOtherSheetFindSettings();

class SHEET_CELL_SEARCH {
public:
    enum : int { MATCH_CASE = 1, ENTIRE_CELL = 2, BY_COLUMNS = 8, LOOK_IN_VALUES = 16 };
    enum : int { REPLACED = 1, NO_MATCH = 2, PROTECTED = 3 };

    // Searches the used part of the view's current sheet from its active cell.
    void Bind(MAIN_SS_VIEW *sheetView);
    // The options bits from the settings, with their find and replace texts.
    void TakeSettings(const SHEET_FIND_SETTINGS &settings);

    // The next matching cell after the current one becomes current and
    // active; false when none matches.
    bool Search();
    // Replaces the find text in the current cell: REPLACED, NO_MATCH or PROTECTED.
    int ReplaceCurrent();
    // Replaces in every matching cell under one undo state: REPLACED when
    // anything was, else PROTECTED when a protected match was met, else NO_MATCH.
    int ReplaceAll();
    bool CellMatches(int row, int col) const;
    // The cell lies on the sheet and its sheet's controller lets it be edited.
    bool MayEdit(int row, int col) const;
    bool HasCurrent() const { return row > 0 && col > 0; }

    int col = -1, row = -1;   // the current cell; -1 none
    int firstRow = 1, firstCol = 1, lastRow = 0, lastCol = 0;
    int options = 0;
    MAIN_SS_VIEW *view = nullptr;
    std::string findText;
    std::string replaceText;

private:
    CF1Book *Book() const;
    void Advance(int &r, int &c) const;
    std::string CellText(CF1Book &book, int r, int c) const;
    bool InRange(int r, int c) const { return r >= firstRow && r <= lastRow && c >= firstCol && c <= lastCol; }
};
