// A data source reached through the ODBC driver manager: connect with a
// connect string, run a query into the cells of a book, disconnect. The SQL
// is the user's own query and is run as given. A connect string comes from
// a stored book, so only the items platform/odbc_connect_string.h allows
// reach the driver.
#pragma once
#include "outside/workbook/wb_types.h"
#include <string>

class CF1Book;

class OdbcSource {
public:
    OdbcSource() = default;
    ~OdbcSource();
    OdbcSource(const OdbcSource &) = delete;
    OdbcSource &operator=(const OdbcSource &) = delete;

    void Connect(const std::string &connectString);
    // Writes the result from (row, col) on, one row per record: numbers as
    // numbers, everything else as text, NULL as empty. Returns the block
    // filled (r2 < row when no row came back).
    CellRange Run(const std::string &sql, CF1Book &book, int row, int col, bool columnNames);
    void Close();
    bool Connected() const { return dbc != nullptr; }

private:
    void *env = nullptr; // SQLHENV
    void *dbc = nullptr; // SQLHDBC
};
