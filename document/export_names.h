// The file-name rules of the graphics and HTML exports: extensions replaced
// in lower case, file names lowered (folders keep their case, since the
// file system tells case apart), names taken from paths that may come from
// another system and use backslashes.
#pragma once
#include <string>

std::string UpperText(std::string text);
std::string LowerText(std::string text);
// The path with its extension (from the last '.' of its file name) replaced
// by the given one in lower case; a name without one gets it appended.
std::string ReplaceExportExtension(const std::string &path, const std::string &extension);
// The path with its file name in lower case.
std::string LowerFileName(const std::string &path);
// The part after the last '/' or '\'.
std::string FileNameOf(const std::string &path);
