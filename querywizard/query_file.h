// Query files (.kmq): one query stored whole (CDatabaseOpen::Serialize).
#pragma once
#include <memory>
#include <string>

class CDatabaseOpen;

// The 21 bytes after the version byte.
inline constexpr char QUERY_FILE_MAGIC[] = "KELM ODBC Query File\x1A";
inline constexpr size_t QUERY_FILE_MAGIC_SIZE = sizeof QUERY_FILE_MAGIC - 1;

// Writes the query as the file at path; the old file stays until the new
// one is complete. Throws FileException (or ArchiveException) on failure.
void WriteQueryFile(CDatabaseOpen &query, const std::string &path);
// A new query (opening at step 6) read from the file. Throws FileException
// when it cannot be read and ArchiveException when it is not a query file
// or is damaged; no query is left behind then.
std::unique_ptr<CDatabaseOpen> ReadQueryFile(const std::string &path);
