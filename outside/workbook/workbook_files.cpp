// Sections: whole files, tab-separated text, HTML, .xls and .xlsx in, .xlsx out.
#include "outside/workbook/workbook_files.h"
#include "outside/workbook/cell_reference.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/cp1252.h"
#include "outside/workbook/formula_eval.h"
#include "outside/workbook/number_format.h"
#include "outside/workbook/regular_source.h"
#include "outside/workbook/workbook_clipboard.h"
#include "outside/workbook/xls_book.h"
#include "outside/workbook/xlsx_package.h"
#include "platform/exceptions.h"
#include "platform/file_replace.h"
#include "platform/folders.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>
#include <xlsxwriter.h>

// ---- whole files ----

std::vector<uint8_t> ReadWholeFile(const std::string &path)
{
    // Declared before the FILE and so destroyed after it: the source lasts as long as the reading.
    // Messages name the caller's path, while the file is opened under the source's.
    const REGULAR_SOURCE source(path);
    if (!source.IsOpen())
        throw WorkbookError("cannot open \"" + path + "\": " + source.Why());
    // The pointer closes the file on every way out, the throws below included.
    std::unique_ptr<FILE, int (*)(FILE *)> f(std::fopen(source.Path().c_str(), "rb"), std::fclose);
    if (!f)
        throw WorkbookError("cannot open \"" + path + "\": " + std::strerror(errno));
    if (std::fseek(f.get(), 0, SEEK_END) != 0)
        throw WorkbookError("cannot read \"" + path + "\"");
    // ftell gives -1 on failure; that and the size limit are tested before the number becomes the
    // length of a buffer.
    const long size = std::ftell(f.get());
    if (size < 0 || static_cast<unsigned long>(size) > WB_MAX_FILE_SIZE)
        throw WorkbookError("\"" + path + "\" is too large or cannot be read");
    std::rewind(f.get());
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // An empty file skips the read and gives an empty vector, which is no error.
    if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        throw WorkbookError("cannot read \"" + path + "\"");
    return bytes;
}

void ReplaceFile(const std::string &path, std::string_view bytes)
{
    // Callers here expect WorkbookError, so the platform's exception is turned into one. When it
    // carries no system error number, the text of its cause stands in.
    try {
        SaveFileSafely(path, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    } catch (const FileException &error) {
        const int os = error.GetOsError();
        throw WorkbookError("cannot write \"" + path + "\": " +
                            (os ? std::strerror(os) : FileException::CauseText(error.GetCause())));
    }
}

namespace {

// The used part of a range (whole rows or columns shrink to the used cells).
CellRange UsedPart(CF1Book &book, const CellRange &range)
{
    CellRange r = range;
    // The outer max keeps at least one row: a range from row 20 down with row 8 the last used
    // gives row 20 alone. Columns go the same way.
    r.r2 = std::max(r.r1, std::min(r.r2, book.LastUsedRow()));
    r.c2 = std::max(r.c1, std::min(r.c2, book.LastUsedCol()));
    return r;
}

std::string HtmlEscape(const std::string &text)
{
    std::string out;
    // One pass over the source characters, so the ampersands of the entities written here are not
    // escaped again.
    for (char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "<br>"; break;
        default: out += ch;
        }
    }
    return out;
}

} // namespace

// ---- tab-separated text ----

void ReadTextFile(CF1Book &into, const std::string &path)
{
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    // The text goes into a book of its own first; if it does not fit on a sheet, PasteText throws
    // and the caller's book is as it was.
    CF1Book book;
    WorkbookClipboard::PasteText(book, 1, 1, std::string(bytes.begin(), bytes.end()));
    book.MakeActive(1, 1);
    into.CopyAllFromBook(book);
}

void WriteTextFile(CF1Book &book, const std::string &path, const CellRange &range)
{
    // The whole text is made before the target file is touched.
    const std::string text = WorkbookClipboard::RangeAsText(book, range);
    ReplaceFile(path, text);
}

// ---- HTML ----

