// The ODBC 2.x calls the session makes, with the driver manager's types kept
// out of the library's headers (its headers define Win32 names of their own).
// Every call returns the ODBC result code. Texts on this side are
// Windows-1252, the driver's UTF-8 only beyond it: arguments, answers,
// messages and fetched text columns are converted here.
#pragma once
#include "catalog_rows.h"
#include <cstdint>
#include <string>

namespace odbc {

using Handle = void *;
using Return = int16_t;

constexpr Return SUCCESS = 0;
constexpr Return SUCCESS_WITH_INFO = 1;
constexpr Return NO_DATA = 100;
constexpr Return ERROR_RESULT = -1;
constexpr Return INVALID_HANDLE = -2;

inline bool Succeeded(Return result) { return result == SUCCESS || result == SUCCESS_WITH_INFO; }

// Options and their values.
constexpr uint16_t ACCESS_MODE = 101;
constexpr uint64_t MODE_READ_ONLY = 1;
constexpr uint16_t LOGIN_TIMEOUT = 103;
constexpr uint16_t ASYNC_ENABLE = 4;
constexpr uint64_t ASYNC_ENABLE_OFF = 0;
constexpr uint16_t CLOSE = 0, DROP = 1, UNBIND = 2;
constexpr uint16_t DRIVER_COMPLETE = 1;
constexpr uint16_t FETCH_NEXT = 1, FETCH_FIRST = 2;

// C types of bound columns.
constexpr int16_t C_CHAR = 1;
constexpr int16_t C_SSHORT = -15;
constexpr int16_t C_SLONG = -16;

Return AllocEnv(Handle *env);
Return AllocConnect(Handle env, Handle *dbc);
Return AllocStmt(Handle dbc, Handle *stmt);
Return FreeEnv(Handle env);
Return FreeConnect(Handle dbc);
Return FreeStmt(Handle stmt, uint16_t option);
Return Disconnect(Handle dbc);
Return SetConnectOption(Handle dbc, uint16_t option, uint64_t value);
Return SetStmtOption(Handle stmt, uint16_t option, uint64_t value);
// The completed connect string comes back in out (at most outMax bytes).
Return DriverConnect(Handle dbc, void *window, const std::string &in, std::string &out, int16_t outMax,
                     uint16_t completion);
Return DataSources(Handle env, uint16_t direction, std::string &name, int16_t nameMax, std::string &description,
                   int16_t descriptionMax);
// A text answer through a buffer of bufferSize bytes.
Return GetInfoText(Handle dbc, uint16_t type, std::string &text, int16_t bufferSize);
// A number answer of size bytes (2 or 4) into value.
Return GetInfoNumber(Handle dbc, uint16_t type, void *value, int16_t size);
Return GetFunctions(Handle dbc, uint16_t function, uint16_t *supported);
// Null texts are passed as null with length 0.
Return Tables(Handle stmt, const char *qualifier, const char *owner, const char *name, const char *types);
Return Columns(Handle stmt, const char *qualifier, const char *owner, const char *table, const char *column);
Return BindCol(Handle stmt, uint16_t column, int16_t cType, void *buffer, CatalogIndicator size,
               CatalogIndicator *indicator);
Return Fetch(Handle stmt);
Return ExecDirect(Handle stmt, const std::string &text);
// The pending diagnostic of the most specific handle given.
Return Error(Handle env, Handle dbc, Handle stmt, std::string &state, int32_t &nativeError, std::string &message,
             int16_t messageMax);

} // namespace odbc
