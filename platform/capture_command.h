// The command text of a data query as the query wizard writes it:
//   GET CAPTURE ODBC /CONNECT='connect string' /SELECT statement.
// optionally followed by "Execute." and "VARIABLE LABELS" lines. Cut into
// the connect string and the SQL statement by the program that runs it and
// by the wizard's own check on Finish.
#pragma once
#include <string>
#include <string_view>

// Every character inside single quotes before the "/SELECT" marker, the
// quotes and line breaks left out; runs in several quotes are joined.
std::string CaptureConnectString(std::string_view text);

// The statement from its "/SELECT" marker (outside the quoted connect
// string) to its own end, the full stop that ends a line or the text or is
// followed by the "VARIABLE LABELS" lines; "" without the marker.
std::string CaptureSqlText(std::string_view text);