void WriteHtmlFile(CF1Book &book, const std::string &path, const CellRange &range)
{
    const CellRange r = UsedPart(book, range);
    // The charset named here matches the code page of the book's texts, so their bytes are written
    // without conversion.
    std::string html = "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\n<title>" +
                       HtmlEscape(book.SheetName(book.CurrentSheet())) + "</title>\n</head>\n<body>\n<table border=\"1\">\n";
    for (int row = r.r1; row <= r.r2; ++row) {
        // Hidden rows and columns are left out altogether, not written as empty cells.
        if (book.RowHidden(row))
            continue;
        html += "<tr>";
        for (int col = r.c1; col <= r.c2; ++col) {
            if (book.ColHidden(col))
                continue;
            const CellFormat &f = book.FormatOf(row, col);
            std::string cell = HtmlEscape(book.FormattedText(row, col));
            if (f.fontStyle & FONT_BOLD)
                cell = "<b>" + cell + "</b>";
            if (f.fontStyle & FONT_ITALIC)
                cell = "<i>" + cell + "</i>";
            // With general alignment a number goes to the right as on the sheet, and anything else
            // gets a plain cell. An explicit alignment wins over the type.
            const bool number = book.CellType(row, col) == WB_TYPE_NUMBER;
            html += (f.alignHorizontal == ALIGN_RIGHT || (f.alignHorizontal == ALIGN_GENERAL && number)) ? "<td align=\"right\">"
                    : f.alignHorizontal == ALIGN_CENTER                                                  ? "<td align=\"center\">"
                                                                                                          : "<td>";
            html += cell.empty() ? "&nbsp;" : cell;
            html += "</td>";
        }
        html += "</tr>\n";
    }
    html += "</table>\n</body>\n</html>\n";
    ReplaceFile(path, html);
}

// ---- .xls and .xlsx in ----

