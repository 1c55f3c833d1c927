/*
 * Finds the program, documents, temporary and per-run folders and creates files with unused names
 * in them. GetTempFolder prefers the user's runtime folder, then TMPDIR or /tmp, and accepts only
 * a private folder there; CreateTempFile builds on it. Folders made by mkdtemp are remembered in
 * static storage, looked up and changed under a mutex, and reused while they still exist. At exit
 * rmdir removes those that are empty and leaves the others.
 */
#include "folders.h"
#include "exceptions.h"
#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int NUMBERED_FILE_ATTEMPTS = 100000;

std::string StripTrailingSlashes(std::string path)
{
    // Stops at one character so that the root stays: "/tmp//" becomes "/tmp", and "/" is
    // unchanged.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The answer depends on how info was filled: after lstat a symbolic link is refused, after stat a
// link to a folder of this user passes.
bool IsOwnFolder(const struct stat &info)
{
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

// Makes the folder when missing and accepts it only as a private folder of this user.
void EnsurePrivateFolder(const std::string &path)
{
    // EEXIST says only that the name is taken, perhaps by a file or a link, so the checks below
    // run for new and existing folders alike.
    if (::mkdir(path.c_str(), 0700) == 0) {
        ::chmod(path.c_str(), 0700); // in case the umask took owner bits away
    } else if (errno != EEXIST) {
        throw FileException(FileException::CauseFromErrno(errno), path, errno);
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        throw FileException(FileException::CauseFromErrno(errno), path, errno);
    // The mode must match exactly: an existing folder with 0750 is refused, not repaired.
    if (!IsOwnFolder(info) || (info.st_mode & 07777) != 0700)
        throw FileException(FileException::accessDenied, path);
}

std::string &MadeTempFolder()
{
    static std::string folder;
    return folder;
}

void RemoveMadeTempFolder()
{
    if (!MadeTempFolder().empty())
        ::rmdir(MadeTempFolder().c_str()); // only when empty
}

// A new private folder named after taken (mode 0700), made once per run and
// removed at exit when empty; FileException when none can be made.
std::string OwnTempFolder(const std::string &taken)
{
    // Held over both the check and the creation, so that two threads cannot each make a folder.
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    std::string &folder = MadeTempFolder();
    struct stat info {};
    // A folder deleted or replaced during the run fails this test, and a new one is made.
    if (!folder.empty() && ::lstat(folder.c_str(), &info) == 0 && IsOwnFolder(info))
        return folder;
    // mkdtemp replaces the six X in place, so pattern holds the real name afterwards.
    std::string pattern = taken + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw FileException(FileException::CauseFromErrno(errno), taken, errno);
    // The static registers the handler once, however often the folder is remade. The folder string
    // was constructed earlier, so the handler runs before that string is destroyed.
    static const bool removedAtExit = std::atexit(RemoveMadeTempFolder) == 0;
    (void)removedAtExit;
    folder = pattern;
    return folder;
}

} // namespace

std::string GetProgramFolder()
{
    if (const char *overridden = std::getenv("KV_PROGRAM_DIR"); overridden && *overridden)
        return StripTrailingSlashes(overridden);
    char target[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", target, sizeof target);
    // readlink adds no terminating null and cuts long targets short without an error, so a
    // completely filled buffer is treated as unknown.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof target)
        return {};
    std::string path(target, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string GetDocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The configured documents folder may not exist, in which case the home folder is used.
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents.toStdString();
    return QDir::homePath().toStdString();
}

std::string GetTempFolder()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime && runtime[0] == '/' && ::stat(runtime, &info) == 0 && IsOwnFolder(info)) {
        std::string path = JoinPath(runtime, "kestrova");
        // A refusal here goes to the caller; the fallback to a folder of this run belongs to the
        // TMPDIR branch.
        EnsurePrivateFolder(path);
        return path;
    }
    const char *tmp = std::getenv("TMPDIR");
    const std::string base = tmp && tmp[0] == '/' ? StripTrailingSlashes(tmp) : std::string("/tmp");
    // The user id keeps users apart in a shared folder: user 1000 gets "/tmp/kestrova-1000" when
    // TMPDIR is not set.
    const std::string path = JoinPath(base, "kestrova-" + std::to_string(::geteuid()));
    try {
        EnsurePrivateFolder(path);
        return path;
    } catch (const FileException &) {
        // The name is taken (made first by another user, or no private
        // folder): this run makes a private folder of its own beside it.
        return OwnTempFolder(path);
    }
}

bool CreateExclusiveFile(const std::string &path)
{
    // O_EXCL makes the test and the creation one step, so of two processes trying the same name
    // only one succeeds. False means just that the name is taken; other failures throw.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return false;
        throw FileException(FileException::CauseFromErrno(errno), path, errno);
    }
    ::close(fd);
    return true;
}

std::string CreateNumberedFile(const std::string &folder, std::string_view prefix, std::string_view suffix,
                               int &counter)
{
    // The counter is the caller's and is raised before each try, so the next call goes on from
    // there. From 4, with "pic" and ".png", pic5.png is tried first; if it is taken, pic6.png is
    // made and the counter stays at 6. The INT_MAX test keeps the increment from overflowing.
    for (int attempt = 0; attempt < NUMBERED_FILE_ATTEMPTS && counter < INT_MAX; ++attempt) {
        ++counter;
        std::string path = JoinPath(folder, std::string(prefix) + std::to_string(counter) + std::string(suffix));
        if (CreateExclusiveFile(path))
            return path;
    }
    throw FileException(FileException::directoryFull, folder);
}

std::string CreateTempFile(std::string_view prefix, std::string_view suffix)
{
    std::string pattern = JoinPath(GetTempFolder(), std::string(prefix) + "XXXXXX" + std::string(suffix));
    // The suffix length tells mkostemps where the X characters end. The file is created as well as
    // named, so the name stays reserved after the close; removing it is left to the caller.
    int fd = ::mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0)
        throw FileException(FileException::CauseFromErrno(errno), pattern, errno);
    ::close(fd);
    return pattern;
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    std::string tail = ToSlashPath(name);
    // Leading slashes go, so an absolute name still lands under the folder: "/a/" and "\b\c" give
    // "/a/b/c". For a name of slashes only, the search returns npos and min limits the erase to
    // the whole string.
    tail.erase(0, std::min(tail.find_first_not_of('/'), tail.size()));
    std::string head = StripTrailingSlashes(std::string(folder));
    if (head.empty())
        return tail;
    // Only the root still ends in a slash here, and it must not get a second one.
    if (head.back() != '/')
        head += '/';
    return head + tail;
}

