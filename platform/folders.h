// The folders the program works in and the names it makes in them: the
// program folder, the private temporary folder with exclusively created
// files, and joining names with "/" where the stored names use backslashes.
#pragma once
#include <string>
#include <string_view>

// The folder of the running executable, or the value of KV_PROGRAM_DIR when
// that is set (tests point it at the build's program folder). Empty when
// neither can be found.
std::string GetProgramFolder();

// The user's documents folder (XDG_DOCUMENTS_DIR, as the desktop names
// it), or the home folder when that folder does not exist.
std::string GetDocumentsFolder();

// This user's private folder for temporary files: "kestrova" under
// $XDG_RUNTIME_DIR when that is a folder of this user, else
// "kestrova-<uid>" in $TMPDIR or /tmp. Created with mode 0700 when missing; an existing one
// is used only when it is a real folder owned by this user with mode 0700.
// When that name is taken otherwise (another user made it first), the run
// makes "kestrova-<uid>-XXXXXX" beside it of its own, removed at exit when
// empty. FileException when no private folder can be had.
std::string GetTempFolder();

// A folder of this run's own inside base, made once per base and run
// (mode 0700, a new unique name), so that two programs running at once
// never share the work files they give fixed names; removed at exit when
// it is empty. base itself when the folder cannot be made.
std::string GetRunFolder(const std::string &base);

// Creates an empty file (mode 0600) that must not exist yet; false when it
// does, FileException on any other failure. Never follows a link at the path.
bool CreateExclusiveFile(const std::string &path);

// Creates folder/<prefix><n><suffix> exclusively, n being the first number
// after counter whose file does not exist yet; counter is left at n.
// ("undo%d.und" is prefix "undo", suffix ".und".)
std::string CreateNumberedFile(const std::string &folder, std::string_view prefix, std::string_view suffix,
                               int &counter);

// Creates a new empty file with a unique random name in the temporary folder.
std::string CreateTempFile(std::string_view prefix, std::string_view suffix = {});

// Joins a folder and a name with one "/"; backslashes in the name become "/".
std::string JoinPath(std::string_view folder, std::string_view name);

// A name whose parts are joined with backslashes, with "/" instead.
std::string ToSlashPath(std::string_view path);