namespace {

// A text of the file in the code page. One the code page cannot hold is
// refused, saying where it stands, so that nothing becomes '?' unseen and
// the book is left as it was.
std::string KeptText(const std::string &utf8, const std::string &where)
{
    // Gathers the characters the code page lacks, so that the error can name them.
    std::vector<char32_t> unkept;
    std::string text = Utf8ToCp1252(utf8, &unkept);
    if (!unkept.empty())
        throw WorkbookError(where + " holds characters a workbook cannot keep (its texts are Windows-1252): " +
                            CodePointNames(unkept) + ". Nothing was read.");
    return text;
}

std::string CellPlace(int sheet, const XLSX_CELL &cell)
{
    return "Sheet " + std::to_string(sheet) + ", cell " + CellText(cell.row, cell.col, false);
}

// The cells of a shared formula's groups that hold the formula, by group.
using SharedFormulas = std::map<int, std::pair<int, int>>;

// A formula as the cell holds it: its own text, or a copy of its shared
// group's first cell (whose relative references move as a user's copy
// would). False when there is none this engine takes: one it does not
// parse, or one calling a function it does not have while the file stores
// the value (the copies of such a group keep theirs too).
bool PutXlsxFormula(CF1Book &book, int sheet, const XLSX_CELL &cell, SharedFormulas &shared)
{
    // Stands outside the try on purpose: the handler below takes WorkbookError as "keep the stored
    // value" and would swallow the refusal of a text the code page cannot hold.
    const std::string formula = KeptText(cell.formula, CellPlace(sheet, cell));
    try {
        if (!formula.empty()) {
            const std::string text = std::string("=").append(formula);
            // Refused only while a stored value can take its place; without one the formula is set
            // even with an unknown function.
            if (!cell.value.empty() && CallsUnknownFunction(book.Model().ParseText(text)))
                return false;
            book.SetFormulaOnSheet(sheet, cell.row, cell.col, text);
            // Noted after the formula was accepted, so when a group's first cell is refused its
            // copies find no entry and keep their stored values as well.
            if (cell.sharedGroup >= 0)
                shared[cell.sharedGroup] = {cell.row, cell.col};
            return true;
        }
        const auto first = shared.find(cell.sharedGroup);
        if (first == shared.end())
            return false;
        const auto [row, col] = first->second;
        // If the group began in C1 with =A1+B1, its copy in C3 becomes =A3+B3.
        book.CopyRangeFromSheet(sheet, cell.row, cell.col, cell.row, cell.col, sheet, row, col);
        return true;
    } catch (const WorkbookError &) {
        return false; // a formula this engine does not parse keeps its stored value
    }
}

void PutXlsxCell(CF1Book &book, int sheet, const XLSX_CELL &cell, SharedFormulas &shared)
{
    // Checked even when a formula will fill the cell, so a stored value the code page cannot hold
    // refuses the file either way.
    const std::string value = KeptText(cell.value, CellPlace(sheet, cell));
    BookModel &model = book.Model();
    if (const ErrorCode error = ErrorFromText(cell.formula); error != ErrorCode::NONE) {
        // Sheets count from 1 here and in the book's calls, but from 0 in the model, hence the - 1
        // in this function.
        model.SetConstant(sheet - 1, cell.row, cell.col, CellValue::Error(error)); // an error constant, as written below
        return;
    }
    // When the formula is not taken, control goes on to the stored value below.
    if ((!cell.formula.empty() || cell.sharedGroup >= 0) && PutXlsxFormula(book, sheet, cell, shared))
        return;
    switch (cell.kind) {
    case XLSX_CELL::NUMBER: {
        char *end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        // The number must use up the whole text: "12x" sets nothing and the cell stays empty.
        if (!value.empty() && end && *end == '\0')
            model.SetConstant(sheet - 1, cell.row, cell.col, CellValue::Number(number));
        break;
    }
    case XLSX_CELL::LOGICAL: model.SetConstant(sheet - 1, cell.row, cell.col, CellValue::Logical(value == "1")); break;
    case XLSX_CELL::ERROR:
        // A text that names no known error leaves the cell unset.
        if (const ErrorCode code = ErrorFromText(value); code != ErrorCode::NONE)
            model.SetConstant(sheet - 1, cell.row, cell.col, CellValue::Error(code));
        break;
    case XLSX_CELL::TEXT:
        if (!value.empty())
            model.SetConstant(sheet - 1, cell.row, cell.col, CellValue::Text(value));
        break;
    case XLSX_CELL::ENTRY:
        // SetEntry takes no sheet and works on the current one, so that must be chosen first.
        book.SetCurrentSheet(sheet);
        book.SetEntry(cell.row, cell.col, value);
        break;
    }
}

// The book becomes the one read: its sheets and their names, then the
// names it defines, then the cells.
void FillBook(CF1Book &into, const XLSX_BOOK &read)
{
    // Everything is read into a separate book, and the caller's is replaced in the last step; a
    // throw on the way leaves it alone.
    CF1Book book;
    book.SetSheetCount(static_cast<int>(read.sheets.size()));
    for (size_t s = 0; s < read.sheets.size(); ++s) {
        const std::string name = KeptText(read.sheets[s].name, "The name of sheet " + std::to_string(s + 1));
        // An empty name, or one that a sheet of the new book already bears, is passed over, and
        // the sheet keeps the name it was created with.
        if (!name.empty() && book.Model().SheetIndexByName(name) < 0)
            book.SetSheetName(static_cast<int>(s) + 1, name);
    }
    // Names before cells, so that formulas using them evaluate at once;
    // the file's own internal names (print areas and the like) are not the user's.
    for (const XLSX_NAME &name : read.names) {
        // Searching backwards from position 0 can match at the start only, so this tests for a
        // prefix.
        if (name.name.rfind("_xlnm.", 0) == 0)
            continue;
        // Outside the try, so characters that cannot be kept refuse the whole file, while a name
        // the book rejects is merely skipped.
        const std::string kept = KeptText(name.name, "A defined name"), reference = KeptText(name.reference, "The defined name " + kept);
        try {
            book.SetDefinedName(kept, reference);
        } catch (const WorkbookError &) {
            // A name this book cannot hold is left out.
        }
    }
    for (size_t s = 0; s < read.sheets.size(); ++s) {
        // Group numbers belong to one sheet, so each sheet starts with an empty map; a shared one
        // would copy formulas from another sheet.
        SharedFormulas shared;
        for (const XLSX_CELL &cell : read.sheets[s].cells)
            PutXlsxCell(book, static_cast<int>(s) + 1, cell, shared);
        book.SetCurrentSheet(static_cast<int>(s) + 1);
        book.MakeActive(1, 1);
    }
    book.SetCurrentSheet(1);
    into.CopyAllFromBook(book);
}

} // namespace

