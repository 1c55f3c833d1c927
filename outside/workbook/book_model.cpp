/*
 * Applies changes to the workbook data and reports them to the recalculation engine. A change to
 * one cell goes into the sheet and is reported by sheet id, row and column, while adding a sheet
 * or replacing the data ends in StructureChanged, which rebuilds the engine for the whole book.
 * CellAt and ValueAt run pending recalculation before they look, so writers need not run it
 * themselves.
 */
#include "outside/workbook/book_model.h"
#include <cctype>

std::string UpperCase(std::string text)
{
    for (char &ch : text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

const DefinedName *FindDefinedName(const BookData &data, const std::string &name)
{
    const auto it = data.names.find(UpperCase(name));
    return it == data.names.end() ? nullptr : &it->second;
}

// data is declared before engine in the class, so it already exists when the engine is built on
// it.
BookModel::BookModel() : engine(data)
{
    AddSheet("Sheet1");
}

uint32_t BookModel::SheetIdByName(const std::string &name) const
{
    const int i = SheetIndexByName(name);
    return i < 0 ? 0 : SheetAt(i).id;
}

std::string BookModel::SheetNameById(uint32_t id) const
{
    const int i = SheetIndex(id);
    return i < 0 ? std::string() : SheetAt(i).name;
}

int BookModel::SheetIndex(uint32_t id) const
{
    for (size_t i = 0; i < data.sheets.size(); ++i)
        if (data.sheets[i].id == id)
            return static_cast<int>(i);
    return -1;
}

int BookModel::SheetIndexByName(const std::string &name) const
{
    const std::string upper = UpperCase(name);
    for (size_t i = 0; i < data.sheets.size(); ++i)
        if (UpperCase(data.sheets[i].name) == upper)
            return static_cast<int>(i);
    return -1;
}

// The returned reference points into the sheets vector, so a later AddSheet can leave it dangling.
Sheet &BookModel::AddSheet(const std::string &name)
{
    Sheet sheet;
    sheet.name = name;
    sheet.id = data.nextSheetId++;
    sheet.selection.push_back(CellRange{});
    data.sheets.push_back(std::move(sheet));
    StructureChanged();
    return data.sheets.back();
}

void BookModel::SetConstant(int sheet, int row, int col, CellValue value)
{
    Sheet &s = SheetAt(sheet);
    if (const Cell *old = s.Find(row, col); old && old->formula)
        engine.FormulaRemoved(s.id, row, col);
    s.SetContent(row, col, std::move(value), nullptr);
    engine.CellChanged(s.id, row, col);
}

void BookModel::SetFormula(int sheet, int row, int col, FormulaPtr formula)
{
    Sheet &s = SheetAt(sheet);
    // Registering comes before the move below, which may empty the pointer; formula must not be
    // null. The cell holds 0 until the engine has run.
    engine.FormulaAdded(s.id, row, col, *formula);
    s.SetContent(row, col, CellValue::Number(0), std::move(formula));
    engine.CellChanged(s.id, row, col);
}

void BookModel::ClearContent(int sheet, int row, int col)
{
    Sheet &s = SheetAt(sheet);
    const Cell *old = s.Find(row, col);
    if (!old || !old->HasContent())
        return;
    if (old->formula)
        engine.FormulaRemoved(s.id, row, col);
    s.SetContent(row, col, CellValue{}, nullptr);
    engine.CellChanged(s.id, row, col);
}

void BookModel::EraseCell(int sheet, int row, int col)
{
    // The order matters: once the cell is erased, ClearContent would find nothing and return
    // without telling the engine that a formula or value is gone.
    ClearContent(sheet, row, col);
    SheetAt(sheet).Erase(row, col);
}

CellValue BookModel::ValueAt(int sheet, int row, int col)
{
    const Cell *cell = CellAt(sheet, row, col);
    return cell ? cell->value : CellValue{};
}

const Cell *BookModel::CellAt(int sheet, int row, int col)
{
    if (engine.Pending())
        engine.Run();
    return SheetAt(sheet).Find(row, col);
}

void BookModel::StructureChanged()
{
    for (Sheet &s : data.sheets)
        s.RecountColumns();
    engine.Rebuild();
}

void BookModel::ReplaceData(BookData &&other)
{
    data = std::move(other);
    StructureChanged();
}

const DefinedName *BookModel::FindName(const std::string &name) const
{
    return FindDefinedName(data, name);
}
