// The data of a workbook (sheets, formats, defined names, the current
// sheet) and the recalculation that keeps formula values current.
#pragma once
#include "outside/workbook/cell_format.h"
#include "outside/workbook/recalc_engine.h"
#include "outside/workbook/sheet.h"
#include <map>
#include <string>
#include <vector>

struct DefinedName {
    std::string name;        // as defined (look-up ignores letter case)
    FormulaPtr expr;         // a reference, its sheet named
};

// Everything an undo state copies.
struct BookData {
    std::vector<Sheet> sheets;
    FormatTable formats;
    std::map<std::string, DefinedName> names; // keyed by upper-case name
    int current = 0;                          // index of the current sheet
    uint32_t nextSheetId = 1;
};

// The defined name of that name in any letter case, or null.
const DefinedName *FindDefinedName(const BookData &data, const std::string &name);
std::string UpperCase(std::string text);

class BookModel : public SheetNameResolver {
public:
    BookModel();                              // one empty sheet "Sheet1"
    BookModel(const BookModel &) = delete;
    BookModel &operator=(const BookModel &) = delete;

    uint32_t SheetIdByName(const std::string &name) const override;
    std::string SheetNameById(uint32_t id) const override;
    int SheetIndex(uint32_t id) const;        // -1 when no sheet has the id
    int SheetIndexByName(const std::string &name) const;
    Sheet &SheetAt(int index) { return data.sheets.at(static_cast<size_t>(index)); }
    const Sheet &SheetAt(int index) const { return data.sheets.at(static_cast<size_t>(index)); }
    Sheet &Current() { return SheetAt(data.current); }
    int SheetCount() const { return static_cast<int>(data.sheets.size()); }
    Sheet &AddSheet(const std::string &name);

    // Cell changes that keep the formulas current.
    void SetConstant(int sheet, int row, int col, CellValue value);
    void SetFormula(int sheet, int row, int col, FormulaPtr formula);
    void ClearContent(int sheet, int row, int col);
    void EraseCell(int sheet, int row, int col); // content and format
    // The value of a cell with every pending recalculation done.
    CellValue ValueAt(int sheet, int row, int col);
    const Cell *CellAt(int sheet, int row, int col);

    // After cells moved as a whole, sheets came or went, names changed or a
    // whole book was loaded: rebuilds the dependencies and recalculates all.
    void StructureChanged();
    void Recalculate() { engine.Run(); }
    void ReplaceData(BookData &&other);       // an undo state or a loaded book

    const DefinedName *FindName(const std::string &name) const;
    FormulaNode ParseText(const std::string &formula) const { return ParseFormula(formula, *this); }
    std::string PrintText(const FormulaNode &node) const { return PrintFormula(node, *this); }

    BookData data;

private:
    RecalcEngine engine;
};
