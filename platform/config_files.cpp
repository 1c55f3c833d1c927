/*
 * Locates the user's settings and data folders and reads, replaces or sets aside whole files. The
 * folder lookups prefer environment variables and fall back on the home folder, with an empty
 * string when none is found. A write goes to a new file beside the target that takes over its name
 * only when complete, so a reader finds either the old contents or the new. Failures come back as
 * return values, and the helpers for writing leave the cause in errno, which has to be picked up
 * before another system call changes it.
 */
#include "config_files.h"
#include "text_codec.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int RANDOM_NAME_ATTEMPTS = 100;
constexpr int ASIDE_NAME_ATTEMPTS = 1000;

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".".
std::string FolderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the folder and any missing parents, new ones with mode 0700.
bool MakeFolders(const std::string &folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return true;
        // The stat succeeded and set no error, but WriteFileAtomically reports errno to its
        // caller.
        errno = ENOTDIR;
        return false;
    }
    const std::string parent = FolderOf(folder);
    // "/" and "." are their own parent, which ends the recursion.
    if (parent != folder && !MakeFolders(parent))
        return false;
    // Another process may have made the folder since the stat, so EEXIST counts as success.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, std::string_view contents)
{
    while (!contents.empty()) {
        // A write may take only part of the data: if 4 of 10 bytes went out, the loop goes on with
        // the other 6. An interrupted call is repeated.
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Creates a new file beside path with a random name; -1 when none can be made.
int CreateSiblingFile(const std::string &path, std::string &tempPath)
{
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < RANDOM_NAME_ATTEMPTS; ++attempt) {
        tempPath = path + ".new-" + std::to_string(random() % 1000000000u);
        // O_EXCL makes the call fail if the name exists, so no other file is overwritten. Being in
        // the target's folder, the file can later be renamed over it within one file system.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a taken name is worth another try; any other error would recur and is returned at
        // once with its errno.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Puts the rename itself on disk. A failure is ignored, as the new file is already in place.
void SyncFolder(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string Timestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Gives the file a new name that must not exist yet: a hard link followed by
// removing the old name, or a checked rename where links are not supported.
bool MoveWithoutReplacing(const std::string &from, const std::string &to, bool &nameTaken)
{
    nameTaken = false;
    // A link fails when the new name exists, whereas a rename would silently replace that file.
    if (::link(from.c_str(), to.c_str()) == 0)
        return ::unlink(from.c_str()) == 0;
    if (errno == EEXIST) {
        nameTaken = true;
        return false;
    }
    struct stat info {};
    // lstat does not follow links, so a symbolic link that leads nowhere also counts as a taken
    // name.
    if (::lstat(to.c_str(), &info) == 0) {
        nameTaken = true;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

namespace {

// $HOME when it is absolute, else the home folder of the user's account.
std::string HomeFolder()
{
    if (const char *homeVariable = std::getenv("HOME"); homeVariable && homeVariable[0] == '/')
        return homeVariable;
    if (const passwd *user = ::getpwuid(::geteuid()); user && user->pw_dir)
        return user->pw_dir;
    return {};
}

} // namespace

std::string GetAccountFullName()
{
    const passwd *user = ::getpwuid(::geteuid());
    if (!user)
        return {};
    const std::string comment = user->pw_gecos ? user->pw_gecos : "";
    // The account's comment field holds the full name up to the first comma: "Full Name,Room 5"
    // gives "Full Name". Without a comma it is used whole, and if blank the login name takes its
    // place.
    const std::string fullName = comment.substr(0, comment.find(','));
    const std::string name = fullName.find_first_not_of(' ') != std::string::npos ? fullName
                             : user->pw_name                                       ? user->pw_name
                                                                                   : "";
    return QStringToAnsi(QString::fromLocal8Bit(name.c_str()));
}

std::string GetConfigFolder()
{
    // Used exactly as given, with no subfolder added, while a relative XDG_CONFIG_HOME is passed
    // over.
    if (const char *overridden = std::getenv("KV_CONFIG_DIR"); overridden && *overridden)
        return overridden;
    if (const char *config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return std::string(config) + "/kestrova";
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.config/kestrova";
}

std::string GetDataHome()
{
    if (const char *data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return data;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.local/share";
}

std::string GetUserDataFolder()
{
    const std::string data = GetDataHome();
    return data.empty() ? std::string() : data + "/kestrova";
}

bool CreateFolders(const std::string &folder)
{
    return MakeFolders(folder);
}

ReadFileResult ReadWholeFile(const std::string &path, size_t maxSize, std::string &contents)
{
    contents.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ReadFileResult::missing : ReadFileResult::failed;
    struct stat info {};
    // Asked of the open descriptor, so the answers concern the very file that is then read, even
    // if the path is replaced meanwhile.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) <= maxSize;
    if (ok) {
        char buffer[65536];
        for (;;) {
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0) {
                ok = count == 0;
                break;
            }
            contents.append(buffer, static_cast<size_t>(count));
            if (contents.size() > maxSize) { // grew while being read
                ok = false;
                break;
            }
        }
    }
    ::close(fd);
    // The caller gets the whole file or nothing, not a part.
    if (!ok)
        contents.clear();
    return ok ? ReadFileResult::read : ReadFileResult::failed;
}

bool WriteFileAtomically(const std::string &path, std::string_view contents, int *error)
{
    const std::string folder = FolderOf(path);
    if (!MakeFolders(folder)) {
        if (error)
            *error = errno;
        return false;
    }
    std::string tempPath;
    const int fd = CreateSiblingFile(path, tempPath);
    if (fd < 0) {
        if (error)
            *error = errno;
        return false;
    }
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
    // Saved at once because close and unlink may change errno; the first failure is the one
    // reported.
    int failure = ok ? 0 : errno;
    // Closing can still report a write error, so the rename waits for it.
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && ::rename(tempPath.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        if (error)
            *error = failure;
        return false;
    }
    SyncFolder(folder);
    return true;
}

std::string KeepFileAside(const std::string &path)
{
    const std::string base = path + ".damaged-" + Timestamp();
    // A second file set aside within the same second gets the ending "-2", the next "-3".
    for (int attempt = 1; attempt <= ASIDE_NAME_ATTEMPTS; ++attempt) {
        const std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        bool nameTaken = false;
        if (MoveWithoutReplacing(path, candidate, nameTaken))
            return candidate;
        // Failed for a reason other than the name, so further names would not help.
        if (!nameTaken)
            return {};
    }
    return {};
}

FileIdentity IdentifyFile(const std::string &path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    FileIdentity identity;
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    // Seconds and nanoseconds in one number, 2 s and 5 ns giving 2000000005, so that two changes
    // within a second can be told apart.
    identity.modifiedNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return identity;
}
