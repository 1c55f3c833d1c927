// A private ODBC set-up for the session tests: the SQLite driver and data
// sources registered in files of a temporary folder (ODBCSYSINI, ODBCINI),
// that folder as the working folder, and databases made there.
#pragma once
#include "common/test_util.h"
#include <string>
#include <vector>

namespace qwtest {

class OdbcFixture {
public:
    // False when the SQLite ODBC driver is not installed.
    static bool DriverInstalled();

    OdbcFixture();
    ~OdbcFixture();

    // Registers a data source over a database file of the folder.
    void AddDataSource(const std::string &name, const std::string &databaseFile);
    // Runs statements on the data source through a plain connection; false
    // (with the statement in error) on the first failure.
    bool Execute(const std::string &dataSource, const std::vector<std::string> &statements, std::string &error);
    const std::string &Folder() const { return folder.Path(); }

private:
    kvtest::TempFolder folder;
    std::string oldFolder;
    std::string oldSysIni, oldIni;
    bool hadSysIni = false, hadIni = false;
};

} // namespace qwtest
