// The session's catalog: the data source's tables and a table's columns.
#include "kelm_text.h"
#include "message_box.h"
#include "odbc_session.h"
#include "query_messages.h"
#include "sql_field.h"
#include "sql_table.h"
#include "string_table.h"
#include <algorithm>
#include <cstring>

namespace {

// The step starts at 10 and shrinks by a tenth with each table: 10, 9, 8.1, 7.29, passed on as 10,
// 9, 8, 7. The sum stays below 100 however many tables come.
constexpr double FIRST_PROGRESS_STEP = 10;
constexpr double PROGRESS_SHRINK = 0.9;

} // namespace

int CODBCSession::LoadTables()
{
    if (!IsOpen())
        Connect();
    tableTypes = QwLoadString(IDS_TABLE_TYPES);
    const std::string systemTable = QwLoadString(IDS_SYSTEM_TABLE);
    if (!IsOpen() || tableTypes.empty() || systemTable.empty())
        return 0;
    // The worksheets of the spreadsheet driver are system tables.
    const bool acceptAll = EqualsNoCase(info.dbmsName, "Excel");
    // The loaded type name is bare, because FetchTables also compares it with a row's type, so the
    // quotes the type list needs are added here.
    if (acceptAll)
        tableTypes += ", '" + systemTable + "'";
    FetchTables(acceptAll);
    return static_cast<int>(tables.GetCount());
}

void CODBCSession::FetchTables(bool acceptAll)
{
    ResetStatement();
    CATALOG_TABLE_ROW row {};
    // Null for qualifier, owner and name leaves the search unrestricted, so only the type list
    // narrows the result.
    Check(odbc::Tables(statement, nullptr, nullptr, nullptr, tableTypes.c_str()));
    BindColumn(1, odbc::C_CHAR, row.qualifier, 128, &row.qualifierLength);
    BindColumn(2, odbc::C_CHAR, row.owner, 128, &row.ownerLength);
    BindColumn(3, odbc::C_CHAR, row.name, 128, &row.nameLength);
    BindColumn(4, odbc::C_CHAR, row.type, 128, &row.typeLength);
    BindColumn(5, odbc::C_CHAR, row.remarks, 255, &row.remarksLength);
    if (statusWindow)
        statusWindow->Start();
    const std::string systemTable = QwLoadString(IDS_SYSTEM_TABLE);
    double step = FIRST_PROGRESS_STEP;
    int number = 0;
    try {
        // Any result but a success ends the list, so that a failing driver
        // cannot keep the loop going.
        while (odbc::Succeeded(lastResult = odbc::Fetch(statement))) {
            if (!acceptAll && EqualsNoCase(CatalogText(row.type, row.typeLength), systemTable))
                continue;
            auto *table = new CSQLTable(row);
            // Numbers follow the driver's order, and skipped rows use none. If Orders arrives
            // before Customers, Orders becomes T0 and Customers T1, although the list sorts them
            // the other way round.
            AddTable(table, std::to_string(number++));
            if (statusWindow) {
                statusWindow->ShowProgress(FormatString1(QwLoadString(IDS_LOADING_TABLE), table->GetName()),
                                           static_cast<int>(step));
                step *= PROGRESS_SHRINK;
            }
        }
    } catch (...) {
        ResetStatement(); // the row lives on this stack
        throw;
    }
    ResetStatement();
}

// The display name must be looked up before the place is sought, since it is the sort key.
void CODBCSession::AddTable(CSQLTable *table, const std::string &number)
{
    table->SetAlias("T" + number);
    table->SetSession(this);
    table->LookupDisplayName();
    table->LookupVisibility();
    // The list stays in display-name order (byte order); a new table goes
    // after the tables whose names do not sort after its own.
    const std::string displayName = table->GetDisplayName();
    // The binary search relies on the list being in this same order. Comparing bytes puts capitals
    // before small letters, so Zebra comes before apple.
    const auto place = std::upper_bound(tables.begin(), tables.end(), displayName,
                                        [](const std::string &name, const CSQLTable *other) {
                                            return std::strcmp(name.c_str(), other->GetDisplayName().c_str()) < 0;
                                        });
    const size_t position = static_cast<size_t>(place - tables.begin());
    // Equal names lie directly before the insertion point, so walking back finds them all: with
    // two tables of that name at 3 and 4, position is 5, and the loop reports twice and stops at
    // 2.
    for (size_t at = position; !displayName.empty() && at > 0 && tables.GetAt(at - 1)->GetDisplayName() == displayName;
         --at)
        QwMessageBox(FormatStringS(QwLoadString(IDS_DUPLICATE_TABLE_ALIAS), {displayName, table->GetName()}));
    tables.InsertAt(position, table);
}