std::string ToSlashPath(std::string_view path)
{
    std::string result(path);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

namespace {

// The run folders made so far, by base; removed at exit when left empty.
std::map<std::string, std::string> &RunFolders()
{
    static std::map<std::string, std::string> folders;
    return folders;
}

void RemoveRunFolders()
{
    for (const auto &[base, folder] : RunFolders())
        ::rmdir(folder.c_str());
}

} // namespace

std::string GetRunFolder(const std::string &base)
{
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    auto &folders = RunFolders();
    struct stat info {};
    if (const auto found = folders.find(base); found != folders.end()) {
        // As with the temporary folder, a remembered folder counts only while it is still a real
        // folder of this user.
        if (::lstat(found->second.c_str(), &info) == 0 && IsOwnFolder(info))
            return found->second;
        folders.erase(found); // removed from outside: made again
    }
    std::string pattern = JoinPath(base, "run-XXXXXX");
    // On failure the base itself serves as the folder. It is not remembered, so the next call
    // tries again and the exit handler does not touch it.
    if (!::mkdtemp(pattern.data()))
        return base;
    // Registered after the map was constructed, so the map still exists when the handler walks it.
    static const bool removedAtExit = std::atexit(RemoveRunFolders) == 0;
    (void)removedAtExit;
    folders.emplace(base, pattern);
    return pattern;
}
