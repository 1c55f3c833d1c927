// Lookup & Reference: finding values in blocks of cells, and references
// made from numbers or text (INDEX, OFFSET, INDIRECT give blocks of cells).
#include "outside/workbook/formula_functions.h"
#include "outside/workbook/cell_reference.h"
#include <cmath>
#include <cstdlib>

namespace {

// A whole number argument, truncated.
bool IntArg(const Args &a, EvalContext &c, size_t i, double def, long &out, CellValue &err)
{
    double x;
    if (!NumberArg(a, c, i, def, x, err))
        return false;
    if (std::fabs(x) > 1e9) {
        err = Err(ErrorCode::VALUE);
        return false;
    }
    out = static_cast<long>(std::trunc(x));
    return true;
}

Operand Block(uint32_t sheet, int r1, int c1, int r2, int c2)
{
    Operand op;
    op.isRange = true;
    op.sheet = sheet;
    op.range = CellRange{r1, c1, r2, c2};
    return op;
}

// The cells of one row or column of a block that are not empty, with their
// places in it (from 0): lookups read only these, however long the line.
struct Line {
    std::vector<std::pair<long, CellValue>> cells;
    long length = 0;
};

// Row or column index (from 0) of the block: row when across.
Line ReadLine(const Operand &block, EvalContext &c, bool across, int index)
{
    Line line;
    if (!block.isRange) {
        line.length = 1;
        if (!block.value.IsEmpty())
            line.cells.push_back({0, block.value});
        return line;
    }
    CellRange r = block.range;
    if (across)
        r.r1 = r.r2 = r.r1 + index;
    else
        r.c1 = r.c2 = r.c1 + index;
    line.length = across ? r.Cols() : r.Rows();
    c.env.ForEachCell(block.sheet, r, [&](int row, int col, const CellValue &v) {
        line.cells.push_back({across ? col - r.c1 : row - r.r1, v});
    });
    return line;
}

// The cell at (row, col) from 0 of a block or value.
CellValue CellOf(const Operand &block, EvalContext &c, long row, long col)
{
    if (!block.isRange)
        return row == 0 && col == 0 ? block.value : Err(ErrorCode::NA);
    return c.env.CellAt(block.sheet, block.range.r1 + static_cast<int>(row), block.range.c1 + static_cast<int>(col));
}

int BlockRows(const Operand &op) { return op.isRange ? op.range.Rows() : 1; }
int BlockCols(const Operand &op) { return op.isRange ? op.range.Cols() : 1; }

// The position (from 0) of value in a line. match 0 finds an equal value
// (texts with wildcards); 1 the last value not above it in an ascending
// list; -1 the last value not below it in a descending one.
long Position(const Line &line, const CellValue &value, int match)
{
    long found = -1;
    for (const auto &[i, v] : line.cells) {
        if (v.IsError())
            continue;
        if (match == 0) {
            const bool same = value.kind == ValueKind::TEXT
                                  ? v.kind == ValueKind::TEXT && WildcardFind(value.text, v.text, 0, true) == 0
                                  : v.kind == value.kind && v.number == value.number;
            if (same)
                return i;
            continue;
        }
        if (v.kind != value.kind) // an ordered search skips values of other kinds
            continue;
        const int cmp = Compare(v, value);
        if (match > 0 ? cmp <= 0 : cmp >= 0)
            found = i;
        else
            break;
    }
    return found;
}

// VLOOKUP and HLOOKUP: find in the first column (row) and give the cell of
// the index-th column (row) beside it.
CellValue TableLookup(const Args &a, EvalContext &c, bool vertical)
{
    const CellValue value = Scalar(a[0], c);
    if (value.IsError())
        return value;
    long index;
    bool approximate;
    CellValue err;
    if (!IntArg(a, c, 2, 1, index, err) || !BoolArg(a, c, 3, true, approximate, err))
        return err;
    if (!a[1].isRange && a[1].value.IsError())
        return a[1].value;
    if (index < 1)
        return Err(ErrorCode::VALUE);
    if (index > (vertical ? BlockCols(a[1]) : BlockRows(a[1])))
        return Err(ErrorCode::REF);
    const long at = Position(ReadLine(a[1], c, !vertical, 0), value, approximate ? 1 : 0);
    if (at < 0)
        return Err(ErrorCode::NA);
    return vertical ? CellOf(a[1], c, at, index - 1) : CellOf(a[1], c, index - 1, at);
}
CellValue FnVLookup(const Args &a, EvalContext &c) { return TableLookup(a, c, true); }
CellValue FnHLookup(const Args &a, EvalContext &c) { return TableLookup(a, c, false); }

CellValue FnMatch(const Args &a, EvalContext &c)
{
    const CellValue value = Scalar(a[0], c);
    if (value.IsError())
        return value;
    long type;
    CellValue err;
    if (!IntArg(a, c, 2, 1, type, err))
        return err;
    if (BlockRows(a[1]) > 1 && BlockCols(a[1]) > 1)
        return Err(ErrorCode::NA);
    const long at = Position(ReadLine(a[1], c, BlockRows(a[1]) == 1, 0), value, type > 0 ? 1 : type < 0 ? -1 : 0);
    return at < 0 ? Err(ErrorCode::NA) : CellValue::Number(static_cast<double>(at + 1));
}

// LOOKUP: find in a row or column (or the first row or column of a block,
// whichever is longer) and give the same place of the result line (or the
// block's last row or column).
CellValue FnLookup(const Args &a, EvalContext &c)
{
    const CellValue value = Scalar(a[0], c);
    if (value.IsError())
        return value;
    const bool across = BlockCols(a[1]) > BlockRows(a[1]);
    const long at = Position(ReadLine(a[1], c, across, 0), value, 1);
    if (at < 0)
        return Err(ErrorCode::NA);
    if (a.size() < 3)
        return across ? CellOf(a[1], c, BlockRows(a[1]) - 1, at) : CellOf(a[1], c, at, BlockCols(a[1]) - 1);
    const int rows = BlockRows(a[2]), cols = BlockCols(a[2]);
    if ((rows > 1 && cols > 1) || at >= std::max(rows, cols))
        return Err(ErrorCode::NA);
    return rows == 1 ? CellOf(a[2], c, 0, at) : CellOf(a[2], c, at, 0);
}

Operand FnChoose(const Args &a, EvalContext &c)
{
    long index;
    CellValue err;
    if (!IntArg(a, c, 0, 0, index, err))
        return ValueOperand(err);
    if (index < 1 || index >= static_cast<long>(a.size()))
        return ValueOperand(Err(ErrorCode::VALUE));
    return a[static_cast<size_t>(index)];
}

// INDEX: the cell (or the whole row or column, for 0) of a block.
Operand FnIndex(const Args &a, EvalContext &c)
{
    long row, col;
    CellValue err;
    if (!IntArg(a, c, 1, 0, row, err) || !IntArg(a, c, 2, 0, col, err))
        return ValueOperand(err);
    if (!a[0].isRange)
        return row <= 1 && col <= 1 ? a[0] : ValueOperand(Err(ErrorCode::REF));
    const CellRange &r = a[0].range;
    if (a.size() == 2 && r.Rows() == 1) // one row: the number counts across
        std::swap(row, col);
    if (row < 0 || col < 0 || row > r.Rows() || col > r.Cols())
        return ValueOperand(Err(ErrorCode::REF));
    const int r1 = row ? r.r1 + static_cast<int>(row) - 1 : r.r1, r2 = row ? r1 : r.r2;
    const int c1 = col ? r.c1 + static_cast<int>(col) - 1 : r.c1, c2 = col ? c1 : r.c2;
    return Block(a[0].sheet, r1, c1, r2, c2);
}

// OFFSET: a block moved by rows and columns, of the given height and width.
Operand FnOffset(const Args &a, EvalContext &c)
{
    if (!a[0].isRange)
        return ValueOperand(Err(ErrorCode::VALUE));
    const CellRange &r = a[0].range;
    long rows, cols, height, width;
    CellValue err;
    if (!IntArg(a, c, 1, 0, rows, err) || !IntArg(a, c, 2, 0, cols, err) || !IntArg(a, c, 3, r.Rows(), height, err) ||
        !IntArg(a, c, 4, r.Cols(), width, err))
        return ValueOperand(err);
    const long r1 = r.r1 + rows, c1 = r.c1 + cols, r2 = r1 + height - 1, c2 = c1 + width - 1;
    if (height < 1 || width < 1 || r1 < 1 || c1 < 1 || r2 > WB_MAX_ROW || c2 > WB_MAX_COL)
        return ValueOperand(Err(ErrorCode::REF));
    return Block(a[0].sheet, static_cast<int>(r1), static_cast<int>(c1), static_cast<int>(r2), static_cast<int>(c2));
}

// "R5C3", "R[-1]C[2]", "RC": one part of a reference in R1C1 style.
bool R1C1Part(const std::string &t, size_t &i, char letter, int own, int &out)
{
    if (i >= t.size() || std::toupper(static_cast<unsigned char>(t[i])) != letter)
        return false;
    ++i;
    const bool relative = i < t.size() && t[i] == '[';
    const char *start = t.c_str() + i + (relative ? 1 : 0);
    char *end = nullptr;
    const long n = std::strtol(start, &end, 10);
    const bool digits = end != start;
    if (n > WB_MAX_ROW || n < -WB_MAX_ROW) // no sheet reaches that far; the sum below stays in range
        return false;
    i = static_cast<size_t>(end - t.c_str());
    if (relative) {
        if (!digits || i >= t.size() || t[i] != ']')
            return false;
        ++i;
    }
    out = relative || !digits ? own + static_cast<int>(relative ? n : 0) : static_cast<int>(n);
    return true;
}

// INDIRECT: the reference a text names ("B3", "Data!A1:B2", a defined name,
// or R1C1 style when a1 is FALSE).
Operand FnIndirect(const Args &a, EvalContext &c)
{
    std::string text;
    bool a1;
    CellValue err;
    if (!TextArg(a, c, 0, text, err) || !BoolArg(a, c, 1, true, a1, err))
        return ValueOperand(err);
    if (a1) {
        ParsedRange parsed;
        try {
            parsed = ParseRangeText(text);
        } catch (const WorkbookError &) {
            const FormulaNode *def = c.env.DefinedName(text);
            if (!def || (def->kind != NodeKind::REF && def->kind != NodeKind::RANGE))
                return ValueOperand(Err(ErrorCode::REF));
            const RefPart &b = def->kind == NodeKind::REF ? def->a : def->b;
            return Block(def->sheet ? def->sheet : c.ownSheet, std::min(def->a.row, b.row), std::min(def->a.col, b.col),
                         std::max(def->a.row, b.row), std::max(def->a.col, b.col));
        }
        const uint32_t sheet = parsed.sheet.empty() ? c.ownSheet : c.env.SheetIdByName(parsed.sheet);
        if (sheet == 0)
            return ValueOperand(Err(ErrorCode::REF));
        return Block(sheet, parsed.range.r1, parsed.range.c1, parsed.range.r2, parsed.range.c2);
    }
    uint32_t sheet = c.ownSheet;
    const size_t bang = text.rfind('!');
    if (bang != std::string::npos) {
        std::string name = text.substr(0, bang);
        if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
            name = name.substr(1, name.size() - 2);
        sheet = c.env.SheetIdByName(name);
        if (sheet == 0)
            return ValueOperand(Err(ErrorCode::REF));
        text = text.substr(bang + 1);
    }
    size_t i = 0;
    int r1, c1, r2, c2;
    if (!R1C1Part(text, i, 'R', c.row, r1) || !R1C1Part(text, i, 'C', c.col, c1))
        return ValueOperand(Err(ErrorCode::REF));
    r2 = r1;
    c2 = c1;
    if (i < text.size() && (text[i] != ':' || !R1C1Part(text, ++i, 'R', c.row, r2) || !R1C1Part(text, i, 'C', c.col, c2) || i != text.size()))
        return ValueOperand(Err(ErrorCode::REF));
    if (!ValidCell(r1, c1) || !ValidCell(r2, c2))
        return ValueOperand(Err(ErrorCode::REF));
    return Block(sheet, std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2));
}

