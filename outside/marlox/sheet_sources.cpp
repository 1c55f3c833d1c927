// Sections: text of cells, .xls and .xlsx, Lotus, dBASE.
#include "sheet_sources.h"
#include "table_code_page.h"
#include "outside/workbook/cell_value.h"
#include "outside/workbook/cp1252.h"
#include "outside/workbook/xls_book.h"
#include "outside/workbook/xlsx_package.h"
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <libwps/libwps.h>
#include <librevenge-generators/librevenge-generators.h>
#include <librevenge-stream/librevenge-stream.h>
#include <map>
#include <memory>
#include <shapefil.h>

namespace {

// Limits of a worksheet source: as the workbook component's.
constexpr int MAX_ROWS = 65536;
constexpr int MAX_COLUMNS = 256;
constexpr int MAX_SHEETS = 256;
constexpr uint64_t MAX_BYTES = 256u << 20;
// The limits of the .xlsx format itself.
constexpr int XLSX_MAX_ROWS = 1 << 20;
constexpr int XLSX_MAX_COLUMNS = 1 << 14;

// The log's note of data left out past the limits.
std::string PastLimitsNote(const std::string &what, int count, const char *unit)
{
    return what + " reaches past " + std::to_string(MAX_ROWS) + " rows by " + std::to_string(MAX_COLUMNS) +
           " columns: " + std::to_string(count) + " " + unit + (count == 1 ? " there was" : "s there were") +
           " left out.";
}

// ---- text of cells ----

bool Blank(const std::string &text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// Rows by number (from 0), each the first filled cell; rows between stay
// empty so that a title's empty row is seen.
class RowCollector {
public:
    // A cell's text in the code page, with the characters it could not keep.
    void Cell(size_t row, int column, const std::string &text, std::vector<char32_t> unkept = {})
    {
        if (Blank(text))
            return;
        auto [at, added] = first.try_emplace(row, SOURCE_ROW{column, text, unkept});
        if (!added && column < at->second.indent)
            at->second = {column, text, std::move(unkept)};
    }
    // A cell's text in UTF-8, as the workbook and Lotus readers give it.
    void Utf8Cell(size_t row, int column, const std::string &utf8)
    {
        std::vector<char32_t> unkept;
        const std::string text = Utf8ToCp1252(utf8, &unkept);
        Cell(row, column, text, std::move(unkept));
    }
    std::vector<SOURCE_ROW> Rows() const
    {
        std::vector<SOURCE_ROW> rows;
        for (const auto &[row, cell] : first) {
            if (rows.size() < row)
                rows.resize(row);
            rows.push_back(cell);
        }
        return rows;
    }

private:
    std::map<size_t, SOURCE_ROW> first;
};

// A number as the workbook shows it in its General format (1234567, not
// 1.23457e+06).
std::string NumberText(double value) { return GeneralNumberText(value); }

} // namespace

// ---- .xls and .xlsx ----

namespace {

// The sheet's rows; logicals and errors are no step texts, and a formula
// stored without its value shows nothing. Cells past the limits are left
// out and counted.
std::vector<SOURCE_ROW> RowsOfSheet(const XLSX_SHEET &sheet, int &cellsPast)
{
    RowCollector collector;
    for (const XLSX_CELL &cell : sheet.cells) {
        if (cell.kind == XLSX_CELL::NUMBER && Blank(cell.value))
            continue;
        if (cell.row > MAX_ROWS || cell.col > MAX_COLUMNS) {
            ++cellsPast;
            continue;
        }
        if (cell.kind == XLSX_CELL::NUMBER)
            collector.Cell(size_t(cell.row - 1), cell.col - 1, NumberText(std::strtod(cell.value.c_str(), nullptr)));
        else if (cell.kind == XLSX_CELL::TEXT || cell.kind == XLSX_CELL::ENTRY)
            collector.Utf8Cell(size_t(cell.row - 1), cell.col - 1, cell.value);
    }
    return collector.Rows();
}

// The first worksheet's rows (a chart sheet is none).
bool ReadFirstWorksheet(const XLSX_BOOK &book, SHEET_READING &reading)
{
    for (const XLSX_SHEET &sheet : book.sheets) {
        if (sheet.chart)
            continue;
        int cellsPast = 0;
        reading.rows = RowsOfSheet(sheet, cellsPast);
        if (cellsPast > 0)
            reading.note = PastLimitsNote("\"" + sheet.name + "\"", cellsPast, "cell");
        return true;
    }
    reading.note = "The workbook holds no worksheet, only charts.";
    return false;
}

} // namespace

bool ReadXlsRows(const std::string &path, SHEET_READING &reading)
{
    try {
        return ReadFirstWorksheet(ReadXlsBook(path, MAX_ROWS, MAX_COLUMNS, MAX_SHEETS), reading);
    } catch (const XlsxError &error) {
        reading.note = error.what();
        return false;
    }
}

// Read up to the format's own limits, so that data past the worksheet's is
// left out with a note rather than refusing the workbook.
bool ReadXlsxRows(const std::string &path, SHEET_READING &reading)
{
    try {
        return ReadFirstWorksheet(ReadXlsxPackage(path, XLSX_MAX_ROWS, XLSX_MAX_COLUMNS, MAX_SHEETS, MAX_BYTES),
                                  reading);
    } catch (const XlsxError &error) {
        reading.note = error.what();
        return false;
    }
}

// ---- Lotus ----

namespace {

// Takes the cells of the first sheet from the library's calls, by the row
// and column each cell names: the library's generator class is the base
// only for the many calls that do not matter here, and writes nothing.
class LotusCells : public librevenge::RVNGCSVSpreadsheetGenerator {
public:
    explicit LotusCells(librevenge::RVNGStringVector &unused) : RVNGCSVSpreadsheetGenerator(unused) {}
    void openSheet(const librevenge::RVNGPropertyList &) override { ++sheets; }
    void closeSheet() override {}
    void openSheetRow(const librevenge::RVNGPropertyList &) override {}
    void closeSheetRow() override {}
    void openSheetCell(const librevenge::RVNGPropertyList &properties) override
    {
        const librevenge::RVNGProperty *row = properties["librevenge:row"];
        const librevenge::RVNGProperty *column = properties["librevenge:column"];
        const librevenge::RVNGProperty *value = properties["librevenge:value"];
        inCell = sheets == 1 && row && column && row->getInt() >= 0 && column->getInt() >= 0;
        if (!inCell)
            return;
        cellRow = size_t(row->getInt());
        cellColumn = column->getInt();
        text = value ? NumberText(value->getDouble()) : std::string();
    }
    void closeSheetCell() override
    {
        if (inCell && cellRow < size_t(MAX_ROWS) && cellColumn < MAX_COLUMNS)
            collector.Utf8Cell(cellRow, cellColumn, text);
        else if (inCell && !Blank(text))
            ++cellsPast;
        inCell = false;
    }
    void insertText(const librevenge::RVNGString &piece) override
    {
        if (inCell && text.size() < MAX_CELL_TEXT)
            text.append(piece.cstr(), piece.size());
    }
    void insertSpace() override { insertText(" "); }
    void insertTab() override { insertText(" "); }

