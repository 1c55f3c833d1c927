/*
 * Edits paths as plain text, without asking the file system: FileNameStart finds where the file
 * name begins, and the path functions work from that position.
 */
#include "export_names.h"
#include <cctype>

std::string UpperText(std::string text)
{
    for (char &c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string LowerText(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

namespace {

size_t FileNameStart(const std::string &path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

} // namespace

std::string ReplaceExportExtension(const std::string &path, const std::string &extension)
{
    const size_t dot = path.find_last_of('.');
    // A dot in a folder name does not count: in "a.b/c" it stands at 1, before the name's start at
    // 4. The new extension must bring its own dot.
    const bool has = dot != std::string::npos && dot >= FileNameStart(path);
    return (has ? path.substr(0, dot) : path) + LowerText(extension);
}

std::string LowerFileName(const std::string &path)
{
    const size_t start = FileNameStart(path);
    return path.substr(0, start) + LowerText(path.substr(start));
}

std::string FileNameOf(const std::string &path)
{
    return path.substr(FileNameStart(path));
}
