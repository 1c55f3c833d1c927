// The session's handles, connects, driver information and errors. The
// catalog (tables and columns) is in odbc_session_catalog.cpp.
#include "odbc_session.h"
#include "kelm_text.h"
#include "platform/odbc_connect_string.h"
#include "message_box.h"
#include "prompt_expand.h"
#include "query_messages.h"
#include "sql_exception.h"
#include "sql_table.h"
#include "string_table.h"

namespace {

// The buffer for the completed string gets one byte more than this, 2048 in all.
constexpr int16_t CONNECT_OUTPUT_MAX = 2047;
constexpr int16_t INFO_TEXT_BUFFER = 260;
constexpr int16_t DATABASE_NAME_BUFFER = 2048;
constexpr int16_t ERROR_MESSAGE_MAX = 511;
// Login timeouts are in seconds; a reconnect is given far longer than a first open.
constexpr uint64_t OPEN_LOGIN_TIMEOUT = 60;
constexpr uint64_t RECONNECT_LOGIN_TIMEOUT = 1000;
constexpr const char *CONNECT_REFUSED_STATE = "HY000"; // general error: nothing reached the driver

// Information types and function numbers asked of the driver.
enum : uint16_t {
    INFO_DATA_SOURCE_NAME = 2,
    INFO_SEARCH_PATTERN_ESCAPE = 14,
    INFO_SQL_CONFORMANCE = 15,
    INFO_DATABASE_NAME = 16,
    INFO_DBMS_NAME = 17,
    INFO_IDENTIFIER_QUOTE = 29,
    INFO_OUTER_JOINS = 38,
    INFO_OWNER_TERM = 39,
    INFO_QUALIFIER_SEPARATOR = 41,
    INFO_QUALIFIER_TERM = 42,
    INFO_CONVERT_FUNCTIONS = 48,
    INFO_NUMERIC_FUNCTIONS = 49,
    INFO_STRING_FUNCTIONS = 50,
    INFO_SYSTEM_FUNCTIONS = 51,
    INFO_TIMEDATE_FUNCTIONS = 52,
    INFO_CORRELATION_NAME = 74,
    INFO_OWNER_USAGE = 91,
    INFO_QUALIFIER_USAGE = 92,
    INFO_QUALIFIER_LOCATION = 114,
    INFO_OUTER_JOIN_CAPABILITIES = 115,
    FUNCTION_COLUMN_PRIVILEGES = 56,
    FUNCTION_EXTENDED_FETCH = 59,
    FUNCTION_TABLE_PRIVILEGES = 70,
};

// Position of the first match without regard to case, or npos: "pwd" is found at 6 in
// "DSN=a;PWD=b".
size_t FindNoCase(std::string_view text, std::string_view what)
{
    if (what.size() > text.size())
        return std::string_view::npos;
    for (size_t at = 0; at + what.size() <= text.size(); ++at)
        if (EqualsNoCase(text.substr(at, what.size()), what))
            return at;
    return std::string_view::npos;
}

bool HasText(const char *text) { return text && *text; }

std::string TextOf(const char *text) { return text ? text : ""; }

// Made on first use, so that SetConnectCheck works even during static initialisation.
ConnectCheck &TheConnectCheck()
{
    static ConnectCheck check;
    return check;
}

} // namespace

// The check runs before each driver connect and stops it by throwing; an empty one switches the
// step off.
void SetConnectCheck(ConnectCheck check) { TheConnectCheck() = std::move(check); }

CODBCSession::CODBCSession() = default;

CODBCSession::~CODBCSession()
{
    // Disconnect releases the handles in the order ODBC asks for and does nothing for those never
    // allocated.
    Disconnect();
    RemoveAllTables();
}

// ---- results and errors ----

void CODBCSession::Check(odbc::Return result)
{
    // Kept before anything can throw, because RaiseError decides by this value.
    lastResult = result;
    // A warning counts as success: its text is fetched and dropped.
    if (result == odbc::SUCCESS_WITH_INFO) {
        std::string message;
        GetPendingMessage(message);
    } else if (result != odbc::SUCCESS) {
        RaiseError();
    }
}

