// Sections: format records, sheet records, cell records, the whole block.
#include "outside/workbook/book_block.h"
#include "outside/workbook/byte_codec.h"
#include <algorithm>
#include <cmath>
#include <set>

namespace {

const char MAGIC[4] = {'K', 'V', 'W', 'B'};
// These values are stored in the block as the kind byte, from 0 for empty to 5 for a formula.
// Reordering them would make existing blocks read wrongly.
enum CellKind : uint8_t { CELL_EMPTY, CELL_NUMBER, CELL_TEXT, CELL_LOGICAL, CELL_ERROR, CELL_FORMULA };
// The MIN_ constants are the fewest bytes one record can take, with each string counted as its
// 4-byte length alone. They let a reader weigh a stored count against the bytes that are left.
// They must follow the record layouts: a minimum larger than the real one could refuse valid
// blocks.
constexpr size_t MIN_FORMAT = 4 + 4 + 4 + 1 + 4 + 1 + 1 + 4 + 4 + 4 * 5 + 5;
constexpr size_t MIN_NAME = 8;
constexpr size_t MIN_LINE = 15;     // index (2 or 4), size 4, hidden 1, format 4, heading 4
constexpr size_t MIN_CELL = 11;
constexpr size_t MIN_RANGE = 12;
constexpr size_t MIN_OBJECT = 4 + 1 + 4 * 8 + 4 + 4 + 4 + MIN_RANGE + 1;

// ---- format records ----

void WriteFormat(ByteWriter &w, const CellFormat &f)
{
    // ReadFormat takes the fields in exactly this order and width. Nothing in the record marks
    // where a field begins, so a change here needs the same change there and in MIN_FORMAT.
    w.Str(f.numberFormat);
    w.Str(f.fontName);
    w.I32(f.fontSize);
    w.U8(f.fontStyle);
    w.U32(f.fontColor);
    w.U8(f.fontCharSet);
    w.U8(f.fillPattern);
    w.U32(f.fillForeground);
    w.U32(f.fillBackground);
    for (const CellBorder &b : f.borders) {
        w.U8(b.style);
        w.U32(b.color);
    }
    w.U8(f.alignHorizontal);
    w.U8(f.alignVertical);
    w.U8(f.wordWrap);
    w.U8(f.locked);
    w.U8(f.hidden);
}

CellFormat ReadFormat(ByteReader &r)
{
    CellFormat f;
    f.numberFormat = r.Str("number format");
    f.fontName = r.Str("font name");
    f.fontSize = r.I32("font size");
    f.fontStyle = r.U8("font style");
    f.fontColor = r.U32("font colour");
    f.fontCharSet = r.U8("character set");
    f.fillPattern = r.U8("fill pattern");
    f.fillForeground = r.U32("fill colour");
    f.fillBackground = r.U32("fill colour");
    for (CellBorder &b : f.borders) {
        b.style = r.U8("border");
        b.color = r.U32("border colour");
    }
    f.alignHorizontal = r.U8("alignment");
    f.alignVertical = r.U8("alignment");
    f.wordWrap = r.U8("word wrap");
    f.locked = r.U8("protection");
    f.hidden = r.U8("protection");
    // The checks run after the whole record is read. The font size must lie between 20 and 8180,
    // and the style may use only its four low bits. The code after each Fail relies on it not
    // returning.
    if (f.numberFormat.empty() || f.fontSize < 20 || f.fontSize > 409 * 20 || f.fontStyle > 15 || f.fillPattern > 18 ||
        f.alignHorizontal > ALIGN_RIGHT || f.alignVertical > VALIGN_BOTTOM)
        ByteReader::Fail("format values");
    return f;
}

// ---- sheet records ----

int ReadRow(ByteReader &r, const char *what)
{
    const uint32_t v = r.U32(what);
    // Rows count from 1. The test is made on the unsigned value, so a huge number fails here
    // instead of turning negative in the cast.
    if (v < 1 || v > WB_MAX_ROW)
        ByteReader::Fail(what);
    return static_cast<int>(v);
}

int ReadCol(ByteReader &r, const char *what)
{
    const uint16_t v = r.U16(what);
    if (v < 1 || v > WB_MAX_COL)
        ByteReader::Fail(what);
    return v;
}

// Serves both columns and rows; only the width of the index differs, 2 bytes for a column and 4
// for a row. The caller must pass the same flag to ReadLines, because the block does not record
// which kind follows.
void WriteLines(ByteWriter &w, const std::map<int, LineInfo> &lines, bool rows)
{
    w.U32(static_cast<uint32_t>(lines.size()));
    for (const auto &[index, line] : lines) {
        if (rows)
            w.U32(static_cast<uint32_t>(index));
        else
            w.U16(static_cast<uint16_t>(index));
        w.I32(line.size);
        w.U8(line.hidden);
        w.U32(line.format);
        w.Str(line.heading);
    }
}

void ReadLines(ByteReader &r, std::map<int, LineInfo> &lines, bool rows, uint32_t formatCount)
{
    // MIN_LINE is the column size, the smaller of the two, so the same limit holds for rows, whose
    // records take at least 17 bytes.
    const uint32_t n = r.Count("line count", MIN_LINE);
    for (uint32_t i = 0; i < n; ++i) {
        const int index = rows ? ReadRow(r, "row number") : ReadCol(r, "column number");
        LineInfo line;
        line.size = r.I32("line size");
        line.hidden = r.U8("hidden flag") != 0;
        line.format = r.U32("line format");
        line.heading = r.Str("heading");
        // A line may carry NO_FORMAT, otherwise its format must be an index into the block's
        // table. A size of -1 is accepted besides 0 to 65535. The emplace comes last in the test
        // and fails when the same index appears twice; the order of the lines is not checked.
        if (line.size < -1 || line.size > 65535 || (line.format != NO_FORMAT && line.format >= formatCount) ||
            !lines.emplace(index, std::move(line)).second)
            ByteReader::Fail("line record");
    }
}

void WriteView(ByteWriter &w, const Sheet &s)
{
    w.U32(static_cast<uint32_t>(s.rowsInUse));
    w.U16(static_cast<uint16_t>(s.colsInUse));
    w.U16(static_cast<uint16_t>(s.defaultColWidth));
    w.U16(static_cast<uint16_t>(s.defaultRowHeight));
    w.U32(static_cast<uint32_t>(s.activeRow));
    w.U16(static_cast<uint16_t>(s.activeCol));
    w.U32(static_cast<uint32_t>(s.topRow));
    w.U16(static_cast<uint16_t>(s.leftCol));
    w.U32(static_cast<uint32_t>(s.frozenRows));
    w.U16(static_cast<uint16_t>(s.frozenCols));
    w.U32(static_cast<uint32_t>(s.frozenTopRow));
    w.U16(static_cast<uint16_t>(s.frozenLeftCol));
    w.U16(static_cast<uint16_t>(s.zoom));
    // Both switches share one byte: bit 1 is the formula bar and bit 2 is editing. A sheet with
    // editing allowed and the bar hidden stores 2. ReadView refuses values above 3.
    w.U8(static_cast<uint8_t>((s.showFormulaBar ? 1 : 0) | (s.allowEditing ? 2 : 0)));
    w.Str(s.printArea);
    w.Str(s.printTitles);
    w.U16(static_cast<uint16_t>(s.selection.size()));
    for (const CellRange &range : s.selection) {
        w.U32(static_cast<uint32_t>(range.r1));
        w.U16(static_cast<uint16_t>(range.c1));
        w.U32(static_cast<uint32_t>(range.r2));
        w.U16(static_cast<uint16_t>(range.c2));
    }
}

void ReadView(ByteReader &r, Sheet &s)
{
    s.rowsInUse = ReadRow(r, "rows in use");
    s.colsInUse = ReadCol(r, "columns in use");
    s.defaultColWidth = r.U16("default width");
    s.defaultRowHeight = r.U16("default height");
    s.activeRow = ReadRow(r, "active cell");
    s.activeCol = ReadCol(r, "active cell");
    s.topRow = ReadRow(r, "top row");
    s.leftCol = ReadCol(r, "left column");
    s.frozenRows = static_cast<int>(r.U32("frozen rows"));
    s.frozenCols = r.U16("frozen columns");
    s.frozenTopRow = ReadRow(r, "frozen row");
    s.frozenLeftCol = ReadCol(r, "frozen column");
    s.zoom = r.U16("zoom");
    const uint8_t flags = r.U8("view flags");
    s.showFormulaBar = flags & 1;
    s.allowEditing = (flags & 2) != 0;
    s.printArea = r.Str("print area");
    s.printTitles = r.Str("print titles");
    if (s.frozenRows >= WB_MAX_ROW || s.frozenCols >= WB_MAX_COL || s.zoom < 10 || s.zoom > 400 || flags > 3)
        ByteReader::Fail("view values");
    const uint16_t n = r.U16("selection count");
    // The count is tested before the loop. With 20 bytes left, 20 / 12 gives 1, so a count of 2
    // fails at once.
    if (n > r.Remaining() / MIN_RANGE)
        ByteReader::Fail("selection count");
    s.selection.clear();
    for (uint16_t i = 0; i < n; ++i) {
        CellRange range;
        range.r1 = ReadRow(r, "selection");
        range.c1 = ReadCol(r, "selection");
        range.r2 = ReadRow(r, "selection");
        range.c2 = ReadCol(r, "selection");
        // The corners must be stored top left first; a single cell has both corners equal. Swapped
        // corners are refused, not put in order.
        if (range.r1 > range.r2 || range.c1 > range.c2)
            ByteReader::Fail("selection");
        s.selection.push_back(range);
    }
}

// ---- cell records ----

void WriteCells(ByteWriter &w, const Sheet &s, const BookModel &book)
{
    w.U32(static_cast<uint32_t>(s.Cells().size()));
    // The map yields its keys in ascending order, and ReadCells refuses any other order, so the
    // cells must be written straight from this iteration.
    for (const auto &[key, cell] : s.Cells()) {
        w.U32(static_cast<uint32_t>(Sheet::KeyRow(key)));
        w.U16(static_cast<uint16_t>(Sheet::KeyCol(key)));
        w.U32(cell.format);
        // The formula test comes before the value, so a formula cell stores only its text and the
        // value it last gave is left out. The text carries no leading "=".
        if (cell.formula) {
            w.U8(CELL_FORMULA);
            w.Str(book.PrintText(*cell.formula));
            continue;
        }
        switch (cell.value.kind) {
        case ValueKind::EMPTY: w.U8(CELL_EMPTY); break;
        case ValueKind::NUMBER: w.U8(CELL_NUMBER); w.F64(cell.value.number); break;
        case ValueKind::TEXT: w.U8(CELL_TEXT); w.Str(cell.value.text); break;
        case ValueKind::LOGICAL: w.U8(CELL_LOGICAL); w.U8(cell.value.number != 0); break;
        case ValueKind::ERROR: w.U8(CELL_ERROR); w.U8(static_cast<uint8_t>(cell.value.error)); break;
        }
    }
}

// A formula met while the cells are read, held back with the place of its cell until all sheets
// are in the book. The sheet is an index into the list of sheets, not a sheet id.
struct PendingFormula {
    int sheet;
    uint32_t key;
    std::string text;
};

// A stored formula this engine no longer takes (one longer than it allows)
// keeps its text as the cell's text, so that the rest of the book opens.
void PutStoredFormula(BookModel &book, Cell &cell, const std::string &text)
{
    // When ParseText throws, the assignment is never reached and the cell keeps no formula.
    // "SUM(A1:A3)" would then show as the text "=SUM(A1:A3)". Any WorkbookError from the parser is
    // handled this way, not only the one for length.
    try {
        cell.formula = std::make_shared<const FormulaNode>(book.ParseText(text));
    } catch (const WorkbookError &) {
        cell.value = CellValue::Text("=" + text);
    }
}

void ReadCells(ByteReader &r, Sheet &s, int sheetIndex, uint32_t formatCount, std::vector<PendingFormula> &formulas)
{
    const uint32_t n = r.Count("cell count", MIN_CELL);
    auto &cells = s.MutableCells();
    for (uint32_t i = 0; i < n; ++i) {
        const int row = ReadRow(r, "cell row"), col = ReadCol(r, "cell column");
        Cell cell;
        cell.format = r.U32("cell format");
        // Unlike a line, a cell must name a real format, so NO_FORMAT is not given a pass here.
        if (cell.format >= formatCount)
            ByteReader::Fail("cell format");
        const uint32_t key = Sheet::Key(row, col);
        switch (r.U8("cell kind")) {
        case CELL_EMPTY: break;
        case CELL_NUMBER:
            cell.value = CellValue::Number(r.F64("number"));
            // Infinities and NaN are valid bit patterns of a stored double but are refused as cell
            // values.
            if (!std::isfinite(cell.value.number))
                ByteReader::Fail("number");
            break;
        case CELL_TEXT: cell.value = CellValue::Text(r.Str("text")); break;
        case CELL_LOGICAL: cell.value = CellValue::Logical(r.U8("logical") != 0); break;
        case CELL_ERROR: {
            const uint8_t e = r.U8("error");
            // The range is tested on the raw byte, before the cast, so no value outside VALUE to
            // NA becomes an ErrorCode.
            if (e < static_cast<uint8_t>(ErrorCode::VALUE) || e > static_cast<uint8_t>(ErrorCode::NA))
                ByteReader::Fail("error value");
            cell.value = CellValue::Error(static_cast<ErrorCode>(e));
            break;
        }
        // The cell itself is still added below, with its format and an empty value, so the entry
        // is there when the formula is put in later.
        case CELL_FORMULA: formulas.push_back(PendingFormula{sheetIndex, key, r.Str("formula")}); break;
        default: ByteReader::Fail("cell kind");
        }
        // Keys must rise strictly, which rules out duplicates as well as disorder. It also makes
        // the end of the map the right hint below, so each insertion avoids a search.
        if (!cells.empty() && cells.rbegin()->first >= key)
            ByteReader::Fail("cell order");
        cells.emplace_hint(cells.end(), key, std::move(cell));
    }
}

// ---- object records (version 2) ----

bool HasObjects(const BookData &d)
{
    // One sheet with an object is enough: WriteBookBlock then writes an object section for every
    // sheet, if only an empty one.
    return std::any_of(d.sheets.begin(), d.sheets.end(), [](const Sheet &s) { return !s.objects.empty(); });
}

// u32 next id, u32 count; per object: u32 id, u8 kind, f64 x1, y1, x2, y2,
// str name, str text, i32 value, u32 r1, u16 c1, u32 r2, u16 c2 (a chart's
// data), u8 chart type.
void WriteObjects(ByteWriter &w, const Sheet &s)
{
    // The next id is stored besides the objects because it can be higher than any id still in use,
    // for instance when the newest object was deleted.
    w.U32(s.nextObjectId);
    w.U32(static_cast<uint32_t>(s.objects.size()));
    for (const SheetObject &o : s.objects) {
        w.U32(o.id);
        w.U8(o.kind);
        for (double v : {o.x1, o.y1, o.x2, o.y2})
            w.F64(v);
        w.Str(o.name);
        w.Str(o.text);
        w.I32(o.value);
        w.U32(static_cast<uint32_t>(o.source.r1));
        w.U16(static_cast<uint16_t>(o.source.c1));
        w.U32(static_cast<uint32_t>(o.source.r2));
        w.U16(static_cast<uint16_t>(o.source.c2));
        w.U8(o.chartType);
    }
}

void ReadObjects(ByteReader &r, Sheet &s)
{
    s.nextObjectId = r.U32("next object id");
    const uint32_t n = r.Count("object count", MIN_OBJECT);
    if (n > WB_MAX_OBJECTS)
        ByteReader::Fail("object count");
    std::set<uint32_t> ids;
    for (uint32_t i = 0; i < n; ++i) {
        SheetObject o;
        o.id = r.U32("object id");
        o.kind = r.U8("object kind");
        o.x1 = r.F64("object place");
        o.y1 = r.F64("object place");
        o.x2 = r.F64("object place");
        o.y2 = r.F64("object place");
        o.name = r.Str("object name");
        o.text = r.Str("object text");
        o.value = r.I32("object value");
        o.source.r1 = ReadRow(r, "chart data");
        o.source.c1 = ReadCol(r, "chart data");
        o.source.r2 = ReadRow(r, "chart data");
        o.source.c2 = ReadCol(r, "chart data");
        o.chartType = r.U8("chart type");
        // Ids must be nonzero, unique within the sheet and below the next id, so that a new object
        // cannot receive one already taken. The data range is checked for every object, whatever
        // its kind, so objects without a chart need a valid range too.
        if (o.id == 0 || o.id >= s.nextObjectId || !ids.insert(o.id).second || !ValidObjectKind(o.kind) ||
            !ValidObjectRect(o.x1, o.y1, o.x2, o.y2) || o.value < 0 || o.value > 2 ||
            o.source.r1 > o.source.r2 || o.source.c1 > o.source.c2 || o.chartType > CHART_LINE)
            ByteReader::Fail("object record");
        s.objects.push_back(std::move(o));
    }
}

// ---- page breaks (version 3) ----

bool HasPageBreaks(const BookData &d)
{
    return std::any_of(d.sheets.begin(), d.sheets.end(),
                       [](const Sheet &s) { return !s.rowBreaks.empty() || !s.colBreaks.empty(); });
}

// u32 count, then the rows (u32, ascending, above 1); u32 count, then the
// columns (u16, ascending, above 1).
void WritePageBreaks(ByteWriter &w, const Sheet &s)
{
    w.U32(static_cast<uint32_t>(s.rowBreaks.size()));
    for (int row : s.rowBreaks)
        w.U32(static_cast<uint32_t>(row));
    w.U32(static_cast<uint32_t>(s.colBreaks.size()));
    for (int col : s.colBreaks)
        w.U16(static_cast<uint16_t>(col));
}

void ReadPageBreaks(ByteReader &r, Sheet &s)
{
    // The second argument is the size of one entry: 4 bytes for a row here, 2 for a column below.
    const uint32_t rows = r.Count("row break count", 4);
    for (uint32_t i = 0; i < rows; ++i) {
        const int row = ReadRow(r, "row break");
        // The set is sorted, so its last element is the break accepted just before. Rows 5, 9
        // pass, while 5, 5 and 9, 5 fail.
        if (row < 2 || (!s.rowBreaks.empty() && row <= *s.rowBreaks.rbegin()))
            ByteReader::Fail("row break");
        s.rowBreaks.insert(s.rowBreaks.end(), row);
    }
    const uint32_t cols = r.Count("column break count", 2);
    for (uint32_t i = 0; i < cols; ++i) {
        const int col = ReadCol(r, "column break");
        if (col < 2 || (!s.colBreaks.empty() && col <= *s.colBreaks.rbegin()))
            ByteReader::Fail("column break");
        s.colBreaks.insert(s.colBreaks.end(), col);
    }
}

} // namespace

