// The driver manager and the drivers speak UTF-8; the library's texts are
// Windows-1252, as the model's are. Every text is converted here, on its way
// to the driver and back, bound text columns included.
#include "odbc_api.h"
#include "platform/text_codec.h"
#include <sql.h>
#include <sqlext.h>
#include <cstring>
#include <map>
#include <type_traits>
#include <vector>

// The driver writes through the indicator pointers at each fetch, so a narrower type would let it
// write past the variable.
static_assert(std::is_same_v<SQLLEN, CatalogIndicator>, "bound indicators must have the driver manager's width");
static_assert(std::is_same_v<SQLRETURN, odbc::Return>);
// The numbers repeated in odbc_api.h are tied to the driver manager's headers here; a difference
// stops the build.
static_assert(SQL_C_CHAR == odbc::C_CHAR && SQL_C_SSHORT == odbc::C_SSHORT && SQL_C_SLONG == odbc::C_SLONG);
static_assert(SQL_ACCESS_MODE == odbc::ACCESS_MODE && SQL_LOGIN_TIMEOUT == odbc::LOGIN_TIMEOUT &&
              SQL_ASYNC_ENABLE == odbc::ASYNC_ENABLE && SQL_DRIVER_COMPLETE == odbc::DRIVER_COMPLETE);
static_assert(SQL_CLOSE == odbc::CLOSE && SQL_DROP == odbc::DROP && SQL_UNBIND == odbc::UNBIND);

// The 2.x calls are what the session is written against; the driver
// manager still maps them.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace odbc {

namespace {

// The API declares its input texts without const; use this only for arguments the driver reads.
SQLCHAR *Text(const char *text) { return reinterpret_cast<SQLCHAR *>(const_cast<char *>(text)); }

std::string ToDriver(std::string_view text) { return AnsiToQString(text).toUtf8().toStdString(); }
std::string FromDriver(const char *text) { return QStringToAnsi(QString::fromUtf8(text)); }

// A text argument that may be null, in the driver's encoding.
class DriverText {
public:
    // Owns the converted copy, so the pointer from Get is valid only while this object lives.
    // Tables and Columns keep theirs in locals until the call has returned.
    explicit DriverText(const char *text) : present(text != nullptr), utf8(text ? ToDriver(text) : std::string()) {}
    // Null stays apart from empty: in the catalog calls null sets no restriction, while an empty
    // text is a value to match.
    SQLCHAR *Get() { return present ? Text(utf8.c_str()) : nullptr; }
    SQLSMALLINT Length() const { return present ? SQL_NTS : 0; }

private:
    bool present;
    std::string utf8;
};

// A text column bound to a buffer of the caller: converted after each fetch.
struct BoundText {
    uint16_t column;
    // Belongs to the caller and must stay valid until the column is unbound, since each fetch
    // writes to it.
    char *buffer;
    // Size of the buffer in bytes, terminating zero included.
    CatalogIndicator size;
    CatalogIndicator *indicator;
};

// Text bindings by statement handle. FreeStmt removes an entry when its bindings end, because a
// later statement may get the same handle value.
std::map<Handle, std::vector<BoundText>> &BoundTexts()
{
    static std::map<Handle, std::vector<BoundText>> bound;
    return bound;
}

void RememberBinding(Handle stmt, const BoundText &text)
{
    std::vector<BoundText> &columns = BoundTexts()[stmt];
    // Binding a column again replaces its entry, and a null buffer or a size of 0 just removes it.
    // If column 3 was bound as text and is now bound as a number, its bytes are no longer treated
    // as text.
    std::erase_if(columns, [&](const BoundText &other) { return other.column == text.column; });
    if (text.buffer && text.size > 0)
        columns.push_back(text);
}

// The fetched value in place: Windows-1252 never takes more bytes than UTF-8.
void ConvertFetched(const BoundText &text)
{
    // For a null value the driver leaves the buffer alone, so it may still hold an earlier row's
    // converted text.
    if (*text.indicator == SQL_NULL_DATA)
        return;
    text.buffer[text.size - 1] = '\0'; // a cut value ends at the buffer's end
    const std::string converted = FromDriver(text.buffer);
    std::memcpy(text.buffer, converted.c_str(), converted.size() + 1);
    // The indicator follows the shorter text: "café" arrives as 5 bytes and becomes 4. For a cut
    // value the driver's full length, which is at least the buffer size, is kept, so that the
    // caller can still see the cut.
    if (*text.indicator != SQL_NO_TOTAL && *text.indicator < text.size)
        *text.indicator = static_cast<CatalogIndicator>(converted.size());
}

} // namespace