void ReadXlsFile(CF1Book &into, const std::string &path)
{
    try {
        FillBook(into, ReadXlsBook(path, WB_MAX_ROW, WB_MAX_COL, WB_MAX_SHEETS));
    } catch (const XlsxError &error) {
        throw WorkbookError("\"" + path + "\" is not a readable .xls workbook: " + error.what());
    }
}

void ReadXlsxFile(CF1Book &into, const std::string &path)
{
    XLSX_BOOK read;
    try {
        read = ReadXlsxPackage(path, WB_MAX_ROW, WB_MAX_COL, WB_MAX_SHEETS, WB_MAX_FILE_SIZE);
    } catch (const XlsxError &error) {
        throw WorkbookError("\"" + path + "\" is not a readable .xlsx workbook: " + error.what());
    }
    // Filled outside the try: what goes wrong here concerns the book's contents, and its message
    // is passed on unchanged.
    FillBook(into, read);
}

// ---- .xlsx out ----

namespace {

// Sheet names of .xlsx files: at most 31 characters, none of []:*?/\, unique.
std::string XlsxSheetName(const std::string &name, std::set<std::string> &used)
{
    std::string base;
    // strchr also finds the terminating zero, so a zero character in a name turns into '_' like
    // the forbidden ones.
    for (char ch : name)
        base += std::strchr("[]:*?/\\", ch) ? '_' : ch;
    // Cut before the conversion, while one byte is one character; in UTF-8 the 31 would count
    // bytes and could split a character.
    base = Cp1252ToUtf8(base.substr(0, 31));
    std::string out = base;
    // Names differing only in case count as equal, so the set holds them in upper case. A second
    // "Data" becomes "Data(2)", a third "Data(3)".
    for (int n = 2; !used.insert(UpperCase(out)).second; ++n)
        out = base.substr(0, 27) + "(" + std::to_string(n) + ")";
    return out;
}

lxw_format *XlsxFormat(lxw_workbook *wb, const CellFormat &f, std::map<std::string, lxw_format *> &cache)
{
    // The key must hold every property used below, or two formats that differ in it would share
    // one. The separators keep neighbours apart: size 1 with style 12 must not read as size 11
    // with style 2.
    const std::string key = f.numberFormat + '\1' + f.fontName + '\1' + std::to_string(f.fontSize) + '\1' +
                            std::to_string(f.fontStyle) + '\1' + std::to_string(f.fontColor) + '\1' +
                            std::to_string(f.fillPattern) + '\1' + std::to_string(f.fillForeground) + '\1' +
                            std::to_string(f.alignHorizontal) + '\1' + std::to_string(f.wordWrap);
    if (const auto it = cache.find(key); it != cache.end())
        return it->second;
    lxw_format *x = workbook_add_format(wb);
    // The book's colours have red in the lowest byte, the library's in the highest: 0x0000FF
    // becomes 0xFF0000. Green stays where it is.
    const auto rgb = [](uint32_t c) { return static_cast<lxw_color_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)); };
    if (f.numberFormat != "General")
        format_set_num_format(x, Cp1252ToUtf8(f.numberFormat).c_str());
    format_set_font_name(x, Cp1252ToUtf8(f.fontName).c_str());
    // Font sizes are in twentieths of a point: 200 gives 10 points.
    format_set_font_size(x, f.fontSize / 20.0);
    if (f.fontStyle & FONT_BOLD)
        format_set_bold(x);
    if (f.fontStyle & FONT_ITALIC)
        format_set_italic(x);
    if (f.fontStyle & FONT_UNDERLINE)
        format_set_underline(x, LXW_UNDERLINE_SINGLE);
    if (f.fontStyle & FONT_STRIKEOUT)
        format_set_font_strikeout(x);
    if (f.fontColor != 0)
        format_set_font_color(x, rgb(f.fontColor));
    // Pattern 1 alone is carried over, as a solid fill; cells with other patterns are written
    // without one.
    if (f.fillPattern == 1) {
        format_set_pattern(x, LXW_PATTERN_SOLID);
        format_set_bg_color(x, rgb(f.fillForeground));
    }
    if (f.alignHorizontal != ALIGN_GENERAL)
        format_set_align(x, f.alignHorizontal == ALIGN_LEFT ? LXW_ALIGN_LEFT : f.alignHorizontal == ALIGN_CENTER ? LXW_ALIGN_CENTER : LXW_ALIGN_RIGHT);
    if (f.wordWrap)
        format_set_text_wrap(x);
    // The workbook owns the format and frees it on closing, so the cache must not be used after
    // that.
    cache[key] = x;
    return x;
}

