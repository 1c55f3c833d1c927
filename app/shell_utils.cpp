/*
 * Answers small questions about paths, addresses and box-tree nodes, and does file work whose
 * failures come back as plain results instead of exceptions. The path functions work on the text
 * and accept both kinds of slash. The two Safe functions close the file when they fail, so a
 * caller must not go on using it after false.
 */
#include "shell_utils.h"
#include "model/box.h"
#include "model/box_node.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/ui/document.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/resources.h"
#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>

namespace {

std::string Upper(std::string_view text)
{
    std::string upper(text);
    // Taken as unsigned char because toupper is undefined for negative values.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}

// Where the file name begins: after the last separator of either kind.
size_t FileNameStart(std::string_view path)
{
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

} // namespace

void PumpMessages()
{
    PumpWaitingMessages();
}

bool FileExists(std::string_view path)
{
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::exists(std::filesystem::path(path), error);
}

bool IsDriveRoot(std::string_view text)
{
    return Upper(text) == "/";
}

void ShowShellError(int code, const char *caption)
{
    // Serves the codes that have no message of their own.
    UINT id = 315;
    switch (code) {
    case 0: id = 305; break;
    case 2: id = 306; break;
    case 3: id = 307; break;
    case 11: id = 308; break;
    case 26: id = 314; break;
    case 27: id = 309; break;
    case 28: id = 312; break;
    case 29: id = 311; break;
    case 30: id = 310; break;
    case 31: id = 313; break;
    default: break;
    }
    ShowMessageBox(nullptr, LoadResourceString(id), caption, MB_OK | MB_ICONERROR);
}

std::string ReplaceExtension(std::string_view path, std::string_view extension)
{
    std::string result(path);
    const size_t dot = result.find_last_of('.');
    // A dot ahead of the file name belongs to a folder: "/a.b/c" with ".TXT" becomes "/a.b/c.txt",
    // while "/a/b.c" becomes "/a/b.txt".
    if (dot != std::string::npos && dot >= FileNameStart(result))
        result.erase(dot);
    std::string lower(extension);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return result + lower;
}

bool ExtractExtension(std::string &text)
{
    const size_t dot = text.find_last_of('.');
    if (dot == std::string::npos)
        return false;
    // Trimming cannot remove the dot, so its index stays valid. "a.txt " ends as ".txt" with true,
    // "a. " as "a" with false.
    const size_t end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
    if (dot + 1 < text.size()) {
        text.erase(0, dot);
        return true;
    }
    if (dot < text.size())
        text.erase(dot, 1);
    return false;
}

void DeleteFileQuietly(const std::string &path)
{
    // The error is dropped, so a file that is missing or cannot be removed goes unreported.
    std::error_code error;
    std::filesystem::remove(path, error);
}

namespace {

void Abort(File &file)
{
    // Closing may fail as well; that must not keep the caller from getting its false.
    try {
        file.Close();
    } catch (const FileException &) {
    }
}

} // namespace

bool ReadFileSafe(File &file, void *buffer, size_t count)
{
    try {
        // A short read throws nothing, yet it is a failure too and falls through to the same
        // close.
        if (file.Read(buffer, count) == count)
            return true;
    } catch (const FileException &) {
    }
    Abort(file);
    return false;
}

bool WriteFileSafe(File &file, const void *buffer, size_t count)
{
    try {
        file.Write(buffer, count);
        return true;
    } catch (const FileException &) {
        Abort(file);
        return false;
    }
}

std::string DocumentFilePath(const Document *document)
{
    if (!document)
        return {};
    if (!document->GetPathName().empty())
        return document->GetPathName();
    // A document titled "Chart" with no path, in the folder "/home", gives "/home/Chart.KVM".
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    return folder + "/" + document->GetTitle() + ".KVM";
}

std::string CurrentTimeText()
{
    const std::time_t now = std::time(nullptr);
    char buffer[64] = {};
    std::tm local{};
    // The buffer starts zeroed, so a failed conversion gives an empty text.
    if (localtime_r(&now, &local))
        std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y", &local);
    std::string text(buffer);
    const size_t end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

bool FolderOfPathExists(std::string_view path)
{
    const size_t start = FileNameStart(path);
    // A bare file name has no folder part to test and gives false.
    if (start == 0)
        return false;
    // The last separator is cut off unless it is the whole folder: "/a/b" tests "/a", but "/a"
    // tests "/".
    return FileExists(path.substr(0, start == 1 ? 1 : start - 1));
}

bool IsLocalPath(std::string_view text)
{
    // Leading blanks are skipped before the markers are compared; a blank or empty text counts as
    // local.
    const size_t first = text.find_first_not_of(" \t");
    const std::string upper = Upper(first == std::string_view::npos ? std::string_view() : text.substr(first));
    for (const char *marker : {"HTTP://", "HTTPS://", "FTP://", "GOPHER://", "NEWS://", "MAILTO://", "WWW.", "FTP."})
        if (upper.starts_with(marker))
            return false;
    return true;
}

bool NodeHasSubItems(const BOX_NODE *node)
{
    if (!node || !node->IsConstructHead() || !node->firstChild)
        return false;
    const BOX *box = node->box;
    const bool ifOrCase =
        box && (box->attributes.constructType == BOX_IF || box->attributes.constructType == BOX_CASE);
    // An If or Case head needs a child on branch 1; having some first child is not enough. A head
    // without a box is treated like the other constructs.
    return !ifOrCase || node->FirstChildOfBranch(1) != nullptr;
}

bool HasOpenSubItems(const BOX_NODE *node)
{
    return NodeHasSubItems(node) && node->GetExpandState() == 0;
}

bool IsTemplateInsertKind(int kind)
{
    return kind == 0 || kind == 2 || kind == 6 || kind == 8;
}