// ---- the whole block ----

std::vector<uint8_t> WriteBookBlock(BookModel &book)
{
    book.Recalculate();
    const BookData &d = book.data;
    ByteWriter w;
    w.U32(0); // count of the bytes that follow, filled in below
    w.Raw(MAGIC, 4);
    const bool breaks = HasPageBreaks(d);
    // Breaks force the object section as well, because ReadBookBlock expects objects in every
    // block of the breaks version. A sheet without objects then costs 8 bytes, the next id and a
    // zero count. A book with neither gets the base version and no extra sections.
    const bool objects = breaks || HasObjects(d);
    w.U16(breaks ? WORKBOOK_BLOCK_BREAKS_VERSION : objects ? WORKBOOK_BLOCK_OBJECTS_VERSION : WORKBOOK_BLOCK_VERSION);
    w.U16(static_cast<uint16_t>(d.sheets.size()));
    w.U16(static_cast<uint16_t>(d.current));
    w.U32(d.nextSheetId);
    w.U32(d.formats.Count());
    // Written in index order, because cells and lines refer to a format by its position in this
    // table.
    for (uint32_t i = 0; i < d.formats.Count(); ++i)
        WriteFormat(w, d.formats.At(i));
    w.U32(static_cast<uint32_t>(d.names.size()));
    for (const auto &[upper, name] : d.names) {
        w.Str(name.name);
        // A name without an expression is stored as "#REF!", which the reader parses like any
        // other reference. The upper-case key is not stored; it is made again from the name.
        w.Str(name.expr ? book.PrintText(*name.expr) : std::string("#REF!"));
    }
    for (const Sheet &s : d.sheets) {
        w.Str(s.name);
        w.U32(s.id);
        WriteView(w, s);
        WriteLines(w, s.ColInfo(), false);
        WriteLines(w, s.RowInfo(), true);
        WriteCells(w, s, book);
        if (objects)
            WriteObjects(w, s);
        if (breaks)
            WritePageBreaks(w, s);
    }
    std::vector<uint8_t> &bytes = w.Bytes();
    // The count leaves out its own 4 bytes and goes in lowest byte first: 0x1234 becomes 34 12 00
    // 00. It can be filled in only now, when the size is known.
    const uint32_t n = static_cast<uint32_t>(bytes.size() - 4);
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(n >> (8 * i));
    return bytes;
}

