// The one check of every connect string handed to the ODBC driver manager.
// A connect string comes from a document, a workbook or a query file, so it
// may name only what to connect to, never code to load or a file to write:
// drivers act on items such as LoadExt= (loads a library) or Tracefile=
// (creates a file), and the driver manager loads any library given as the
// driver. Only the items below are allowed (keys in any letter case):
//   DSN, DRIVER    names of a configured data source or registered driver:
//                  neither a path nor a library file name
//   UID, PWD       any text
//   DATABASE, DBQ  the database of the data source (for SQLite a file)
//   Timeout, NoCreat, FKSupport, BigInt, SyncPragma, JournalMode
//                  plain options, letters and digits only
// A value in braces may hold ';' and '=' ("}}" stands for '}'), but some
// drivers do not read braces and split the value at its ';'. A string is
// allowed only when it passes both readings.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// True when the connect string may be handed to the driver manager; else
// false with the reason in *why. The reason names a refused key but never
// quotes a value, which may hold a password.
bool IsConnectStringAllowed(std::string_view connect, std::string *why = nullptr);

// The items of a driver's completed connect string that are allowed, in
// their order, each ending in ';'. A driver reports every option it knows,
// most of them empty ("LoadExt=;"); the data source supplies them again on
// the next connect.
std::string KeepAllowedConnectItems(std::string_view connect);

// The value of the connect string's password item (PWD, any letter case),
// braces removed; none without such an item.
std::optional<std::string> ConnectPassword(std::string_view connect);
// The connect string with its password item's value replaced by password,
// written in braces when it holds ';', '{' or '}' or blanks at its ends;
// unchanged without a password item.
std::string WithConnectPassword(std::string_view connect, std::string_view password);
