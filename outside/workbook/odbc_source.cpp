/*
 * Runs SQL through the ODBC driver manager and puts the result into the cells of a book. Connect
 * checks the connect string and opens an environment and a connection, which stay in env and dbc
 * until Close or the destructor releases them. Run needs that connection: it executes the query on
 * a statement of its own, notes each column's name and whether it is numeric, collects the rows in
 * memory and then writes them. Text passes through Cp1252ToUtf8 on its way to the driver and
 * through Utf8ToCp1252 on its way back.
 */
#include "outside/workbook/odbc_source.h"
#include "outside/workbook/book_model.h"
#include "outside/workbook/cf1book.h"
#include "outside/workbook/cp1252.h"
#include "platform/odbc_connect_string.h"
#include <sql.h>
#include <sqlext.h>
#include <cstdlib>
#include <vector>

namespace {

// Reads only the first diagnostic record. The record belongs to the handle, so this has to be
// called before the handle is freed. A message too long for the buffer is cut and still counts as
// success.
std::string Diagnostic(SQLSMALLINT kind, SQLHANDLE handle)
{
    SQLCHAR state[6] = {};
    SQLCHAR message[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (SQL_SUCCEEDED(SQLGetDiagRec(kind, handle, 1, state, &native, message, sizeof message, &length)))
        return std::string(reinterpret_cast<char *>(state)) + ": " + Utf8ToCp1252(reinterpret_cast<char *>(message));
    return "no details";
}

// Columns of these types are written as numbers if their text parses; other types, dates among
// them, stay text.
bool IsNumeric(SQLSMALLINT type)
{
    switch (type) {
    case SQL_INTEGER: case SQL_SMALLINT: case SQL_TINYINT: case SQL_BIGINT: case SQL_DECIMAL: case SQL_NUMERIC:
    case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: return true;
    default: return false;
    }
}

// One field of the current row as text; false for NULL.
bool FieldText(SQLHSTMT stmt, SQLUSMALLINT col, std::string &out)
{
    // SQLGetData hands out a long field in pieces, each call going on where the last one stopped,
    // so the loop appends until the driver reports plain success or has no more data.
    out.clear();
    char buf[4096];
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(stmt, col, SQL_C_CHAR, buf, sizeof buf, &indicator);
        if (rc == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(rc))
            throw WorkbookError("cannot read a query field: " + Diagnostic(SQL_HANDLE_STMT, stmt));
        if (indicator == SQL_NULL_DATA)
            return false;
        // When the field does not fit, the indicator is the length still to come or SQL_NO_TOTAL,
        // and the buffer holds one character less than its size, the last being the terminator. A
        // field of 10000 characters arrives as 4095, 4095 and 1810.
        const size_t got = indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buf) ? sizeof buf - 1 : static_cast<size_t>(indicator);
        out.append(buf, got);
        if (out.size() > (1u << 20))
            throw WorkbookError("a query field is longer than 1 MiB");
        if (rc == SQL_SUCCESS)
            return true;
    }
}

// Frees the statement on each way out of Run, including the throws.
struct Statement {
    SQLHSTMT handle = SQL_NULL_HSTMT;
    ~Statement()
    {
        if (handle)
            SQLFreeHandle(SQL_HANDLE_STMT, handle);
    }
};

} // namespace

OdbcSource::~OdbcSource() { Close(); }

void OdbcSource::Connect(const std::string &connectString)
{
    // The old connection goes first, so a Connect that fails leaves the object unconnected.
    Close();
    if (std::string why; !IsConnectStringAllowed(connectString, &why))
        throw WorkbookError(why);
    SQLHENV e = SQL_NULL_HENV;
    SQLHDBC d = SQL_NULL_HDBC;
    // The ODBC version has to be set on the environment before a connection handle can be
    // allocated from it.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &e)) ||
        !SQL_SUCCEEDED(SQLSetEnvAttr(e, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
        !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, e, &d))) {
        if (e)
            SQLFreeHandle(SQL_HANDLE_ENV, e);
        throw WorkbookError("the ODBC driver manager cannot be used");
    }
    std::string in = Cp1252ToUtf8(connectString);
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    // SQL_DRIVER_NOPROMPT keeps the driver from opening a dialog; a connect string that lacks
    // something makes the call fail instead.
    const SQLRETURN rc = SQLDriverConnect(d, nullptr, reinterpret_cast<SQLCHAR *>(in.data()), static_cast<SQLSMALLINT>(in.size()),
                                          out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        const std::string why = Diagnostic(SQL_HANDLE_DBC, d);
        SQLFreeHandle(SQL_HANDLE_DBC, d);
        SQLFreeHandle(SQL_HANDLE_ENV, e);
        throw WorkbookError("cannot connect to the data source: " + why);
    }
    // The members are set only after success; until then the handles belong to this function,
    // which frees them on failure.
    env = e;
    dbc = d;
}

