// CF1Book: book, extent, cells, active cell and headings, undo states.
#include "outside/workbook/cf1book.h"
#include "outside/workbook/cell_reference.h"
#include "outside/workbook/number_format.h"
#include "outside/workbook/odbc_source.h"
#include <algorithm>
#include <cmath>

// Constructor and destructor are defined here because the header only forward-declares OdbcSource,
// and the unique_ptr that holds one needs the complete type to delete it.
CF1Book::CF1Book() = default;
CF1Book::~CF1Book() = default;

// ---- book ----

int CF1Book::SheetIndexChecked(int sheet) const
{
    // Callers count sheets from 1 while the model's vector counts from 0; public calls that take a
    // sheet number convert it here, so a bad number throws before it can index anything.
    if (sheet < 1 || sheet > model.SheetCount())
        throw WorkbookError("no sheet " + std::to_string(sheet));
    return sheet - 1;
}

int CF1Book::SheetCount() const { return model.SheetCount(); }

void CF1Book::SetSheetCount(int count)
{
    if (count < 1 || count > WB_MAX_SHEETS)
        throw WorkbookError("sheet count out of range");
    auto &sheets = model.data.sheets;
    // Shrinking cuts sheets off the end. The current index must then be pulled back onto a
    // remaining sheet: with index 4 and a new count of 3 it becomes 2. Formulas may have referred
    // to the lost sheets, hence StructureChanged.
    if (count < static_cast<int>(sheets.size())) {
        sheets.resize(static_cast<size_t>(count));
        model.data.current = std::min(model.data.current, count - 1);
        model.StructureChanged();
    }
    // n runs over candidate names while the vector's size decides when to stop, so names already
    // taken are passed over. With "Sheet1" and "Data" present and a count of 4, it adds "Sheet2"
    // and "Sheet3".
    for (int n = 1; static_cast<int>(sheets.size()) < count; ++n)
        if (model.SheetIndexByName("Sheet" + std::to_string(n)) < 0)
            model.AddSheet("Sheet" + std::to_string(n));
    Touch();
}

int CF1Book::CurrentSheet() const { return model.data.current + 1; }

void CF1Book::SetCurrentSheet(int sheet) { model.data.current = SheetIndexChecked(sheet); }

std::string CF1Book::SheetName(int sheet) const { return model.SheetAt(SheetIndexChecked(sheet)).name; }

void CF1Book::SetSheetName(int sheet, const std::string &name)
{
    const int index = SheetIndexChecked(sheet);
    // A match on the sheet itself is allowed, so giving a sheet the name it already has does not
    // count as a duplicate.
    const int other = model.SheetIndexByName(name);
    // Any text will do (a report names its sheet after a file path); files
    // that limit sheet names adapt them when written.
    if (name.empty() || name.size() > 255 || (other >= 0 && other != index))
        throw WorkbookError("sheet name not accepted: \"" + name + "\"");
    model.SheetAt(index).name = name;
    Touch();
}

std::string CF1Book::DefinedName(const std::string &name) const
{
    // The leading :: is needed because inside the class DefinedName means this method, not the
    // struct of that name.
    const ::DefinedName *def = model.FindName(name);
    return def && def->expr ? model.PrintText(*def->expr) : std::string();
}

