// Runs SQL statements through a plain ODBC connection (kept apart from the
// program's headers, whose Windows types the ODBC headers define again).
#pragma once
#include <string>
#include <vector>

// False with the failing statement in failed.
bool RunSqlStatements(const std::string &connect, const std::vector<std::string> &statements, std::string &failed);
