/*
 * Opens one ODBC connection, executes the statements in order until one fails, and releases the
 * handles in reverse order of their making.
 */
#include "sql_statements.h"
#include <sql.h>
#include <sqlext.h>

bool RunSqlStatements(const std::string &connect, const std::vector<std::string> &statements, std::string &failed)
{
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    SQLHSTMT stmt = nullptr;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    // ODBC requires the version to be set before a connection handle is allocated.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    std::string in = connect;
    bool ok = SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR *>(in.data()), SQL_NTS, nullptr,
                                             0, nullptr, SQL_DRIVER_NOPROMPT));
    if (!ok)
        failed = connect;
    if (ok) {
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
        // Each statement is copied because ODBC takes non-const text. Once ok is false the rest
        // are skipped, so failed keeps the first failure.
        for (std::string s : statements)
            if (ok && !SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR *>(s.data()), SQL_NTS))) {
                ok = false;
                failed = s;
            }
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        SQLDisconnect(dbc);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return ok;
}