Return AllocEnv(Handle *env) { return SQLAllocEnv(reinterpret_cast<SQLHENV *>(env)); }
Return AllocConnect(Handle env, Handle *dbc) { return SQLAllocConnect(env, reinterpret_cast<SQLHDBC *>(dbc)); }
Return AllocStmt(Handle dbc, Handle *stmt) { return SQLAllocStmt(dbc, reinterpret_cast<SQLHSTMT *>(stmt)); }
Return FreeEnv(Handle env) { return SQLFreeEnv(env); }
Return FreeConnect(Handle dbc) { return SQLFreeConnect(dbc); }
Return FreeStmt(Handle stmt, uint16_t option)
{
    // CLOSE only ends the cursor and leaves the columns bound, so their entries must stay for the
    // next result.
    if (option == SQL_UNBIND || option == SQL_DROP)
        BoundTexts().erase(stmt);
    return SQLFreeStmt(stmt, option);
}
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
    // The extra zero byte ends the text even if all outMax bytes are filled.
    std::vector<SQLCHAR> buffer(static_cast<size_t>(outMax) + 1, 0);
    SQLSMALLINT length = 0;
    const std::string text = ToDriver(in);
    const Return result = SQLDriverConnect(dbc, window, Text(text.c_str()), SQL_NTS, buffer.data(), outMax, &length,
                                           completion);
    // Set whatever the result is; if the driver wrote nothing, the zeroed buffer gives an empty
    // text.
    out = FromDriver(reinterpret_cast<const char *>(buffer.data()));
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
    // At the end of the list the zeroed buffers yield two empty texts with NO_DATA.
    name = FromDriver(reinterpret_cast<const char *>(nameBuffer.data()));
    description = FromDriver(reinterpret_cast<const char *>(descriptionBuffer.data()));
    return result;
}

Return GetInfoText(Handle dbc, uint16_t type, std::string &text, int16_t bufferSize)
{
    std::vector<char> buffer(static_cast<size_t>(bufferSize) + 1, 0);
    SQLSMALLINT length = 0;
    const Return result = SQLGetInfo(dbc, type, buffer.data(), bufferSize, &length);
    // Anything but success gives an empty text, so callers may ignore the result when empty is a
    // good enough answer.
    text = Succeeded(result) ? FromDriver(buffer.data()) : std::string();
    return result;
}

Return GetInfoNumber(Handle dbc, uint16_t type, void *value, int16_t size)
{
    SQLSMALLINT length = 0;
    // On failure the value may stay untouched, so the caller should preset it.
    return SQLGetInfo(dbc, type, value, size, &length);
}

Return GetFunctions(Handle dbc, uint16_t function, uint16_t *supported)
{
    return SQLGetFunctions(dbc, function, supported);
}

Return Tables(Handle stmt, const char *qualifier, const char *owner, const char *name, const char *types)
{
    DriverText q(qualifier), o(owner), n(name), t(types);
    return SQLTables(stmt, q.Get(), q.Length(), o.Get(), o.Length(), n.Get(), n.Length(), t.Get(), t.Length());
}

Return Columns(Handle stmt, const char *qualifier, const char *owner, const char *table, const char *column)
{
    DriverText q(qualifier), o(owner), t(table), c(column);
    return SQLColumns(stmt, q.Get(), q.Length(), o.Get(), o.Length(), t.Get(), t.Length(), c.Get(), c.Length());
}

Return BindCol(Handle stmt, uint16_t column, int16_t cType, void *buffer, CatalogIndicator size,
               CatalogIndicator *indicator)
{
    const Return result = SQLBindCol(stmt, column, cType, buffer, size, indicator);
    // Only text with an indicator is converted, because ConvertFetched reads the length and the
    // null mark from it.
    const bool text = cType == C_CHAR && indicator;
    // Done only once the driver has accepted the binding. Other column types pass a null buffer,
    // which clears an earlier text entry for the column.
    if (Succeeded(result))
        RememberBinding(stmt, {column, text ? static_cast<char *>(buffer) : nullptr, size, indicator});
    return result;
}

Return Fetch(Handle stmt)
{
    const Return result = SQLFetch(stmt);
    // Only a new row is converted. After NO_DATA the buffers still hold the previous row in
    // Windows-1252, and decoding that as UTF-8 again would spoil it.
    if (Succeeded(result))
        if (const auto bound = BoundTexts().find(stmt); bound != BoundTexts().end())
            for (const BoundText &text : bound->second)
                ConvertFetched(text);
    return result;
}

Return ExecDirect(Handle stmt, const std::string &text)
{
    const std::string utf8 = ToDriver(text);
    // The length counts the converted bytes, not those of the argument: "é" is 1 byte before and 2
    // after.
    return SQLExecDirect(stmt, Text(utf8.c_str()), static_cast<SQLINTEGER>(utf8.size()));
}

Return Error(Handle env, Handle dbc, Handle stmt, std::string &state, int32_t &nativeError, std::string &message,
             int16_t messageMax)
{
    SQLCHAR stateBuffer[SQL_SQLSTATE_SIZE + 1] = {};
    std::vector<SQLCHAR> messageBuffer(static_cast<size_t>(messageMax) + 1, 0);
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // If no diagnostic is found, the preset buffers give empty texts and a native error of 0.
    const Return result = SQLError(env, dbc, stmt, stateBuffer, &native, messageBuffer.data(), messageMax, &length);
    state = reinterpret_cast<const char *>(stateBuffer);
    message = FromDriver(reinterpret_cast<const char *>(messageBuffer.data()));
    nativeError = native;
    return result;
}

} // namespace odbc
