/*
 * Points the ODBC driver manager of this process at a private set-up and puts the old one back.
 * The constructor writes the two ini files, remembers both environment variables and the working
 * folder, and changes each only after remembering it; the destructor undoes this. Data sources are
 * appended to odbc.ini afterwards, and statements can run only on a source already registered
 * there. The environment and the working folder belong to the whole process, so two fixtures alive
 * at once must end in reverse order.
 */
#include "odbc_fixture.h"
#include <sql.h>
#include <sqlext.h>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace qwtest {

namespace {

const char *const DRIVER = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

void Remember(const char *name, std::string &value, bool &had)
{
    const char *current = std::getenv(name);
    // An unset variable and an empty one both give an empty value, so this flag tells Restore
    // whether to set or unset.
    had = current != nullptr;
    value = current ? current : "";
}

void Restore(const char *name, const std::string &value, bool had)
{
    if (had)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}

} // namespace

bool OdbcFixture::DriverInstalled() { return access(DRIVER, R_OK) == 0; }

OdbcFixture::OdbcFixture()
{
    std::ofstream(folder.File("odbcinst.ini")) << "[SQLite3]\nDriver=" << DRIVER << "\n";
    std::ofstream(folder.File("odbc.ini")) << "";
    Remember("ODBCSYSINI", oldSysIni, hadSysIni);
    Remember("ODBCINI", oldIni, hadIni);
    setenv("ODBCSYSINI", folder.Path().c_str(), 1);
    setenv("ODBCINI", folder.File("odbc.ini").c_str(), 1);
    char buffer[4096];
    oldFolder = getcwd(buffer, sizeof buffer) ? buffer : "/";
    if (chdir(folder.Path().c_str()) != 0)
        oldFolder.clear();
}

OdbcFixture::~OdbcFixture()
{
    // The process leaves the folder here, before the folder member is destroyed after this body.
    if (!oldFolder.empty() && chdir(oldFolder.c_str()) != 0)
        std::abort();
    Restore("ODBCSYSINI", oldSysIni, hadSysIni);
    Restore("ODBCINI", oldIni, hadIni);
}

void OdbcFixture::AddDataSource(const std::string &name, const std::string &databaseFile)
{
    // Appending keeps the sources registered before.
    std::ofstream(folder.File("odbc.ini"), std::ios::app)
        << "[" << name << "]\nDriver=SQLite3\nDatabase=" << folder.File(databaseFile) << "\n";
}

bool OdbcFixture::Execute(const std::string &dataSource, const std::vector<std::string> &statements,
                          std::string &error)
{
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    SQLHSTMT stmt = nullptr;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    std::string in = "DSN=" + dataSource + ";";
    bool ok = SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR *>(in.data()), SQL_NTS, nullptr,
                                             0, nullptr, SQL_DRIVER_NOPROMPT));
    if (ok) {
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
        // Each statement is copied because SQLExecDirect takes a pointer to non-const characters.
        for (std::string statement : statements) {
            if (!SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR *>(statement.data()), SQL_NTS))) {
                error = statement;
                ok = false;
                break;
            }
        }
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        SQLDisconnect(dbc);
    } else {
        error = "connect to " + dataSource;
    }
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return ok;
}

} // namespace qwtest
