// The user's configuration folder and the careful file work behind the
// registry hives and the application profiles kept there: whole files read
// with a size limit, replaced atomically, and damaged ones kept aside.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// KV_CONFIG_DIR when set (tests point it at a private folder), else
// $XDG_CONFIG_HOME/kestrova, else ~/.config/kestrova. Empty when no home
// folder can be found. The folder is created only when a file is written.
std::string GetConfigFolder();

// The user's data folder of the desktop: $XDG_DATA_HOME, else
// ~/.local/share. Empty when no home folder can be found.
std::string GetDataHome();
// The program's own folder in it ("kestrova"), for files it writes for the
// user. Neither is created here.
std::string GetUserDataFolder();

// The full name of the user's account (the first field of its comment),
// else its login name, in the program's code page; empty when the account
// cannot be found.
std::string GetAccountFullName();

// Makes the folder and any missing parents (new ones with mode 0700).
bool CreateFolders(const std::string &folder);

enum class ReadFileResult { read, missing, failed };

// Reads the whole file into contents. A file larger than maxSize, a folder or
// an unreadable file is failed; a file that does not exist is missing.
ReadFileResult ReadWholeFile(const std::string &path, size_t maxSize, std::string &contents);

// Writes contents as the new file at path without ever leaving a partial
// file there: a new file in the same folder (created with mode 0600 along
// with the folder, mode 0700, when missing), synced, then renamed over the
// old one. On failure the old file is untouched, false is returned and
// *error (when given) receives the errno.
bool WriteFileAtomically(const std::string &path, std::string_view contents, int *error = nullptr);

// Renames a file that cannot be used to "<path>.damaged-<YYYYMMDD-HHMMSS>"
// (with "-2", "-3", ... added when that name is taken) and returns the new
// name; never replaces an existing file. Empty when the file cannot be moved.
std::string KeepFileAside(const std::string &path);

// What identifies one version of a file on disk: an atomic replacement
// always gives a new inode. Two identities compare equal when nothing has
// replaced or changed the file between them.
struct FileIdentity {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

FileIdentity IdentifyFile(const std::string &path);