void CODBCSession::RaiseError()
{
    // An invalid handle cannot be asked for a diagnostic, so the text is fixed.
    if (lastResult == odbc::INVALID_HANDLE)
        throw CSQLException("Invalid environment or connection handle specified.", "0000", 0);
    // Other codes, such as NO_DATA, raise nothing; callers must still look at the result.
    if (lastResult != odbc::ERROR_RESULT)
        return;
    std::string state;
    std::string message;
    int32_t nativeError = 0;
    // Without a readable diagnostic this returns normally, which is why callers go on to return
    // lastResult after calling it.
    if (odbc::Succeeded(odbc::Error(environment, connection, statement, state, nativeError, message, ERROR_MESSAGE_MAX)))
        throw CSQLException(message, state, nativeError);
}

void CODBCSession::GetPendingMessage(std::string &message)
{
    std::string state;
    int32_t nativeError = 0;
    // Cleared on failure, so that an empty message reliably means there is nothing to show.
    if (!odbc::Succeeded(odbc::Error(environment, connection, statement, state, nativeError, message, 259)))
        message.clear();
}

// ---- handles ----

void CODBCSession::AllocEnvironment()
{
    // Handles are allocated once and then reused, so each connect may call these methods again.
    // The order is environment, connection, statement, as each is made from the one before.
    if (!environment)
        Check(odbc::AllocEnv(&environment));
}

void CODBCSession::AllocConnection()
{
    if (!connection)
        Check(odbc::AllocConnect(environment, &connection));
}

void CODBCSession::AllocStatement()
{
    if (statement)
        return;
    // Needs an open connection, so it is called only after the connect has succeeded.
    Check(odbc::AllocStmt(connection, &statement));
    // With asynchronous execution off, a call has finished when it returns. The result is ignored,
    // so a driver that rejects the option is no error.
    odbc::SetStmtOption(statement, odbc::ASYNC_ENABLE, odbc::ASYNC_ENABLE_OFF);
}

void CODBCSession::FreeStatement(uint16_t option)
{
    // A missing statement is recorded as an error result but never thrown.
    if (!statement) {
        lastResult = odbc::ERROR_RESULT;
        return;
    }
    lastResult = odbc::FreeStmt(statement, option);
    // Only DROP ends the handle itself; after CLOSE or UNBIND it is used again.
    if (option == odbc::DROP)
        statement = nullptr;
}

void CODBCSession::ResetStatement()
{
    // Unbinding keeps the next result from being written into the previous caller's buffers, and
    // closing ends a cursor that would block a new execution.
    FreeStatement(odbc::UNBIND);
    FreeStatement(odbc::CLOSE);
}

void CODBCSession::FreeConnection()
{
    lastResult = connection ? odbc::FreeConnect(connection) : odbc::ERROR_RESULT;
    // Forgotten even when freeing fails, so that the next connect allocates a new handle.
    connection = nullptr;
}

void CODBCSession::FreeEnvironment()
{
    lastResult = environment ? odbc::FreeEnv(environment) : odbc::ERROR_RESULT;
    environment = nullptr;
}

void CODBCSession::Disconnect()
{
    // ODBC wants the statement gone before the connection and the connection before the
    // environment. Each step tests its own handle, so a second call does nothing.
    if (statement)
        FreeStatement(odbc::DROP);
    if (connected) {
        lastResult = odbc::Disconnect(connection);
        connected = 0;
    }
    if (connection)
        FreeConnection();
    if (environment)
        FreeEnvironment();
}

// ---- connecting ----

int CODBCSession::BuildConnectString(std::string &out, const char *name, const char *user, const char *password) const
{
    // Items are appended to out, so callers pass an empty string. Null and empty values are left
    // out: the name "Sales" with an empty user and a null password gives the data source item
    // alone.
    const std::pair<UINT, const char *> items[] = {
        {IDS_DSN_KEYWORD, name}, {IDS_UID_KEYWORD, user}, {IDS_PWD_KEYWORD, password}};
    for (const auto &[keyword, value] : items)
        if (value && *value)
            out += QwLoadString(keyword) + value + ";";
    return static_cast<int>(out.size());
}

