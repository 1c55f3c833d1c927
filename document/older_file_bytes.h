// Whole-file reads for the older-format readers: outside files are read into
// memory once and parsed with a bounded cursor (platform/metafile/byte_io.h),
// so that no count or length read from them can reach past their end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ByteReader;

// The largest outside file read; a bigger one is refused as damaged.
inline constexpr uintmax_t OLDER_FILE_LIMIT = 64u << 20;

// False when the file is missing, unreadable or over the limit.
bool ReadOlderFile(const std::string &path, std::vector<uint8_t> &bytes);
// The path with everything from its last "." (after the last "/") replaced
// by the extension; the extension is appended when there is no ".". An
// existing file of that name in another letter case is preferred to a
// missing exact one, as the older files come from a case-blind system.
std::string CompanionPath(const std::string &path, const char *extension);
// The work-folder path of a file name.
std::string WorkPath(const std::string &folder, const char *name);
// A 32-bit length and that many bytes; a length of 0 or less is an empty
// text, and one beyond the bytes left fails the reader.
std::string ReadOlderText(ByteReader &in);
// The pieces between "|" characters, empty pieces dropped, joined by the
// separator.
std::string JoinPipePieces(const std::string &text, const std::string &separator);
