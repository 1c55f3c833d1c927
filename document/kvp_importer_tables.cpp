// The converted tables of a process file: texts, data-field views and
// values, read through workbooks into the worksheet's "Data" sheet, and the
// message saying what came in and naming the tables that could not be read.
#include "kvp_importer.h"
#include "older_file_bytes.h"
#include "worksheet_link.h"
#include "model/box.h"
#include "model/diagram_model.h"
#include "outside/workbook/cf1book.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include <algorithm>
#include <filesystem>

namespace {

constexpr UINT IDS_NO_KVO = 371;
constexpr UINT IDS_TABLES_NOT_READ = 1304;
// The "Data" sheet: names in row 1, initial values in row 2, the views'
// marks in row 4, one row per box from row 5; fields from column 4. The
// converted tables hold names in row 1 and box rows from row 4, fields from
// column 3.
constexpr int DATA_NAMES_ROW = 1, DATA_INITIAL_ROW = 2, DATA_VIEW_ROW = 4, DATA_FIRST_BOX_ROW = 5;
constexpr int DATA_FIRST_FIELD = 4;
constexpr int TABLE_FIRST_BOX_ROW = 4, TABLE_FIRST_FIELD = 3;

// What each table the import reads holds, for the message.
constexpr struct {
    const char *name;
    const char *holds;
} READ_TABLES[] = {
    {"txt$$$.$$$", "box, title and line texts"},
    {"view$$$.$$$", "data-field views"},
    {"value$$$.$$$", "data-field names and values"},
};

} // namespace

std::unique_ptr<CF1Book> KVP_IMPORTER::ReadTable(const char *name)
{
    const std::string path = WorkPath(workFolder, name);
    if (std::find(extractedFiles.begin(), extractedFiles.end(), path + "#") == extractedFiles.end())
        return nullptr;
    auto table = std::make_unique<CF1Book>();
    try {
        table->ReadFile(path, WB_FILE_NATIVE_BOOK);
        return table;
    } catch (const std::exception &) {
        unreadTables.push_back(name);
        return nullptr;
    }
}

// A field whose cell in row 1 of the view table is empty is not shown.
void KVP_IMPORTER::ReadFieldViews()
{
    CF1Book *book = worksheet ? worksheet->DataWorkbook() : nullptr;
    const std::unique_ptr<CF1Book> views = ReadTable("view$$$.$$$");
    if (!book || !views)
        return;
    const int last = std::min(views->LastUsedCol(), WB_MAX_COL - 1);
    for (int col = TABLE_FIRST_FIELD; col <= last; ++col) {
        book->Select(DATA_VIEW_ROW, col + 1, DATA_VIEW_ROW, col + 1);
        book->SetProtection(true, views->Text(DATA_NAMES_ROW, col).empty());
    }
}

// The names, and one row of values per box: the process file's boxes, or
// the older diagram's when it has fewer. The first box's values become the
// fields' initial values.
void KVP_IMPORTER::ReadFieldValues()
{
    CF1Book *book = worksheet ? worksheet->DataWorkbook() : nullptr;
    const std::unique_ptr<CF1Book> values = ReadTable("value$$$.$$$");
    if (!book || !values)
        return;
    const int last = std::min(values->LastUsedCol(), WB_MAX_COL - 1);
    const int boxRows = kvoBoxCount > 0 && kvoBoxCount <= processBoxCount ? kvoBoxCount : processBoxCount;
    for (int col = TABLE_FIRST_FIELD; col <= last; ++col)
        book->SetEntry(DATA_NAMES_ROW, col + 1, values->Entry(DATA_NAMES_ROW, col));
    int index = 0;
    for (BOX *box : Elements<BOX>(*model)) {
        if (index >= boxRows)
            break;
        const int from = TABLE_FIRST_BOX_ROW + index;
        const int to = box->sheetRow >= DATA_FIRST_BOX_ROW ? box->sheetRow : DATA_FIRST_BOX_ROW + index;
        ++index;
        if (from > WB_MAX_ROW || to > WB_MAX_ROW)
            break;
        for (int col = TABLE_FIRST_FIELD; col <= last; ++col)
            book->SetEntry(to, col + 1, values->Entry(from, col));
    }
    worksheet->UpdateDataColumns();
    book = worksheet->DataWorkbook();
    const int fields = worksheet->DataFieldCount();
    for (int col = DATA_FIRST_FIELD; book && col < DATA_FIRST_FIELD + fields; ++col)
        book->SetEntry(DATA_INITIAL_ROW, col, book->Entry(DATA_FIRST_BOX_ROW, col));
}

void KVP_IMPORTER::ReportImport(bool read) const
{
    const bool olderMissing = read && kvoPath.empty();
    if (unreadTables.empty() && !olderMissing)
        return;
    std::string text;
    if (read) {
        const auto counted = [](int n, const char *one, const char *many) {
            return std::to_string(n) + " " + (n == 1 ? one : many);
        };
        text = std::filesystem::path(processPath).filename().string() + ": " +
               counted(model->GetCount(), "box", "boxes") + " and " +
               counted(model->flowConnections.GetCount(), "connection", "connections") + " came in.\n";
    }
    if (olderMissing)
        text += LoadResourceString(IDS_NO_KVO) + "\n";
    if (!unreadTables.empty())
        text += LoadResourceString(IDS_TABLES_NOT_READ);
    for (const auto &table : READ_TABLES)
        if (std::find(unreadTables.begin(), unreadTables.end(), table.name) != unreadTables.end())
            text += std::string("\n") + table.name + " (" + table.holds + ")";
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    AppMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}