void CODBCSession::SetConnectOptions(uint64_t loginTimeout, bool showInformation)
{
    // These options are set before connecting, since a login timeout only affects a connect still
    // to come.
    if (!odbc::Succeeded(odbc::SetConnectOption(connection, odbc::ACCESS_MODE, odbc::MODE_READ_ONLY)))
        return;
    if (odbc::SetConnectOption(connection, odbc::LOGIN_TIMEOUT, loginTimeout) == odbc::SUCCESS_WITH_INFO) {
        std::string message;
        GetPendingMessage(message);
        // OpenDataSource shows the driver's remark to the user; Connect passes false and stays
        // silent.
        if (showInformation && !message.empty())
            QwMessageBox(message);
    }
}

// A driver that needs a user or a password the connect string lacks refuses
// here (nothing on Linux shows a driver's login dialog); step 1 asks for them
// and opens again with them.
//
// The connect string may come from a query file, so only the items
// odbc_connect_string.h allows reach the driver; a refused one throws. Of
// the driver's completed string only those items are kept, so that the
// string stored, shown and used to reconnect passes the same check. A
// refused string is not kept: the next connect builds a new one.
odbc::Return CODBCSession::DriverConnect(std::string &completed)
{
    if (std::string why; !IsConnectStringAllowed(connectString, &why)) {
        connectString.clear();
        lastResult = odbc::ERROR_RESULT;
        throw CSQLException(why, CONNECT_REFUSED_STATE, 0);
    }
    // The result is set to an error before the check runs, so a check that throws leaves the
    // session marked as failed.
    if (ConnectCheck &check = TheConnectCheck()) {
        lastResult = odbc::ERROR_RESULT;
        check(connectString);
    }
    // The null window leaves a driver no parent for a dialog of its own.
    lastResult = odbc::DriverConnect(connection, nullptr, connectString, completed, CONNECT_OUTPUT_MAX,
                                     odbc::DRIVER_COMPLETE);
    completed = KeepAllowedConnectItems(completed);
    if (lastResult == odbc::SUCCESS_WITH_INFO) {
        std::string message;
        GetPendingMessage(message);
    }
    return lastResult;
}

int CODBCSession::OpenDataSource(const char *name, const char *user, const char *pwd)
{
    lastResult = odbc::ERROR_RESULT;
    AllocEnvironment();
    AllocConnection();
    const std::string newName = name ? name : "";
    // Names are compared without regard to case, so opening "SALES" after "Sales" keeps the tables
    // and the connect string. Any other name drops the old login, both strings and the tables.
    if (!EqualsNoCase(newName, dataSourceName)) {
        dataSourceName = newName;
        userName = user ? user : "";
        password = pwd ? pwd : "";
        connectString.clear();
        fullConnectString.clear();
        RemoveAllTables();
    } else if ((HasText(user) || HasText(pwd)) && (userName != TextOf(user) || password != TextOf(pwd))) {
        // A login given after a refusal replaces the refused string's; the
        // same login keeps the string (a query file's reaches its database).
        userName = TextOf(user);
        password = TextOf(pwd);
        connectString.clear();
    }
    // A string kept from an earlier open, or set beforehand, is used in place of one built from
    // the arguments.
    if (connectString.empty())
        BuildConnectString(connectString, name, user, pwd);
    SetConnectOptions(OPEN_LOGIN_TIMEOUT, true);

    std::string completed;
    odbc::Return result = odbc::ERROR_RESULT;
    try {
        result = DriverConnect(completed);
    } catch (const CSQLException &) {
        // Handled before the general case below, so that the caller sees the reason for the
        // refusal and not just the message about a failed connect.
        throw; // a refused connect string
    } catch (...) {
        QwMessageBox(QwLoadString(IDS_FAILED_IN_CONNECT));
        return CONNECT_MANAGER_FAILED;
    }
    if (result == odbc::ERROR_RESULT || result == odbc::INVALID_HANDLE) {
        // Normally throws; the return below is reached only when no diagnostic could be read.
        RaiseError();
        return lastResult;
    }
    // NO_DATA means the connect was cancelled; the code returned tells whether a completed string
    // came back.
    if (result == odbc::NO_DATA)
        return completed.empty() ? CONNECT_CANCELLED_NOTHING : CONNECT_CANCELLED;
    // Set before anything below can throw, so that Disconnect will still close the connection.
    connected = 1;

    connectString = completed;
    // Takes the database item out of connectString; the full string stays in fullConnectString.
    const std::string databaseFile = ExtractDatabaseFile(connectString, TRUE);
    AllocStatement();
    // The same rule as a reconnect's, so that reconnecting to this database
    // keeps its tables.
    if (!GetDatabaseName(databaseName))
        databaseName = databaseFile;
    ReadDriverInfo();
    LoadTablesAfterConnect(true);
    // No tables is reported as a cancelled connect, although the connection itself stays open.
    if (tables.IsEmpty()) {
        lastResult = CONNECT_CANCELLED;
        return lastResult;
    }
    sourceChanged = 0;
    // The calls since the connect have overwritten lastResult, so the connect's own result is put
    // back.
    lastResult = result;
    return result;
}

