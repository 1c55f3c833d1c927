// Small stateless helpers used across the program: the message pump of long
// operations, file and path tests, the message of a failed shell execution,
// a document's default path, the time as text, and three tests on box-tree
// nodes for the outline and the insert commands.
#pragma once
#include "platform/win_types.h"
#include <string>
#include <string_view>

class BOX_NODE;
class Document;
class File;

// Dispatches every waiting message; long operations call it between steps.
void PumpMessages();

// A file or folder by that name exists.
bool FileExists(std::string_view path);
// The text names the root of a file system: "/" here (the only root).
bool IsDriveRoot(std::string_view text);
// A message box (no owner, the error icon, the given caption) with the
// message of a shell-execution result code.
void ShowShellError(int code, const char *caption);
// The path with the extension of its file name replaced by the new one
// (given with its dot, appended in lower case); a name without a dot gets it appended.
std::string ReplaceExtension(std::string_view path, std::string_view extension);
// The extension from the last '.', trailing white space removed: true and the
// text becomes ".ext"; a name ending in the dot loses it and gives false; no
// dot leaves the text and gives false.
bool ExtractExtension(std::string &text);
void DeleteFileQuietly(const std::string &path);
// All count bytes or false; on a failure the file is closed.
bool ReadFileSafe(File &file, void *buffer, size_t count);
bool WriteFileSafe(File &file, const void *buffer, size_t count);
// The document's path; without one the current folder, the title and ".KVM".
std::string DocumentFilePath(const Document *document);
// The local time in the C library's ctime form, without the line end.
std::string CurrentTimeText();
// The folder part of the path exists.
bool FolderOfPathExists(std::string_view path);
// False for a web or mail address: a scheme ("HTTP://", "FTP://", "GOPHER://",
// "NEWS://", "MAILTO://", and "HTTPS://") or "WWW." / "FTP." at the start, in
// any case.
bool IsLocalPath(std::string_view text);
// A construct head with children (an If or Case head with a branch child).
bool NodeHasSubItems(const BOX_NODE *node);
// NodeHasSubItems, and the node is expanded.
bool HasOpenSubItems(const BOX_NODE *node);
// The insertion kinds served by templates: 0, 2, 6 and 8.
bool IsTemplateInsertKind(int kind);
