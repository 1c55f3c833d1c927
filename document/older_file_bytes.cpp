/*
 * Reads an older file whole, finds files that belong beside it and takes texts out of its bytes.
 * Failures are reported by plain results: false, the exact path or an empty text.
 */
#include "older_file_bytes.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/metafile/byte_io.h"
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// Opened through File, which opens regular files only: a named pipe or a
// device by that name is refused before it is read, so nothing waits on it.
bool ReadOlderFile(const std::string &path, std::vector<uint8_t> &bytes)
{
    bytes.clear();
    File file;
    if (!file.Open(path, File::modeRead))
        return false;
    try {
        const uint64_t size = file.GetLength();
        // Checked before the resize, so an oversized file costs no memory.
        if (size > OLDER_FILE_LIMIT)
            return false;
        bytes.resize(static_cast<size_t>(size));
        // A short read counts as a failure and falls through to the clearing below.
        if (file.Read(bytes.data(), bytes.size()) == bytes.size())
            return true;
    } catch (const FileException &) {
    }
    bytes.clear();
    return false;
}

namespace {

bool SameNoCase(const std::string &a, const std::string &b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string CompanionPath(const std::string &path, const char *extension)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot in a folder name does not count: /old.d/plan with .txt becomes /old.d/plan.txt.
    const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string exact = (hasDot ? path.substr(0, dot) : path) + extension;
    std::error_code error;
    if (fs::exists(exact, error))
        return exact;
    const fs::path wanted(exact);
    const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
    // The first match in directory order wins. A folder that cannot be listed sets the error,
    // which ends the loop and leaves the exact path.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (SameNoCase(it->path().filename().string(), wanted.filename().string()))
            return wanted.has_parent_path() ? it->path().string() : it->path().filename().string();
    return exact;
}

std::string WorkPath(const std::string &folder, const char *name)
{
    // An empty folder gives the bare name, since a leading slash would point at the root.
    return folder.empty() ? std::string(name) : folder + "/" + name;
}

std::string ReadOlderText(ByteReader &in)
{
    const int32_t length = in.I32();
    // The sign is tested before the cast, which would turn a negative length into a huge one.
    if (length <= 0 || !in.Need(static_cast<size_t>(length)))
        return {};
    std::string text(reinterpret_cast<const char *>(in.Here()), static_cast<size_t>(length));
    in.Skip(static_cast<size_t>(length));
    return text;
}

std::string JoinPipePieces(const std::string &text, const std::string &separator)
{
    std::string result;
    size_t start = 0;
    // An end at the text's size moves start one past it, which stops the loop. With the separator
    // "+", the text "a||b|" gives "a+b".
    while (start <= text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            result.append(result.empty() ? "" : separator).append(text, start, end - start);
        start = end + 1;
    }
    return result;
}
