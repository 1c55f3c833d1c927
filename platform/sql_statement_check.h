// The one check of an SQL text that a document, a query file or a workbook
// hands to a data source: a query kept there runs only when it is a single
// SELECT statement, so that a file from elsewhere cannot change a database
// (drivers such as SQLite's ignore read-only access).
#pragma once
#include <string_view>

// Whether the text is one SELECT statement that only reads: it begins with
// SELECT and holds no statement separator, no comment and no INTO (which
// writes a table) outside its quoted names and strings, whether or not the
// driver reads a backslash in a quoted run as an escape.
bool IsSingleSelect(std::string_view sql);

// The character that ends a quoted run of SQL opened by c, or 0 when c
// opens none: strings in single quotes, names in double quotes, backquotes
// or brackets.
char SqlClosingQuote(char c);