void CF1Book::SetDefinedName(const std::string &name, const std::string &reference)
{
    // The first character must be a letter or "_"; later ones may also be digits or ".". "Rate.2"
    // passes and "2Rate" does not. The casts keep bytes above 127 from reaching isalpha and
    // isalnum as negative values, which is undefined.
    bool plain = !name.empty() && (std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_');
    for (char ch : name)
        plain = plain && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.');
    if (!plain)
        throw WorkbookError("not a valid name: \"" + name + "\"");
    // References in a name always name their sheet, so they stay right
    // wherever the name is used.
    FormulaNode expr = model.ParseText(reference);
    const uint32_t current = Cur().id;
    // Walks the whole expression with an explicit stack and gives each reference without a sheet
    // (sheet 0) the id of the current one. The pointers stay valid because only fields of the
    // nodes change, never the args vectors. This has to happen before the tree is moved into a
    // const node below.
    std::vector<FormulaNode *> pending{&expr};
    while (!pending.empty()) {
        FormulaNode *n = pending.back();
        pending.pop_back();
        if ((n->kind == NodeKind::REF || n->kind == NodeKind::RANGE) && n->sheet == 0)
            n->sheet = current;
        for (FormulaNode &arg : n->args)
            pending.push_back(&arg);
    }
    // The upper-case key makes names case-insensitive, while the entry keeps the spelling given
    // for DefinedNames. Defining "rate" after "Rate" therefore replaces the first definition.
    model.data.names[UpperCase(name)] = ::DefinedName{name, std::make_shared<const FormulaNode>(std::move(expr))};
    model.StructureChanged();
    Touch();
}

void CF1Book::DeleteDefinedName(const std::string &name)
{
    // erase returns how many entries it removed, so an unknown name throws before the model is
    // told of a change.
    if (model.data.names.erase(UpperCase(name)) == 0)
        throw WorkbookError("no defined name \"" + name + "\"");
    model.StructureChanged();
    Touch();
}

std::vector<std::string> CF1Book::DefinedNames() const
{
    std::vector<std::string> out;
    for (const auto &entry : model.data.names)
        out.push_back(entry.second.name);
    return out;
}

// ---- extent ----

int CF1Book::LastUsedRow() const { return Cur().LastUsedRow(); }
int CF1Book::LastUsedCol() const { return Cur().LastUsedCol(); }
int CF1Book::RowsInUse() const { return Cur().rowsInUse; }
int CF1Book::ColsInUse() const { return Cur().colsInUse; }

void CF1Book::SetRowsInUse(int rows)
{
    if (rows < 1 || rows > WB_MAX_ROW)
        throw WorkbookError("rows in use out of range");
    Cur().rowsInUse = rows;
}

void CF1Book::SetColsInUse(int cols)
{
    if (cols < 1 || cols > WB_MAX_COL)
        throw WorkbookError("columns in use out of range");
    Cur().colsInUse = cols;
}

bool CF1Book::ColHidden(int col) const
{
    CheckCell(1, col);
    const LineInfo *c = Cur().Col(col);
    // A column without a LineInfo record has no settings of its own and counts as visible;
    // RowHidden treats rows the same way.
    return c && c->hidden;
}

bool CF1Book::RowHidden(int row) const
{
    CheckCell(row, 1);
    const LineInfo *r = Cur().Row(row);
    return r && r->hidden;
}

void CF1Book::SetColHidden(int col, bool hidden) { SetColsHidden(col, col, hidden); }
void CF1Book::SetRowHidden(int row, bool hidden) { SetRowsHidden(row, row, hidden); }

void CF1Book::SetRowsHidden(int r1, int r2, bool hidden)
{
    // The column arguments are only placeholders to get the row numbers through MakeRange; the
    // loop uses nothing but r1 and r2 of the result.
    const CellRange r = MakeRange(r1, 1, r2, 1);
    for (int row = r.r1; row <= r.r2; ++row)
        Cur().TouchRow(row).hidden = hidden;
    Cur().PruneLines();
    Touch();
}

void CF1Book::SetColsHidden(int c1, int c2, bool hidden)
{
    const CellRange r = MakeRange(1, c1, 1, c2);
    for (int col = r.c1; col <= r.c2; ++col)
        Cur().TouchCol(col).hidden = hidden;
    Cur().PruneLines();
    Touch();
}

// ---- cells ----

namespace {

// Texts that SetEntry would not keep as text get an apostrophe in Entry.
bool LooksTyped(const std::string &text)
{
    // v is only a place for the parser's result; what counts is whether the text parses. A text
    // "12" is thus given as "'12", and WriteEntry strips the apostrophe and stores text again
    // instead of a number.
    double v;
    return (!text.empty() && (text[0] == '=' || text[0] == '\'')) || ParseTypedNumber(text, v) ||
           text == "TRUE" || text == "FALSE";
}

bool IsDateFormat(const std::string &format)
{
    const std::string f = UpperCase(format);
    return f != "GENERAL" && f.find_first_of("YDHS") != std::string::npos;
}

} // namespace

// The forms without a sheet pass the current sheet's number to the OnSheet forms, which hold the
// checks and the work.
std::string CF1Book::Text(int row, int col) { return TextOnSheet(CurrentSheet(), row, col); }
void CF1Book::SetText(int row, int col, const std::string &text) { SetTextOnSheet(CurrentSheet(), row, col, text); }
double CF1Book::Number(int row, int col) { return NumberOnSheet(CurrentSheet(), row, col); }
void CF1Book::SetNumber(int row, int col, double value) { SetNumberOnSheet(CurrentSheet(), row, col, value); }
std::string CF1Book::Formula(int row, int col) { return FormulaOnSheet(CurrentSheet(), row, col); }
void CF1Book::SetFormula(int row, int col, const std::string &formula) { SetFormulaOnSheet(CurrentSheet(), row, col, formula); }

std::string CF1Book::TextOnSheet(int sheet, int row, int col)
{
    CheckCell(row, col);
    return ValueText(model.ValueAt(SheetIndexChecked(sheet), row, col));
}

void CF1Book::SetTextOnSheet(int sheet, int row, int col, const std::string &text)
{
    CheckCell(row, col);
    const int index = SheetIndexChecked(sheet);
    // Empty text clears the content, so this path never stores a text value of length zero.
    if (text.empty())
        model.ClearContent(index, row, col);
    else
        model.SetConstant(index, row, col, CellValue::Text(text));
    Touch();
}

double CF1Book::NumberOnSheet(int sheet, int row, int col)
{
    CheckCell(row, col);
    const CellValue v = model.ValueAt(SheetIndexChecked(sheet), row, col);
    // Logicals count as 1 or 0; empty cells, texts and errors give 0, so a caller that must tell
    // them from a real 0 has to ask CellType.
    return v.kind == ValueKind::NUMBER || v.kind == ValueKind::LOGICAL ? v.number : 0;
}

void CF1Book::SetNumberOnSheet(int sheet, int row, int col, double value)
{
    CheckCell(row, col);
    // NaN and infinities are refused before the model is touched, so the cell keeps what it had.
    if (!std::isfinite(value))
        throw WorkbookError("not a finite number");
    model.SetConstant(SheetIndexChecked(sheet), row, col, CellValue::Number(value));
    Touch();
}

std::string CF1Book::FormulaOnSheet(int sheet, int row, int col)
{
    CheckCell(row, col);
    const Cell *cell = model.SheetAt(SheetIndexChecked(sheet)).Find(row, col);
    return cell && cell->formula ? model.PrintText(*cell->formula) : std::string();
}

void CF1Book::SetFormulaOnSheet(int sheet, int row, int col, const std::string &formula)
{
    CheckCell(row, col);
    const int index = SheetIndexChecked(sheet);
    // Parsing comes before any change: if ParseText throws, the cell and the changed flag stay as
    // they were. The node is const so that holders of the pointer can share one tree without
    // altering it for each other.
    auto node = std::make_shared<const FormulaNode>(model.ParseText(formula));
    model.SetFormula(index, row, col, std::move(node));
    Touch();
}

// Builds the text to edit from the stored content, not from the displayed text: a formula comes
// first, then text, then numbers according to the kind of format their cell has.
std::string CF1Book::Entry(int row, int col)
{
    CheckCell(row, col);
    const Cell *cell = model.CellAt(model.data.current, row, col);
    if (!cell || !cell->HasContent())
        return "";
    if (cell->formula)
        return std::string("=").append(model.PrintText(*cell->formula));
    const CellValue &v = cell->value;
    if (v.kind == ValueKind::TEXT)
        return LooksTyped(v.text) ? std::string("'").append(v.text) : v.text;
    const std::string &format = model.data.formats.At(cell->format).numberFormat;
    // The value picks the pattern, not the cell's own format: 0.5 is written as a time, 45000 as a
    // date and 45000.25 as both. The range test must come first, since 0 is also a whole number
    // but is meant to read as a time.
    if (v.kind == ValueKind::NUMBER && IsDateFormat(format))
        return FormatValue(v, v.number >= 0 && v.number < 1   ? "h:mm:ss"
                              : v.number == std::floor(v.number) ? "m/d/yyyy"
                                                                 : "m/d/yyyy h:mm:ss");
    // 0.125 becomes "12.5%". GeneralNumberText also hides the noise of the multiplication: 0.07 *
    // 100 is slightly above 7 in binary but prints as "7%".
    if (v.kind == ValueKind::NUMBER && format.find('%') != std::string::npos)
        return GeneralNumberText(v.number * 100) + "%";
    return ValueText(v);
}

void CF1Book::SetEntry(int row, int col, const std::string &entry)
{
    CheckCell(row, col);
    WriteEntry(model.data.current, row, col, entry);
}

// Decides what a typed entry means; the first test that fits wins. The apostrophe must be tested
// before numbers, or "'12" could not force text. A lone "=" is not taken as a formula.
void CF1Book::WriteEntry(int sheetIndex, int row, int col, const std::string &entry)
{
    Touch();
    if (entry.empty()) {
        model.ClearContent(sheetIndex, row, col);
        return;
    }
    if (entry[0] == '=' && entry.size() > 1) {
        model.SetFormula(sheetIndex, row, col, std::make_shared<const FormulaNode>(model.ParseText(entry)));
        return;
    }
    if (entry[0] == '\'') {
        model.SetConstant(sheetIndex, row, col, CellValue::Text(entry.substr(1)));
        return;
    }
    double v;
    std::string implied;
    if (ParseTypedNumber(entry, v, &implied)) {
        model.SetConstant(sheetIndex, row, col, CellValue::Number(v));
        Cell &cell = model.SheetAt(sheetIndex).Touch(row, col);
        // An implied number format is applied only while the cell is still General, so a format
        // chosen earlier survives new input. The format is copied, changed and interned again
        // because cells refer to formats by index, and changing the table entry itself would
        // restyle every cell that uses it.
        if (!implied.empty() && model.data.formats.At(cell.format).numberFormat == "General") {
            CellFormat f = model.data.formats.At(cell.format);
            f.numberFormat = implied;
            cell.format = model.data.formats.Intern(f);
        }
        return;
    }
    // Only the exact upper-case words become logicals; "true" stays text. LooksTyped tests the
    // same two words and must be kept in step.
    if (entry == "TRUE" || entry == "FALSE") {
        model.SetConstant(sheetIndex, row, col, CellValue::Logical(entry == "TRUE"));
        return;
    }
    // An error's text is that error, as Entry() gives it back (an import
    // or a paste of entries keeps it).
    if (const ErrorCode error = ErrorFromText(entry); error != ErrorCode::NONE) {
        model.SetConstant(sheetIndex, row, col, CellValue::Error(error));
        return;
    }
    model.SetConstant(sheetIndex, row, col, CellValue::Text(entry));
}

std::string CF1Book::FormattedText(int row, int col)
{
    CheckCell(row, col);
    const CellValue v = model.ValueAt(model.data.current, row, col);
    return FormatValue(v, FormatOf(row, col).numberFormat);
}

int CF1Book::CellType(int row, int col)
{
    CheckCell(row, col);
    // The kind of the value decides; formulas have no type of their own here.
    switch (model.ValueAt(model.data.current, row, col).kind) {
    case ValueKind::NUMBER: return WB_TYPE_NUMBER;
    case ValueKind::TEXT: return WB_TYPE_TEXT;
    case ValueKind::LOGICAL: return WB_TYPE_LOGICAL;
    case ValueKind::ERROR: return WB_TYPE_ERROR;
    case ValueKind::EMPTY: break;
    }
    return WB_TYPE_EMPTY;
}

std::string CF1Book::ReferenceText(int row, int col, bool absolute) const
{
    CheckCell(row, col);
    return CellText(row, col, absolute);
}

void CF1Book::Recalc()
{
    // Marking the structure as changed first makes the recalculation cover every formula, not just
    // those the model already holds to be out of date.
    model.StructureChanged();
    model.Recalculate();
}

// ---- active cell and headings ----

int CF1Book::ActiveRow() const { return Cur().activeRow; }
int CF1Book::ActiveCol() const { return Cur().activeCol; }

void CF1Book::MakeActive(int row, int col)
{
    CheckCell(row, col);
    Cur().activeRow = row;
    Cur().activeCol = col;
    // assign replaces the whole list, so a selection of several ranges shrinks to this one cell.
    // The changed flag is left alone, as it is when the current sheet is switched.
    Cur().selection.assign(1, CellRange{row, col, row, col});
}

double CF1Book::ActiveCellNumber() { return Number(ActiveRow(), ActiveCol()); }
void CF1Book::SetActiveCellNumber(double value) { SetNumber(ActiveRow(), ActiveCol(), value); }
std::string CF1Book::ActiveCellEntry() { return Entry(ActiveRow(), ActiveCol()); }
void CF1Book::SetActiveCellEntry(const std::string &entry) { SetEntry(ActiveRow(), ActiveCol(), entry); }

std::string CF1Book::ColHeading(int col) const
{
    CheckCell(1, col);
    const LineInfo *c = Cur().Col(col);
    return c && !c->heading.empty() ? c->heading : ColumnLetters(col);
}

void CF1Book::SetColHeading(int col, const std::string &text)
{
    CheckCell(1, col);
    // The default letters are stored as an empty heading, which ColHeading reads as "not set".
    // Setting "C" on column 3 or passing "" therefore both bring the default back, and PruneLines
    // runs afterwards because the record may no longer hold anything.
    Cur().TouchCol(col).heading = text == ColumnLetters(col) ? std::string() : text;
    Cur().PruneLines();
    Touch();
}

std::string CF1Book::RowHeading(int row) const
{
    CheckCell(row, 1);
    const LineInfo *r = Cur().Row(row);
    return r && !r->heading.empty() ? r->heading : std::to_string(row);
}

void CF1Book::SetRowHeading(int row, const std::string &text)
{
    CheckCell(row, 1);
    // Same rule as for columns: "7" on row 7 is stored as no heading at all.
    Cur().TouchRow(row).heading = text == std::to_string(row) ? std::string() : text;
    Cur().PruneLines();
    Touch();
}

int CF1Book::ColWidth(int col) const
{
    CheckCell(1, col);
    return Cur().ColWidth(col);
}

void CF1Book::SetColWidth(int c1, int c2, int twips)
{
    const CellRange r = MakeRange(1, c1, 1, c2);
    // Checked before the loop so that a bad width leaves no column changed. A twip is 1/1440 inch,
    // which puts the limit at about 45.5 inches; 0 is accepted.
    if (twips < 0 || twips > 65535)
        throw WorkbookError("column width out of range");
    for (int c = r.c1; c <= r.c2; ++c)
        Cur().TouchCol(c).size = twips;
    Touch();
}

int CF1Book::RowHeight(int row) const
{
    CheckCell(row, 1);
    return Cur().RowHeight(row);
}

void CF1Book::SetRowHeight(int r1, int r2, int twips)
{
    const CellRange r = MakeRange(r1, 1, r2, 1);
    // 8192 twips are about 5.7 inches.
    if (twips < 0 || twips > 8192)
        throw WorkbookError("row height out of range");
    for (int row = r.r1; row <= r.r2; ++row)
        Cur().TouchRow(row).size = twips;
    Touch();
}

// ---- undo states ----

void CF1Book::SaveUndoState()
{
    // Recalculating first puts up-to-date results into the snapshot. It copies the model's data
    // only; application name, changed flag and data source are not part of an undo state.
    model.Recalculate();
    undoStates.push_back(model.data);
}

bool CF1Book::RestoreUndoState()
{
    if (undoStates.empty())
        return false;
    // States are used newest first. The data is moved out before pop_back destroys the emptied
    // element, and the restored state is used up. Touch follows because the book's content has
    // been replaced.
    model.ReplaceData(std::move(undoStates.back()));
    undoStates.pop_back();
    Touch();
    return true;
}

bool CF1Book::DropUndoState()
{
    if (undoStates.empty())
        return false;
    // Forgets the newest snapshot and leaves the book itself as it is.
    undoStates.pop_back();
    return true;
}
