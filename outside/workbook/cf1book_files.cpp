// CF1Book: files, memory blocks and the data source.
#include "outside/workbook/book_block.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/odbc_source.h"
#include "outside/workbook/workbook_files.h"
#include "outside/workbook/xlsx_package.h"
#include <cstring>

namespace {

bool StartsWith(const std::vector<uint8_t> &bytes, const char *magic, size_t n)
{
    // The size test comes first and keeps memcmp from reading past the end of a short file.
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// Our own block: a length word, then "KVWB".
bool IsNativeBlock(const std::vector<uint8_t> &bytes) { return bytes.size() >= 8 && std::memcmp(bytes.data() + 4, "KVWB", 4) == 0; }

// A compound document (the container of .xls files).
bool IsCompoundFile(const std::vector<uint8_t> &bytes) { return StartsWith(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8); }

} // namespace

int CF1Book::ReadFile(const std::string &path, int type)
{
    // Text has no signature to recognise, so the caller's type decides here. For all other types
    // the argument is ignored, the first bytes pick the reader, and the return value tells which
    // kind was found.
    if (type == WB_FILE_TEXT || type == WB_FILE_TEXT_IMPORT) {
        ReadTextFile(*this, path);
        return WB_FILE_TEXT;
    }
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    if (IsNativeBlock(bytes)) {
        ReadFromBlock(bytes.data(), bytes.size());
        return WB_FILE_NATIVE;
    }
    if (IsCompoundFile(bytes)) {
        ReadXlsFile(*this, path);
        return WB_FILE_EXCEL;
    }
    if (LooksLikeZip(bytes.data(), bytes.size())) {
        ReadXlsxFile(*this, path);
        return WB_FILE_EXCEL_BOOK;
    }
    throw WorkbookError("\"" + path + "\" is not a workbook file");
}

void CF1Book::WriteFile(const std::string &path, int type)
{
    // Passes -1 for all four corners in place of a real range.
    WriteRange(path, type, -1, -1, -1, -1);
}

void CF1Book::WriteRange(const std::string &path, int type, int r1, int c1, int r2, int c2)
{
    // The range matters only to text and HTML; the other formats write the whole book. It is still
    // built for every type.
    const CellRange range = MakeRange(r1, c1, r2, c2);
    switch (type) {
    case WB_FILE_TEXT:
    case WB_FILE_TEXT_IMPORT: WriteTextFile(*this, path, range); break;
    case WB_FILE_HTML: WriteHtmlFile(*this, path, range); break;
    case WB_FILE_EXCEL:
    case WB_FILE_EXCEL_BOOK: WriteXlsxFile(*this, path); break;
    case WB_FILE_NATIVE:
    case WB_FILE_NATIVE_BOOK: {
        // The block is built completely in memory first, so a failure there happens before the
        // file is replaced. The view passed on points into bytes and copies nothing.
        const std::vector<uint8_t> bytes = WriteToBlock();
        ReplaceFile(path, std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
        break;
    }
    default: throw WorkbookError("cannot write files of type " + std::to_string(type));
    }
}

std::vector<uint8_t> CF1Book::WriteToBlock() { return WriteBookBlock(model); }

void CF1Book::ReadFromBlock(const uint8_t *bytes, size_t size)
{
    // If reading throws, the undo list and the changed flag stay as they were. After success the
    // old undo states belong to replaced content and are dropped.
    ReadBookBlock(model, bytes, size);
    undoStates.clear();
    changed = false;
}

// ---- data source ----

void CF1Book::ConnectDataSource(const std::string &connectString)
{
    // The new source is connected before it is stored, so a failed attempt keeps the previous
    // connection. Success destroys the old one.
    auto source = std::make_unique<OdbcSource>();
    source->Connect(connectString);
    dataSource = std::move(source);
}

CellRange CF1Book::QueryIntoRange(const std::string &sql, int row, int col, const QueryOptions &options)
{
    CheckCell(row, col);
    if (!dataSource)
        throw WorkbookError("no data source is connected");
    const CellRange filled = dataSource->Run(sql, *this, row, col, options.columnNames);
    // A result that ends before its starting cell is empty, and then the used size stays alone.
    // Otherwise the sheet's used size is set to the last filled row and column.
    if (options.setRowsInUse && filled.r2 >= row && filled.c2 >= col) {
        SetRowsInUse(filled.r2);
        SetColsInUse(filled.c2);
    }
    Touch();
    return filled;
}

// Harmless when nothing is connected. QueryIntoRange throws afterwards until the next connect.
void CF1Book::CloseDataSource() { dataSource.reset(); }