// Loads the tables of a new connection; without any the user is told, and
// an error while loading leaves no tables behind.
void CODBCSession::LoadTablesAfterConnect(bool ownerBox)
{
    // ownerBox is true for an open and false for a reconnect. After a failed reconnect the source
    // name is forgotten, so that opening the source by name starts afresh with a new string.
    try {
        LoadTables();
    } catch (...) {
        RemoveAllTables();
        if (!ownerBox)
            dataSourceName.clear();
        throw;
    }
    if (tables.IsEmpty()) {
        QwMessageBox(QwLoadString(IDS_NO_TABLES), ownerBox ? QwBoxIcon::exclamation : QwBoxIcon::none);
        RemoveAllTables();
        if (!ownerBox)
            dataSourceName.clear();
    }
}

int CODBCSession::Connect()
{
    lastResult = odbc::ERROR_RESULT;
    AllocEnvironment();
    AllocConnection();
    if (connectString.empty())
        return lastResult;
    // Without a password item the driver is to ask for one.
    if (FindNoCase(connectString, QwLoadString(IDS_PWD_KEYWORD)) == std::string::npos) {
        // The new string holds only the source name and the user; other items of the old one are
        // not carried over.
        connectString.clear();
        BuildConnectString(connectString, dataSourceName.c_str(), userName.c_str(), nullptr);
    }
    SetConnectOptions(RECONNECT_LOGIN_TIMEOUT, false);

    std::string completed;
    // Nothing is caught here, so whatever the connect throws reaches the caller.
    const odbc::Return result = DriverConnect(completed);
    if (result == odbc::NO_DATA)
        return completed.empty() ? CONNECT_CANCELLED_NOTHING : CONNECT_CANCELLED;
    if (!odbc::Succeeded(result)) {
        RaiseError();
        return lastResult;
    }
    connected = 1;
    connectString = completed;
    AllocStatement();

    std::string newName;
    // Works on a copy without removing the item, as connectString keeps it until the end of this
    // method.
    if (!GetDatabaseName(newName)) {
        std::string copy = connectString;
        newName = ExtractDatabaseFile(copy, FALSE);
    }
    int answer = result;
    // Reaching the same database again keeps the tables, so pointers to them stay valid. Another
    // one drops them and reads the driver information anew.
    if (!EqualsNoCase(newName, databaseName)) {
        RemoveAllTables();
        databaseName = newName;
        ReadDriverInfo();
        // Told before the new tables are loaded, so that what was built on the old ones can go
        // first; the joins page resets its joins on this code.
        if (ownerWindow)
            ownerWindow->OnQueryChanged(QC_SOURCE_CHANGED, 0);
        LoadTablesAfterConnect(false);
        if (tables.IsEmpty())
            answer = CONNECT_CANCELLED;
    } else if (tables.IsEmpty()) {
        // The same database, but nothing loaded from it: again reported as cancelled.
        answer = CONNECT_CANCELLED;
    }
    ExtractDatabaseFile(connectString, TRUE);
    sourceChanged = 0;
    // Replaces the result of the calls made since the connect.
    lastResult = static_cast<int16_t>(answer);
    return answer;
}