void OdbcSource::Close()
{
    // ODBC wants this order: disconnect, free the connection, then the environment it came from.
    // Setting the members to null makes a second Close do nothing.
    if (dbc) {
        SQLDisconnect(static_cast<SQLHDBC>(dbc));
        SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc));
        dbc = nullptr;
    }
    if (env) {
        SQLFreeHandle(SQL_HANDLE_ENV, static_cast<SQLHENV>(env));
        env = nullptr;
    }
}

CellRange OdbcSource::Run(const std::string &sql, CF1Book &book, int row, int col, bool columnNames)
{
    if (!dbc)
        throw WorkbookError("no data source is connected");
    Statement stmt;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(dbc), &stmt.handle)))
        throw WorkbookError("cannot run a query: " + Diagnostic(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc)));
    std::string text = Cp1252ToUtf8(sql);
    if (!SQL_SUCCEEDED(SQLExecDirect(stmt.handle, reinterpret_cast<SQLCHAR *>(text.data()), static_cast<SQLINTEGER>(text.size()))))
        throw WorkbookError("the query failed: " + Diagnostic(SQL_HANDLE_STMT, stmt.handle));
    SQLSMALLINT cols = 0;
    SQLNumResultCols(stmt.handle, &cols);
    // The start column itself counts, hence the + 1.
    if (cols > WB_MAX_COL - col + 1)
        throw WorkbookError("the query result has more columns than fit on the sheet");
    std::vector<bool> numeric(static_cast<size_t>(cols));
    std::vector<std::string> names(static_cast<size_t>(cols));
    for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(cols); ++c) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(stmt.handle, c, name, sizeof name, &nameLength, &type, &size, &digits, &nullable);
        numeric[c - 1u] = IsNumeric(type);
        names[c - 1u] = Utf8ToCp1252(reinterpret_cast<char *>(name));
    }
    // The whole result is read before any cell is written, so a result that
    // does not fit changes nothing.
    std::vector<std::vector<std::pair<bool, std::string>>> rows;
    // Rows from the start row to the last one of the sheet, less one for the line of names.
    const int room = WB_MAX_ROW - row + 1 - (columnNames ? 1 : 0);
    for (;;) {
        const SQLRETURN rc = SQLFetch(stmt.handle);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            throw WorkbookError("cannot fetch the query result: " + Diagnostic(SQL_HANDLE_STMT, stmt.handle));
        // Tested only once a further row has been fetched, so a result of exactly room rows is
        // accepted.
        if (static_cast<int>(rows.size()) >= room)
            throw WorkbookError("the query result has more rows than fit on the sheet");
        auto &fields = rows.emplace_back(static_cast<size_t>(cols));
        for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(cols); ++c) {
            auto &[present, value] = fields[c - 1u];
            present = FieldText(stmt.handle, c, value);
            value = Utf8ToCp1252(value);
        }
    }
    int r = row;
    if (columnNames) {
        for (int c = 0; c < cols; ++c)
            book.SetText(r, col + c, names[static_cast<size_t>(c)]);
        ++r;
    }
    for (const auto &fields : rows) {
        for (int c = 0; c < cols; ++c) {
            const auto &[present, value] = fields[static_cast<size_t>(c)];
            char *end = nullptr;
            // strtod runs only for a present value of a numeric column, so end stays null
            // otherwise. The number is used only if the whole text was read; a value with anything
            // left over is written as text.
            const double v = present && numeric[static_cast<size_t>(c)] ? std::strtod(value.c_str(), &end) : 0;
            if (!present || value.empty())
                book.SetText(r, col + c, "");
            else if (numeric[static_cast<size_t>(c)] && end && *end == '\0')
                book.SetNumber(r, col + c, v);
            else
                book.SetText(r, col + c, value);
        }
        ++r;
    }
    // r stands one past the last line written, hence r - 1. Without rows and names this is row -
    // 1.
    return CellRange{row, col, r - 1, col + cols - 1};
}