// A formula with the value it has now, for readers that do not calculate.
// The library stores a result that is not a number as text: a logical or
// an error reads as its text there. An error constant is written as the
// formula of that error alone (the file has no other way to hold one here),
// and reads back as the constant.
lxw_error WriteXlsxFormula(lxw_worksheet *ws, lxw_row_t row, lxw_col_t col, const std::string &formula, lxw_format *fmt,
                           const CellValue &value)
{
    // An empty result goes in as a number as well, from the value's number field.
    if (value.kind == ValueKind::NUMBER || value.kind == ValueKind::EMPTY)
        return worksheet_write_formula_num(ws, row, col, formula.c_str(), fmt, value.number);
    return worksheet_write_formula_str(ws, row, col, formula.c_str(), fmt, Cp1252ToUtf8(ValueText(value)).c_str());
}

void WriteXlsxSheet(lxw_workbook *wb, lxw_worksheet *ws, CF1Book &book, std::map<std::string, lxw_format *> &cache)
{
    // Works on the current sheet, so the caller must have switched the book to the one that ws
    // stands for.
    const Sheet &sheet = book.Model().Current();
    for (const auto &[col, line] : sheet.ColInfo()) {
        lxw_row_col_options options = {};
        options.hidden = line.hidden;
        // Twips to pixels, then to characters: 960 twips are 64 pixels, and (64 - 5) / 7 gives
        // about 8.43. Columns narrower than 5 pixels would come out negative and are held at 0.
        const double chars = std::max(0.0, (sheet.ColWidth(col) / 15.0 - 5) / 7.0);
        // The library counts columns and rows from 0, the sheet from 1.
        worksheet_set_column_opt(ws, static_cast<lxw_col_t>(col - 1), static_cast<lxw_col_t>(col - 1), chars, nullptr, &options);
    }
    for (const auto &[row, line] : sheet.RowInfo()) {
        lxw_row_col_options options = {};
        options.hidden = line.hidden;
        // Heights go out in points: 255 twips are 12.75.
        worksheet_set_row_opt(ws, static_cast<lxw_row_t>(row - 1), sheet.RowHeight(row) / 20.0, nullptr, &options);
    }
    // The keys are copied first, so no iterator into the sheet's cells is held while the loop
    // below calls into the book.
    std::vector<uint32_t> keys;
    for (const auto &entry : sheet.Cells())
        keys.push_back(entry.first);
    for (uint32_t key : keys) {
        const int r = Sheet::KeyRow(key), c = Sheet::KeyCol(key);
        // The key was taken from this same sheet, so the cell is there and is used without a null
        // test.
        const Cell *cell = book.Model().CellAt(book.CurrentSheet() - 1, r, c);
        lxw_format *fmt = XlsxFormat(wb, book.Model().data.formats.At(cell->format), cache);
        const lxw_row_t xr = static_cast<lxw_row_t>(r - 1);
        const lxw_col_t xc = static_cast<lxw_col_t>(c - 1);
        lxw_error err = LXW_NO_ERROR;
        // The formula comes before the value: a formula cell has a value too, and writing that
        // alone would lose the formula.
        if (cell->formula) {
            const std::string text = std::string("=").append(Cp1252ToUtf8(book.Model().PrintText(*cell->formula)));
            err = WriteXlsxFormula(ws, xr, xc, text, fmt, cell->value);
        } else {
            switch (cell->value.kind) {
            case ValueKind::NUMBER: err = worksheet_write_number(ws, xr, xc, cell->value.number, fmt); break;
            case ValueKind::TEXT: err = worksheet_write_string(ws, xr, xc, Cp1252ToUtf8(cell->value.text).c_str(), fmt); break;
            case ValueKind::LOGICAL: err = worksheet_write_boolean(ws, xr, xc, cell->value.number != 0, fmt); break;
            case ValueKind::ERROR: err = WriteXlsxFormula(ws, xr, xc, std::string("=") + ErrorText(cell->value.error), fmt, cell->value); break;
            // A cell without a value is still written, since it may carry a format.
            case ValueKind::EMPTY: err = worksheet_write_blank(ws, xr, xc, fmt); break;
            }
        }
        // The first cell that fails ends the whole export instead of leaving a gap in the file.
        if (err != LXW_NO_ERROR)
            throw WorkbookError(std::string("cannot write a cell to the .xlsx file: ") + lxw_strerror(err));
    }
}

