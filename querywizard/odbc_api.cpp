#include "odbc_api.h"
#include <sql.h>
#include <sqlext.h>
#include <type_traits>
#include <vector>

static_assert(std::is_same_v<SQLLEN, CatalogIndicator>, "bound indicators must have the driver manager's width");
static_assert(std::is_same_v<SQLRETURN, odbc::Return>);
static_assert(SQL_C_CHAR == odbc::C_CHAR && SQL_C_SSHORT == odbc::C_SSHORT && SQL_C_SLONG == odbc::C_SLONG);
static_assert(SQL_ACCESS_MODE == odbc::ACCESS_MODE && SQL_LOGIN_TIMEOUT == odbc::LOGIN_TIMEOUT &&
              SQL_ASYNC_ENABLE == odbc::ASYNC_ENABLE && SQL_DRIVER_COMPLETE == odbc::DRIVER_COMPLETE);
static_assert(SQL_CLOSE == odbc::CLOSE && SQL_DROP == odbc::DROP && SQL_UNBIND == odbc::UNBIND);

// The 2.x calls are what the session is written against; the driver
// manager still maps them.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace odbc {

namespace {

SQLCHAR *Text(const char *text) { return reinterpret_cast<SQLCHAR *>(const_cast<char *>(text)); }
SQLSMALLINT Length(const char *text) { return text ? SQL_NTS : 0; }

} // namespace

Return AllocEnv(Handle *env) { return SQLAllocEnv(reinterpret_cast<SQLHENV *>(env)); }
Return AllocConnect(Handle env, Handle *dbc) { return SQLAllocConnect(env, reinterpret_cast<SQLHDBC *>(dbc)); }
Return AllocStmt(Handle dbc, Handle *stmt) { return SQLAllocStmt(dbc, reinterpret_cast<SQLHSTMT *>(stmt)); }
Return FreeEnv(Handle env) { return SQLFreeEnv(env); }
Return FreeConnect(Handle dbc) { return SQLFreeConnect(dbc); }
Return FreeStmt(Handle stmt, uint16_t option) { return SQLFreeStmt(stmt, option); }
Return Disconnect(Handle dbc) { return SQLDisconnect(dbc); }

Return SetConnectOption(Handle dbc, uint16_t option, uint64_t value)
{
    return SQLSetConnectOption(dbc, option, static_cast<SQLULEN>(value));
}

Return SetStmtOption(Handle stmt, uint16_t option, uint64_t value)
{
    return SQLSetStmtOption(stmt, option, static_cast<SQLULEN>(value));
}

Return DriverConnect(Handle dbc, void *window, const std::string &in, std::string &out, int16_t outMax,
                     uint16_t completion)
{
    std::vector<SQLCHAR> buffer(static_cast<size_t>(outMax) + 1, 0);
    SQLSMALLINT length = 0;
    const Return result = SQLDriverConnect(dbc, window, Text(in.c_str()), SQL_NTS, buffer.data(), outMax, &length,
                                           completion);
    out = reinterpret_cast<const char *>(buffer.data());
    return result;
}

Return DataSources(Handle env, uint16_t direction, std::string &name, int16_t nameMax, std::string &description,
                   int16_t descriptionMax)
{
    std::vector<SQLCHAR> nameBuffer(static_cast<size_t>(nameMax) + 1, 0);
    std::vector<SQLCHAR> descriptionBuffer(static_cast<size_t>(descriptionMax) + 1, 0);
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    const Return result = SQLDataSources(env, direction, nameBuffer.data(), nameMax, &nameLength,
                                         descriptionBuffer.data(), descriptionMax, &descriptionLength);
    name = reinterpret_cast<const char *>(nameBuffer.data());
    description = reinterpret_cast<const char *>(descriptionBuffer.data());
    return result;
}

Return GetInfoText(Handle dbc, uint16_t type, std::string &text, int16_t bufferSize)
{
    std::vector<char> buffer(static_cast<size_t>(bufferSize) + 1, 0);
    SQLSMALLINT length = 0;
    const Return result = SQLGetInfo(dbc, type, buffer.data(), bufferSize, &length);
    text = Succeeded(result) ? std::string(buffer.data()) : std::string();
    return result;
}

Return GetInfoNumber(Handle dbc, uint16_t type, void *value, int16_t size)
{
    SQLSMALLINT length = 0;
    return SQLGetInfo(dbc, type, value, size, &length);
}

Return GetFunctions(Handle dbc, uint16_t function, uint16_t *supported)
{
    return SQLGetFunctions(dbc, function, supported);
}

Return Tables(Handle stmt, const char *qualifier, const char *owner, const char *name, const char *types)
{
    return SQLTables(stmt, Text(qualifier), Length(qualifier), Text(owner), Length(owner), Text(name), Length(name),
                     Text(types), Length(types));
}

Return Columns(Handle stmt, const char *qualifier, const char *owner, const char *table, const char *column)
{
    return SQLColumns(stmt, Text(qualifier), Length(qualifier), Text(owner), Length(owner), Text(table), Length(table),
                      Text(column), Length(column));
}

Return BindCol(Handle stmt, uint16_t column, int16_t cType, void *buffer, CatalogIndicator size,
               CatalogIndicator *indicator)
{
    return SQLBindCol(stmt, column, cType, buffer, size, indicator);
}

Return Fetch(Handle stmt) { return SQLFetch(stmt); }

Return ExecDirect(Handle stmt, const std::string &text)
{
    return SQLExecDirect(stmt, Text(text.c_str()), static_cast<SQLINTEGER>(text.size()));
}

Return Error(Handle env, Handle dbc, Handle stmt, std::string &state, int32_t &nativeError, std::string &message,
             int16_t messageMax)
{
    SQLCHAR stateBuffer[SQL_SQLSTATE_SIZE + 1] = {};
    std::vector<SQLCHAR> messageBuffer(static_cast<size_t>(messageMax) + 1, 0);
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    const Return result = SQLError(env, dbc, stmt, stateBuffer, &native, messageBuffer.data(), messageMax, &length);
    state = reinterpret_cast<const char *>(stateBuffer);
    message = reinterpret_cast<const char *>(messageBuffer.data());
    nativeError = native;
    return result;
}

} // namespace odbc