std::string CODBCSession::ExtractDatabaseFile(std::string &connect, BOOL remove)
{
    // Saved on each call, even when there is no database item.
    fullConnectString = connect;
    const size_t key = connect.find(QwLoadString(IDS_DBQ_KEYWORD));
    if (key == std::string::npos)
        return {};
    // The item runs from the separator before the keyword to the one after it. With the keyword
    // "DBQ=", "DSN=a;DBQ=x.mdb;UID=b" has the key at 6 and separators at 5 and 15; the value is
    // "x.mdb" and removal leaves "DSN=a;UID=b". A key at 0 is tested first because key - 1 would
    // wrap around.
    const size_t leading = key == 0 ? std::string::npos : connect.rfind(';', key - 1);
    const size_t begin = leading == std::string::npos ? 0 : leading + 1;
    const size_t trailing = connect.find(';', key);
    const size_t end = trailing == std::string::npos ? connect.size() : trailing;
    const std::string item = connect.substr(begin, end - begin);
    const std::string value = item.substr(item.rfind('=') + 1);
    if (remove)
        connect = connect.substr(0, leading == std::string::npos ? 0 : leading) + connect.substr(end);
    return value;
}

BOOL CODBCSession::GetDatabaseName(std::string &name)
{
    if (!connection)
        return FALSE;
    // An empty name counts as no answer, so both connects then fall back to the file named in the
    // connect string.
    return odbc::Succeeded(odbc::GetInfoText(connection, INFO_DATABASE_NAME, name, DATABASE_NAME_BUFFER)) &&
           !name.empty();
}

int CODBCSession::GetFirstDataSource(std::string &name, std::string &description)
{
    AllocEnvironment();
    // FETCH_FIRST starts the list over, and GetNextDataSource goes on from the position kept with
    // the environment. Results are returned and not raised, since NO_DATA simply marks the end.
    lastResult = odbc::DataSources(environment, odbc::FETCH_FIRST, name, 32, description, 2048);
    return lastResult;
}

int CODBCSession::GetNextDataSource(std::string &name, std::string &description)
{
    AllocEnvironment();
    lastResult = odbc::DataSources(environment, odbc::FETCH_NEXT, name, 32, description, 2048);
    return lastResult;
}

// ---- driver information ----

void CODBCSession::ReadDriverTexts()
{
    auto text = [this](uint16_t type) {
        std::string answer;
        // The result is ignored: an item the driver does not answer becomes an empty text.
        odbc::GetInfoText(connection, type, answer, INFO_TEXT_BUFFER);
        return answer;
    };
    // A driver without quoted identifiers answers with one blank, which trimming turns into an
    // empty text.
    info.identifierQuote = TrimBlanks(text(INFO_IDENTIFIER_QUOTE));
    info.ownerTerm = text(INFO_OWNER_TERM);
    info.qualifierTerm = text(INFO_QUALIFIER_TERM);
    info.qualifierSeparator = TrimBlanks(text(INFO_QUALIFIER_SEPARATOR));
    info.escapeText = text(INFO_SEARCH_PATTERN_ESCAPE);
    info.dataSourceTitle = text(INFO_DATA_SOURCE_NAME);
    info.dbmsName = text(INFO_DBMS_NAME);
}