// ROW, COLUMN: of the first cell of a reference, or of the formula's own cell.
CellValue Place(const Args &a, EvalContext &c, bool row)
{
    if (a.empty())
        return c.row ? CellValue::Number(row ? c.row : c.col) : Err(ErrorCode::VALUE);
    if (!a[0].isRange)
        return a[0].value.IsError() ? a[0].value : Err(ErrorCode::VALUE);
    return CellValue::Number(row ? a[0].range.r1 : a[0].range.c1);
}
CellValue FnRow(const Args &a, EvalContext &c) { return Place(a, c, true); }
CellValue FnColumn(const Args &a, EvalContext &c) { return Place(a, c, false); }
CellValue Extent(const Args &a, bool rows)
{
    if (!a[0].isRange)
        return a[0].value.IsError() ? a[0].value : CellValue::Number(1);
    return CellValue::Number(rows ? a[0].range.Rows() : a[0].range.Cols());
}
CellValue FnRows(const Args &a, EvalContext &) { return Extent(a, true); }
CellValue FnColumns(const Args &a, EvalContext &) { return Extent(a, false); }

// ADDRESS: "$C$5" (1), "C$5" (2), "$C5" (3), "C5" (4), or R1C1 style, after "Sheet!".
CellValue FnAddress(const Args &a, EvalContext &c)
{
    long row, col, kind;
    bool a1;
    std::string sheet;
    CellValue err;
    if (!IntArg(a, c, 0, 0, row, err) || !IntArg(a, c, 1, 0, col, err) || !IntArg(a, c, 2, 1, kind, err) ||
        !BoolArg(a, c, 3, true, a1, err) || !TextArg(a, c, 4, sheet, err))
        return err;
    if (!ValidCell(static_cast<int>(row), static_cast<int>(col)) || kind < 1 || kind > 4)
        return Err(ErrorCode::VALUE);
    const bool absRow = kind == 1 || kind == 2, absCol = kind == 1 || kind == 3;
    std::string text;
    if (a1)
        text = (absCol ? "$" : "") + ColumnLetters(static_cast<int>(col)) + (absRow ? "$" : "") + std::to_string(row);
    else
        text = (absRow ? "R" + std::to_string(row) : "R[" + std::to_string(row) + "]") +
               (absCol ? "C" + std::to_string(col) : "C[" + std::to_string(col) + "]");
    return CellValue::Text(sheet.empty() ? text : SheetPrefix(sheet) + "!" + text);
}

} // namespace

void AddLookupFunctions(FunctionTable &t)
{
    t["ADDRESS"] = {FnAddress, nullptr, 2, 5};
    t["CHOOSE"] = {nullptr, FnChoose, 2, 30};
    t["COLUMN"] = {FnColumn, nullptr, 0, 1};
    t["COLUMNS"] = {FnColumns, nullptr, 1, 1};
    t["HLOOKUP"] = {FnHLookup, nullptr, 3, 4};
    t["INDEX"] = {nullptr, FnIndex, 2, 3};
    t["INDIRECT"] = {nullptr, FnIndirect, 1, 2, true};
    t["LOOKUP"] = {FnLookup, nullptr, 2, 3};
    t["MATCH"] = {FnMatch, nullptr, 2, 3};
    t["OFFSET"] = {nullptr, FnOffset, 3, 5, true};
    t["ROW"] = {FnRow, nullptr, 0, 1};
    t["ROWS"] = {FnRows, nullptr, 1, 1};
    t["VLOOKUP"] = {FnVLookup, nullptr, 3, 4};
}