// ---- charts of .xlsx files ----

constexpr double XLSX_CHART_WIDTH = 480, XLSX_CHART_HEIGHT = 288; // the library's default size, pixels

// Pixels (15 twips each) of a line; hidden lines take none.
double LinePixels(const Sheet &sheet, bool rows, int line)
{
    // A line without settings of its own has no entry; it counts as shown, and its size comes from
    // the sheet.
    const LineInfo *info = rows ? sheet.Row(line) : sheet.Col(line);
    if (info && info->hidden)
        return 0;
    return (rows ? sheet.RowHeight(line) : sheet.ColWidth(line)) / 15.0;
}

// Pixels from the sheet's edge to a place in cell units.
double UnitPixels(const Sheet &sheet, bool rows, double unit)
{
    double pixels = 0;
    const int whole = static_cast<int>(unit);
    for (int line = 1; line <= whole; ++line)
        pixels += LinePixels(sheet, rows, line);
    // Tested so that a place exactly on a border does not ask for the next line, which may lie
    // past the last one.
    if (unit > whole)
        pixels += (unit - whole) * LinePixels(sheet, rows, whole + 1);
    return pixels;
}

// Each chart of the sheet as a column or line chart over the same cells,
// its series the columns of its data (or its one row).
void WriteXlsxCharts(lxw_workbook *wb, lxw_worksheet *ws, const Sheet &sheet, const std::string &sheetName)
{
    for (const SheetObject &o : sheet.objects) {
        if (o.kind != OBJECT_CHART)
            continue;
        lxw_chart *chart = workbook_add_chart(wb, o.chartType == CHART_LINE ? LXW_CHART_LINE : LXW_CHART_COLUMN);
        if (!chart)
            throw WorkbookError("cannot add a chart to the .xlsx file");
        const CellRange &r = o.source;
        // A source of one row is a single series running across it. Otherwise each column is a
        // series: A1:C5 gives A1:A5, B1:B5 and C1:C5, up to the book's own limit.
        const bool byRow = r.r1 == r.r2;
        const int series = std::min(byRow ? 1 : r.Cols(), CF1Book::CHART_MAX_SERIES);
        for (int k = 0; k < series; ++k) {
            lxw_chart_series *added = chart_add_series(chart, nullptr, nullptr);
            if (!added)
                throw WorkbookError("cannot add a chart series to the .xlsx file");
            const int col = byRow ? r.c1 : r.c1 + k;
            // The first and last column are the same for a column series and differ for the single
            // row.
            chart_series_set_values(added, sheetName.c_str(), static_cast<lxw_row_t>(r.r1 - 1), static_cast<lxw_col_t>(col - 1),
                                    static_cast<lxw_row_t>(r.r2 - 1), static_cast<lxw_col_t>(byRow ? r.c2 - 1 : col - 1));
        }
        chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
        // The whole part of a position is the library's index from 0, and the rest becomes an
        // offset: x1 = 2.25 gives index 2, the third column, and a quarter of that column's
        // pixels.
        const int row = static_cast<int>(o.y1), col = static_cast<int>(o.x1);
        lxw_chart_options options = {};
        options.x_offset = static_cast<int32_t>((o.x1 - col) * LinePixels(sheet, false, col + 1));
        options.y_offset = static_cast<int32_t>((o.y1 - row) * LinePixels(sheet, true, row + 1));
        // The library takes a size as a factor of its default: 240 pixels across give 0.5. At
        // least one pixel is counted, so a chart over hidden columns does not get a factor of 0.
        options.x_scale = std::max(UnitPixels(sheet, false, o.x2) - UnitPixels(sheet, false, o.x1), 1.0) / XLSX_CHART_WIDTH;
        options.y_scale = std::max(UnitPixels(sheet, true, o.y2) - UnitPixels(sheet, true, o.y1), 1.0) / XLSX_CHART_HEIGHT;
        const lxw_error err = worksheet_insert_chart_opt(ws, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col), chart, &options);
        if (err != LXW_NO_ERROR)
            throw WorkbookError(std::string("cannot place a chart in the .xlsx file: ") + lxw_strerror(err));
    }
}

