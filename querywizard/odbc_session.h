// The wizard's one gateway to the ODBC driver manager: the environment,
// connection and statement of one data source, the connect, the driver's
// capabilities, the data source's tables and, on demand, a table's columns.
// Every ODBC failure with a diagnostic is thrown as a CSQLException that
// carries the driver's message. Passwords reach only the driver: nothing
// here shows or logs a connect string.
#pragma once
#include "odbc_api.h"
#include "platform/win_types.h"
#include "sql_lists.h"
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class Archive;
class SessionOwner;
class TableLoadStatus;

// Result codes of the connect operations besides the ODBC ones (0 and 1
// success).
constexpr int CONNECT_CANCELLED = 100;          // cancelled, or no tables found
constexpr int CONNECT_MANAGER_FAILED = 200;     // the driver manager failed
constexpr int CONNECT_CANCELLED_NOTHING = 300;  // cancelled with nothing returned

// What the driver answers about itself (ReadDriverInfo); a query file
// carries part of it.
struct ODBC_DRIVER_INFO {
    uint32_t sqlConformance = 0;  // information type 15
    uint32_t reservedNumber = 0;  // always 0
    uint32_t numericFunctions = 0, stringFunctions = 0, timeDateFunctions = 0, systemFunctions = 0,
             convertFunctions = 0;
    int32_t outerJoins = 0;              // "Y" to information type 38
    uint32_t outerJoinCapabilities = 0;  // type 115; 0 becomes 3
    int32_t tablePrivileges = 0, columnPrivileges = 0, extendedFetch = 0; // function support
    uint16_t qualifierLocation = 0;      // type 114; 1 = at the start
    uint16_t correlationNames = 0;       // type 74
    uint32_t ownerUsage = 0, qualifierUsage = 0;
    std::string ownerTerm, qualifierTerm;
    std::string identifierQuote;     // type 29, blanks trimmed
    std::string qualifierSeparator;  // type 41, blanks trimmed
    std::string escapeText;          // type 14
    std::string dataSourceTitle;     // type 2
    std::string dbmsName;            // type 17
};

// Stands in for a data source that checks logins (for tests): it sees each
// connect string before the driver does and refuses one by throwing a
// CSQLException. An empty check removes it.
using ConnectCheck = std::function<void(const std::string &connectString)>;
void SetConnectCheck(ConnectCheck check);

class CODBCSession {
public:
    CODBCSession();
    // Closes, frees the handles and deletes every table.
    virtual ~CODBCSession();
    CODBCSession(const CODBCSession &) = delete;
    CODBCSession &operator=(const CODBCSession &) = delete;

    // Fills the table list from the catalog; the number of tables.
    virtual int LoadTables();
    // Appends "DSN=" name ";", "UID=" user ";" and "PWD=" password ";" for
    // each argument that is neither null nor empty; the output's length.
    virtual int BuildConnectString(std::string &out, const char *name, const char *user, const char *password) const;
    // Fills the table's field list from the catalog.
    virtual int LoadColumns(CSQLTable *table);
    virtual uint32_t GetOwnerUsage() const { return info.ownerUsage; }
    virtual std::string GetEscapeText() const { return info.escapeText; }
    // 1 when the table has fields afterwards; a table without any is
    // reported, removed from the list and deleted, and 0 comes back.
    virtual int EnsureColumns(CSQLTable *table);
    // Runs the statement with its run-time prompts resolved; the last result.
    virtual int ExecuteDirect(const std::string &statement);
    virtual void SetSourceChanged(BOOL flag) { sourceChanged = flag; }
    virtual BOOL IsSourceChanged() const { return sourceChanged; }
    // The last table whose name equals the argument without regard to case.
    virtual CSQLTable *FindTable(std::string_view name) const;
    // Binds a column of the statement's result with the given C type.
    virtual int BindColumn(uint16_t column, int16_t cType, void *buffer, CatalogIndicator size,
                           CatalogIndicator *indicator);
    // Deletes every table and zeroes the five function masks.
    virtual void RemoveAllTables();

    // Connects to the data source the user picked (step 1).
    int OpenDataSource(const char *name, const char *user, const char *password);
    // Connects again with the stored connect string.
    int Connect();
    void Disconnect();
    BOOL IsOpen() const { return environment && connection && statement; }

    int GetFirstDataSource(std::string &name, std::string &description);
    int GetNextDataSource(std::string &name, std::string &description);