    RowCollector collector;
    int cellsPast = 0; // cells with data past the limits, left out

private:
    static constexpr size_t MAX_CELL_TEXT = 1 << 16;
    int sheets = 0;
    bool inCell = false;
    size_t cellRow = 0;
    int cellColumn = 0;
    std::string text;
};

} // namespace

bool ReadLotusRows(const std::string &path, SHEET_READING &reading)
{
    librevenge::RVNGFileStream input(path.c_str());
    libwps::WPSKind kind = libwps::WPS_TEXT;
    libwps::WPSCreator creator = libwps::WPS_MSWORKS;
    bool needEncoding = false;
    if (libwps::WPSDocument::isFileFormatSupported(&input, kind, creator, needEncoding) != libwps::WPS_CONFIDENCE_EXCELLENT ||
        kind != libwps::WPS_SPREADSHEET)
        return false;
    librevenge::RVNGStringVector unused;
    LotusCells cells(unused);
    if (libwps::WPSDocument::parse(&input, &cells, "", needEncoding ? "CP1252" : "") != libwps::WPS_OK)
        return false;
    reading.rows = cells.collector.Rows();
    if (cells.cellsPast > 0)
        reading.note = PastLimitsNote("The worksheet", cells.cellsPast, "cell");
    return true;
}

// ---- dBASE ----

namespace {

struct DbfClose {
    void operator()(DBFInfo *handle) const { DBFClose(handle); }
};

// The header's record count and sizes (bytes 4-7 the record count, 8-9 the
// header size, 10-11 the record size, little-endian) must fit the file:
// a damaged count would otherwise drive a long walk over records that are
// not there.
bool HeaderFitsFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const uint64_t size = uint64_t(in.tellg());
    unsigned char head[12] = {};
    in.seekg(0);
    if (!in.read(reinterpret_cast<char *>(head), sizeof head))
        return false;
    const uint64_t records = head[4] | head[5] << 8 | head[6] << 16 | uint64_t(head[7]) << 24;
    const uint64_t headerSize = head[8] | head[9] << 8, recordSize = head[10] | head[11] << 8;
    return headerSize >= 32 + 1 && recordSize >= 1 && headerSize + records * recordSize <= size;
}

} // namespace

bool ReadDbaseRows(const std::string &path, SHEET_READING &reading)
{
    if (!HeaderFitsFile(path))
        return false;
    std::unique_ptr<DBFInfo, DbfClose> table(DBFOpen(path.c_str(), "rb"));
    if (!table)
        return false;
    const int records = DBFGetRecordCount(table.get()), fields = DBFGetFieldCount(table.get());
    if (records < 0 || fields < 0)
        return false;
    // A table of a DOS program keeps its texts in its own code page.
    const TABLE_CODE_PAGE codePage(DBFGetCodePage(table.get()));
    RowCollector collector;
    size_t row = 0;
    int recordsPast = 0;
    for (int record = 0; record < records; ++record) {
        if (DBFIsRecordDeleted(table.get(), record))
            continue;
        if (row == size_t(MAX_ROWS)) {
            ++recordsPast;
            continue;
        }
        for (int field = 0; field < fields && field < MAX_COLUMNS; ++field) {
            if (DBFIsAttributeNULL(table.get(), record, field))
                continue;
            const char *text = DBFReadStringAttribute(table.get(), record, field);
            if (!text)
                return false;
            if (!Blank(text)) {
                if (codePage.Converts())
                    collector.Utf8Cell(row, field, codePage.ToUtf8(text));
                else
                    collector.Cell(row, field, text);
                break;
            }
        }
        ++row;
    }
    reading.rows = collector.Rows();
    if (recordsPast > 0)
        reading.note = PastLimitsNote("The table", recordsPast, "record");
    return true;
}