// The book's defined names; their references name their sheets already.
void WriteXlsxNames(lxw_workbook *wb, CF1Book &book)
{
    for (const std::string &name : book.DefinedNames()) {
        // The library wants the reference as a formula with its equals sign, and both texts in
        // UTF-8.
        const std::string formula = std::string("=").append(Cp1252ToUtf8(book.DefinedName(name)));
        if (workbook_define_name(wb, Cp1252ToUtf8(name).c_str(), formula.c_str()) != LXW_NO_ERROR)
            throw WorkbookError("cannot write the name \"" + name + "\" to the .xlsx file");
    }
}

// The library writes its file by name, so it writes into this user's private
// temporary folder; the file is removed when done with.
class PrivateTempFile {
public:
    explicit PrivateTempFile(const std::string &suffix)
    {
        try {
            // If this throws, the object was never built and its destructor does not run, so
            // unlink is not called with an empty path.
            path = CreateTempFile("book", suffix);
        } catch (const FileException &error) {
            throw WorkbookError(std::string("cannot make a temporary file: ") + error.what());
        }
    }
    ~PrivateTempFile() { ::unlink(path.c_str()); }
    // Two copies would both remove the same file, the first while the other still needed it.
    PrivateTempFile(const PrivateTempFile &) = delete;
    PrivateTempFile &operator=(const PrivateTempFile &) = delete;
    const std::string &Path() const { return path; }

private:
    std::string path;
};

void WriteXlsxBook(CF1Book &book, const std::string &path, const std::string &into)
{
    // Writing goes through the book's current sheet, so the user's is remembered and put back on
    // success and on failure.
    const int current = book.CurrentSheet();
    lxw_workbook *wb = workbook_new(into.c_str());
    if (!wb)
        throw WorkbookError("cannot start the .xlsx file \"" + path + "\"");
    std::map<std::string, lxw_format *> cache;
    std::set<std::string> used;
    try {
        for (int s = 1; s <= book.SheetCount(); ++s) {
            book.SetCurrentSheet(s);
            // The adjusted name is used for the worksheet and for its charts' references, which
            // must agree.
            const std::string name = XlsxSheetName(book.SheetName(s), used);
            lxw_worksheet *ws = workbook_add_worksheet(wb, name.c_str());
            if (!ws)
                throw WorkbookError("cannot add a worksheet to the .xlsx file");
            WriteXlsxSheet(wb, ws, book, cache);
            WriteXlsxCharts(wb, ws, book.Model().Current(), name);
        }
        WriteXlsxNames(wb, book);
    } catch (...) {
        book.SetCurrentSheet(current);
        // Closing is what frees the library's workbook, so it is needed here too. Its result is
        // dropped because the first error is the one to report.
        workbook_close(wb);
        throw;
    }
    book.SetCurrentSheet(current);
    // The library writes the file at this point, so a full disk shows up here rather than at the
    // cells. The call stands after the try, so the workbook is not closed twice.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR)
        throw WorkbookError(std::string("cannot write the .xlsx file: ") + lxw_strerror(err));
}

} // namespace

void WriteXlsxFile(CF1Book &book, const std::string &path)
{
    // Lives to the end of the function, so the temporary file is removed even when a later step
    // throws.
    const PrivateTempFile temp(".xlsx");
    WriteXlsxBook(book, path, temp.Path());
    // The book must be closed by now, as the file is not complete before; the target is replaced
    // once all its bytes are in memory.
    const std::vector<uint8_t> bytes = ReadWholeFile(temp.Path());
    ReplaceFile(path, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}