// Loads in two stages. Everything is first read and checked in a local BookData, so a failure
// there leaves the book as it was. Only then is the new data moved in and the held-back formulas
// and names parsed, with the old data kept for restoring.
void ReadBookBlock(BookModel &book, const uint8_t *bytes, size_t size)
{
    ByteReader r(bytes, size);
    const uint32_t n = r.U32("length");
    // The stored length must match exactly; a block that is cut short or has bytes added is
    // refused before anything else is read.
    if (n != r.Remaining())
        ByteReader::Fail("length");
    char magic[4];
    for (char &ch : magic)
        ch = static_cast<char>(r.U8("signature"));
    if (std::memcmp(magic, MAGIC, 4) != 0)
        throw WorkbookError("not a workbook block");
    const uint16_t version = r.U16("version");
    if (version != WORKBOOK_BLOCK_VERSION && version != WORKBOOK_BLOCK_OBJECTS_VERSION &&
        version != WORKBOOK_BLOCK_BREAKS_VERSION)
        throw WorkbookError("workbook block version " + std::to_string(version) + " is not supported");
    BookData d;
    const uint16_t sheetCount = r.U16("sheet count");
    d.current = r.U16("current sheet");
    d.nextSheetId = r.U32("next sheet id");
    if (sheetCount < 1 || sheetCount > WB_MAX_SHEETS || d.current >= sheetCount)
        ByteReader::Fail("sheet count");
    const uint32_t formatCount = r.Count("format count", MIN_FORMAT);
    if (formatCount < 1)
        ByteReader::Fail("format count");
    std::vector<CellFormat> formats;
    for (uint32_t i = 0; i < formatCount; ++i)
        formats.push_back(ReadFormat(r));
    // Index 0 must be the default format. The interning further down starts at 1 and expects each
    // format to get its old index, which works only if the new table already holds the default at
    // 0.
    if (!(formats[0] == CellFormat{}))
        ByteReader::Fail("default format");
    std::vector<std::pair<std::string, std::string>> names(r.Count("name count", MIN_NAME));
    for (auto &[name, expr] : names) {
        name = r.Str("name");
        expr = r.Str("name reference");
    }
    std::vector<PendingFormula> formulas;
    std::set<uint32_t> ids;
    std::set<std::string> sheetNames;
    for (int i = 0; i < sheetCount; ++i) {
        Sheet s;
        s.name = r.Str("sheet name");
        s.id = r.U32("sheet id");
        // Names are compared in upper case, so "Data" and "DATA" cannot both be sheets. Ids must
        // lie below the next id, or a sheet added later could get one in use.
        if (s.name.empty() || s.id == 0 || s.id >= d.nextSheetId || !ids.insert(s.id).second ||
            !sheetNames.insert(UpperCase(s.name)).second)
            ByteReader::Fail("sheet identity");
        ReadView(r, s);
        ReadLines(r, s.ColInfo(), false, formatCount);
        ReadLines(r, s.RowInfo(), true, formatCount);
        ReadCells(r, s, i, formatCount, formulas);
        // Later versions only append sections to a sheet, so this test takes in the breaks version
        // too. The order, objects and then breaks, is that of WriteBookBlock.
        if (version >= WORKBOOK_BLOCK_OBJECTS_VERSION)
            ReadObjects(r, s);
        if (version == WORKBOOK_BLOCK_BREAKS_VERSION)
            ReadPageBreaks(r, s);
        d.sheets.push_back(std::move(s));
    }
    if (r.Remaining() != 0)
        ByteReader::Fail("trailing bytes");

    // Formats keep their indexes: intern them in order into the new table.
    for (uint32_t i = 1; i < formatCount; ++i)
        if (d.formats.Intern(formats[i]) != i)
            ByteReader::Fail("duplicate format");
    // Formulas and names refer to sheets by name, so they are read last.
    BookData old = std::move(book.data);
    // The new sheets must be in the book before any parsing, since ParseText is a call on the book
    // and looks at its data.
    book.data = std::move(d);
    try {
        // The cell already exists from ReadCells, so the lookup by key finds it and adds none. A
        // formula that does not parse becomes text and does not stop the load.
        for (const PendingFormula &p : formulas)
            PutStoredFormula(book, book.data.sheets[static_cast<size_t>(p.sheet)].MutableCells()[p.key], p.text);
        for (const auto &[name, expr] : names) {
            // Names are treated more strictly than cell formulas: an empty name, one repeated in
            // another case or an expression that does not parse fails the whole load.
            if (name.empty() || !book.data.names.emplace(UpperCase(name), DefinedName{name, std::make_shared<const FormulaNode>(book.ParseText(expr))}).second)
                ByteReader::Fail("defined name");
        }
    } catch (const WorkbookError &) {
        // Puts the former contents back and passes the error on. StructureChanged is called here
        // as well as after success, because the data was exchanged in both cases.
        book.data = std::move(old);
        book.StructureChanged();
        throw;
    }
    book.StructureChanged();
}