int CODBCSession::LoadColumns(CSQLTable *table)
{
    if (!IsOpen())
        Connect();
    ResetStatement();
    std::string pattern = table->GetName();
    const std::string escape = info.escapeText;
    // The catalog call takes the table name as a pattern in which _ and % are wildcards. With a
    // backslash as escape text, MY_TAB is sent as MY\_TAB; without escape text the name goes as it
    // is, and FetchColumns drops the rows of other tables.
    if (!escape.empty())
        InsertBeforeEach(pattern, "_%" + escape, escape);
    const std::string qualifier = table->GetQualifier();
    const std::string owner = table->GetOwner();
    // An empty qualifier or owner becomes null, which means no restriction; an empty string would
    // ask for tables that have none.
    Check(odbc::Columns(statement, qualifier.empty() ? nullptr : qualifier.c_str(),
                        owner.empty() ? nullptr : owner.c_str(), pattern.c_str(), nullptr));
    FetchColumns(table);
    return 0;
}

// Needs the column result that LoadColumns has just opened on the statement. The bound buffers are
// locals, so the statement is reset before the normal return and when the fetch loop throws.
void CODBCSession::FetchColumns(CSQLTable *table)
{
    CATALOG_COLUMN_ROW row {};
    BindColumn(1, odbc::C_CHAR, row.qualifier, 128, &row.qualifierLength);
    BindColumn(2, odbc::C_CHAR, row.owner, 128, &row.ownerLength);
    BindColumn(3, odbc::C_CHAR, row.tableName, 128, &row.tableNameLength);
    BindColumn(4, odbc::C_CHAR, row.columnName, 128, &row.columnNameLength);
    BindColumn(5, odbc::C_SSHORT, &row.dataType, sizeof row.dataType, &row.dataTypeLength);
    BindColumn(6, odbc::C_CHAR, row.typeName, 128, &row.typeNameLength);
    BindColumn(7, odbc::C_SLONG, &row.precision, sizeof row.precision, &row.precisionLength);
    BindColumn(8, odbc::C_SLONG, &row.length, sizeof row.length, &row.lengthLength);
    BindColumn(9, odbc::C_SSHORT, &row.scale, sizeof row.scale, &row.scaleLength);
    BindColumn(10, odbc::C_SSHORT, &row.radix, sizeof row.radix, &row.radixLength);
    BindColumn(11, odbc::C_SSHORT, &row.nullable, sizeof row.nullable, &row.nullableLength);
    BindColumn(12, odbc::C_CHAR, row.remarks, 257, &row.remarksLength);
    // The list is filled anew; fields already there belong to whoever holds them.
    for (size_t count = table->GetFields().GetCount(); count > 0; --count)
        table->RemoveColumn(table->GetFields().GetAt(count - 1));
    try {
        while (odbc::Succeeded(lastResult = odbc::Fetch(statement))) {
            // The pattern may match other tables.
            if (CatalogText(row.tableName, row.tableNameLength) != table->GetName())
                continue;
            AddField(table, new CSQLField(row, table));
        }
    } catch (...) {
        ResetStatement();
        throw;
    }
    std::string message;
    GetPendingMessage(message);
    ResetStatement();
}

void CODBCSession::AddField(CSQLTable *table, CSQLField *field)
{
    field->SetSession(this);
    field->SetTable(table);
    field->LookupDisplayName();
    field->LookupVisibility();
    field->LookupVariableName();
    const std::string displayName = field->GetDisplayName();
    if (!displayName.empty()) {
        // The check runs before the append, so that the field does not meet itself. Unlike the
        // names in AddTable, these are compared without regard to case, and a duplicate is only
        // reported, not refused.
        for (const CSQLField *other : table->GetFields())
            if (EqualsNoCase(other->GetDisplayName(), displayName))
                QwMessageBox(FormatStringS(QwLoadString(IDS_DUPLICATE_FIELD_ALIAS),
                                           {displayName, displayName, table->GetName()}));
    }
    table->AppendColumn(field);
}

int CODBCSession::EnsureColumns(CSQLTable *table)
{
    if (table->GetColumnCount() == 0)
        LoadColumns(table);
    // LoadColumns returns 0 whether or not it found fields, so the count is tested again. When
    // this method returns 0, the caller's table pointer is dead and must not be used.
    if (table->GetColumnCount() == 0) {
        QwMessageBox(FormatString1(QwLoadString(IDS_NO_COLUMNS), table->GetName()));
        tables.Remove(table);
        delete table;
        return 0;
    }
    return 1;
}

CSQLTable *CODBCSession::FindTable(std::string_view name) const
{
    CSQLTable *found = nullptr;
    for (CSQLTable *table : tables)
        if (EqualsNoCase(table->GetName(), name))
            found = table;
    return found;
}

CSQLTable *CODBCSession::GetFirstTable(size_t &position) const
{
    position = 0;
    return GetNextTable(position);
}

// The position is the index of the next table, so adding or removing a table during a walk can
// repeat or skip one.
CSQLTable *CODBCSession::GetNextTable(size_t &position) const
{
    return position < tables.GetCount() ? tables.GetAt(position++) : nullptr;
}

void CODBCSession::RemoveAllTables()
{
    for (CSQLTable *table : tables)
        delete table;
    tables.RemoveAll();
    info.numericFunctions = info.stringFunctions = info.timeDateFunctions = info.systemFunctions =
        info.convertFunctions = 0;
}