void CODBCSession::ReadDriverNumbers()
{
    // ODBC fixes the width of each numeric answer, so an item must be read with the matching
    // helper. Both start from 0, which remains if the driver gives no answer.
    auto number16 = [this](uint16_t type) {
        uint16_t value = 0;
        odbc::GetInfoNumber(connection, type, &value, sizeof value);
        return value;
    };
    auto number32 = [this](uint16_t type) {
        uint32_t value = 0;
        odbc::GetInfoNumber(connection, type, &value, sizeof value);
        return value;
    };
    info.sqlConformance = number16(INFO_SQL_CONFORMANCE);
    info.ownerUsage = number32(INFO_OWNER_USAGE);
    info.qualifierUsage = number32(INFO_QUALIFIER_USAGE);
    info.qualifierLocation = number16(INFO_QUALIFIER_LOCATION);
    info.correlationNames = number16(INFO_CORRELATION_NAME);

    std::string outerJoins;
    odbc::GetInfoText(connection, INFO_OUTER_JOINS, outerJoins, INFO_TEXT_BUFFER);
    // Only an answer starting with Y counts as support for outer joins.
    info.outerJoins = !outerJoins.empty() && outerJoins[0] == 'Y';
    info.outerJoinCapabilities = 0;
    if (info.outerJoins) {
        info.outerJoinCapabilities = number32(INFO_OUTER_JOIN_CAPABILITIES);
        // A driver may claim outer joins yet report no capabilities; 0 then becomes 3, the bits 1
        // and 2 together.
        if (info.outerJoinCapabilities == 0)
            info.outerJoinCapabilities = 3; // left and right outer joins
    }
    info.numericFunctions = number32(INFO_NUMERIC_FUNCTIONS);
    info.stringFunctions = number32(INFO_STRING_FUNCTIONS);
    info.timeDateFunctions = number32(INFO_TIMEDATE_FUNCTIONS);
    info.convertFunctions = number32(INFO_CONVERT_FUNCTIONS);
    info.systemFunctions = number32(INFO_SYSTEM_FUNCTIONS);
}

void CODBCSession::ReadFunctionSupport()
{
    auto supported = [this](uint16_t function) {
        uint16_t answer = 0;
        odbc::GetFunctions(connection, function, &answer);
        // Any nonzero answer becomes 1, and a failed call leaves 0.
        return static_cast<int32_t>(answer != 0);
    };
    info.tablePrivileges = supported(FUNCTION_TABLE_PRIVILEGES);
    info.columnPrivileges = supported(FUNCTION_COLUMN_PRIVILEGES);
    info.extendedFetch = supported(FUNCTION_EXTENDED_FETCH);
    // Relies on the title that ReadDriverTexts has stored.
    if (info.extendedFetch && EqualsNoCase(info.dataSourceTitle, QwLoadString(IDS_ORACLE_DRIVER)))
        info.extendedFetch = 0;
}

void CODBCSession::ReadDriverInfo()
{
    // The texts must be read first, because ReadFunctionSupport compares the data source title.
    ReadDriverTexts();
    ReadDriverNumbers();
    ReadFunctionSupport();
}

// ---- statements ----

int CODBCSession::ExecuteDirect(const std::string &text)
{
    // The statement is shared, so the last result's bindings and cursor have to go before a new
    // text is executed.
    ResetStatement();
    std::string resolved;
    // The expanded text is used only when expansion has finished and left something; otherwise the
    // text is sent as it came.
    const bool expanded = ExpandPrompts(text, 1, resolved) == EXPAND_DONE && !resolved.empty();
    // Throws when the driver reports an error with a diagnostic, so callers need no test for that
    // case.
    Check(odbc::ExecDirect(statement, expanded ? resolved : text));
    return lastResult;
}

int CODBCSession::BindColumn(uint16_t column, int16_t cType, void *buffer, CatalogIndicator size,
                             CatalogIndicator *indicator)
{
    *indicator = size;
    // Failure is only returned, not thrown. Buffer and indicator must stay valid until the
    // statement is reset or dropped, since each fetch writes to them.
    lastResult = odbc::BindCol(statement, column, cType, buffer, size, indicator);
    return lastResult;
}