    CSQLTable *GetFirstTable(size_t &position) const;
    CSQLTable *GetNextTable(size_t &position) const;
    const CSQLTables &GetTables() const { return tables; }
    CSQLTables *GetTableList() { return &tables; }
    // Inserts the table in display-name order under the alias "T" + number.
    void AddTable(CSQLTable *table, const std::string &number);
    void AddField(CSQLTable *table, CSQLField *field);

    void ReadDriverInfo();
    BOOL GetDatabaseName(std::string &name);
    // Sets the full connect string to the given one and returns the value of
    // its "DBQ=" item; with remove, the item leaves the given string.
    std::string ExtractDatabaseFile(std::string &connect, BOOL remove);

    const std::string &GetDBMSName() const { return info.dbmsName; }
    const std::string &GetDataSourceTitle() const { return info.dataSourceTitle; }
    const std::string &GetQuoteText() const { return info.identifierQuote; }
    const std::string &GetOwnerSeparator() const { return ownerSeparator; }
    const std::string &GetQualifierSeparator() const { return info.qualifierSeparator; }
    uint16_t GetQualifierLocation() const { return info.qualifierLocation; }
    uint16_t GetCorrelationNames() const { return info.correlationNames; }
    BOOL HasOuterJoins() const { return connection ? info.outerJoins : 0; }
    // 1 left, 2 right, 4 full outer joins, 0x20 inner and outer joins may mix.
    uint32_t GetOuterJoinCapabilities() const { return info.outerJoinCapabilities; }
    const ODBC_DRIVER_INFO &GetDriverInfo() const { return info; }
    // The driver information a query file carries.
    void SetDriverInfo(const ODBC_DRIVER_INFO &driverInfo) { info = driverInfo; }

    void SetStatusWindow(TableLoadStatus *window) { statusWindow = window; }
    void SetOwnerWindow(SessionOwner *window) { ownerWindow = window; }
    SessionOwner *GetOwnerWindow() const { return ownerWindow; }
    std::string GetDataSourceName() const { return dataSourceName; }
    std::string GetUserId() const { return userName; }
    std::string GetFullConnectString() const { return fullConnectString; }
    const std::string &GetDatabaseNameMember() const { return databaseName; }
    int GetLastResult() const { return lastResult; }

    // The session's record in a query file: its names, its connect strings
    // kept apart from their password (which is stored scrambled, as is the
    // password member), its tables with their fields and the capabilities
    // the command text needs. A session read has no handles; its working
    // connect string is the full one, so that a reconnect reaches the same
    // database.
    void Serialize(Archive &ar);
    // The password given to OpenDataSource (empty from step 1).
    const std::string &GetPassword() const { return password; }

    // Throws the pending diagnostic as a CSQLException; without one the
    // failure stays only as the last result.
    void RaiseError();
    // The driver's pending information message (after a result of 1).
    void GetPendingMessage(std::string &message);

private:
    // Applies the result rule: 0 and 1 succeed (1 fetches and drops the
    // message), anything else raises.
    void Check(odbc::Return result);
    void AllocEnvironment();
    void AllocConnection();
    void AllocStatement();
    void FreeEnvironment();
    void FreeConnection();
    void FreeStatement(uint16_t option);
    void ResetStatement();
    void SetConnectOptions(uint64_t loginTimeout, bool showInformation);
    odbc::Return DriverConnect(std::string &completed);
    void LoadTablesAfterConnect(bool ownerBox);
    void ReadDriverTexts();
    void ReadDriverNumbers();
    void ReadFunctionSupport();
    // Loads the catalog rows into tables; the loop ends on any result that
    // is not a success.
    void FetchTables(bool acceptAll);
    void FetchColumns(CSQLTable *table);
    void StoreRecord(Archive &ar);
    void LoadRecord(Archive &ar);

    odbc::Handle environment = nullptr;
    odbc::Handle connection = nullptr;
    odbc::Handle statement = nullptr;
    int32_t connected = 0;
    int16_t lastResult = 0;
    std::string dataSourceName;
    std::string spareText;
    std::string userName;
    std::string password;
    std::string connectString;     // the working one: the driver's, without its "DBQ=" item
    std::string fullConnectString; // the driver's completed one: what the command text holds
    std::string databaseName;
    std::string tableTypes;
    CSQLTables tables; // owned
    TableLoadStatus *statusWindow = nullptr;
    ODBC_DRIVER_INFO info;
    std::string ownerSeparator = ".";
    SessionOwner *ownerWindow = nullptr;
    int32_t sourceChanged = 1;
};
