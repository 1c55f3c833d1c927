#include "file_replace.h"
#include "exceptions.h"
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int TEMP_NAME_ATTEMPTS = 100; // names tried for the new file of a save

[[noreturn]] void FailSave(const std::string &path, int error)
{
    throw FileException(FileException::CauseFromErrno(error), path, error);
}

// A symbolic link is saved through, so that the link stays.
std::string ResolveTarget(const std::string &path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char *resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return path; // a dangling link is replaced
    std::string result(resolved);
    std::free(resolved);
    return result;
}

std::string FolderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process that made a new file named after "NAME.new-": the PID of
// "PID-N", or 0 when the rest of the name is not that.
pid_t LeftoverOwner(std::string_view rest)
{
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size())
        return 0;
    for (size_t i = dash + 1; i < rest.size(); ++i)
        if (rest[i] < '0' || rest[i] > '9')
            return 0;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
    return error == std::errc() && end == rest.data() + dash && pid > 0 ? pid : 0;
}

bool IsRunning(pid_t pid)
{
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH;
}

// Creates a new empty file beside target and returns its descriptor; its
// name comes back in tempPath. A name that exists, as a file or a link, is
// never opened: the next one is tried.
int CreateSibling(const std::string &path, const std::string &target, std::string &tempPath)
{
    static std::atomic<unsigned> counter = 0;
    for (int attempt = 0; attempt < TEMP_NAME_ATTEMPTS; ++attempt) {
        tempPath = target + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            FailSave(path, errno);
    }
    FailSave(path, EEXIST);
}

void WriteAll(int fd, const uint8_t *data, size_t size, const std::string &path)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            FailSave(path, errno);
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

// Fills the new file, gives it the old file's permissions and closes it.
void FinishNewFile(int fd, const uint8_t *data, size_t size, const std::string &path, const std::string &target)
{
    WriteAll(fd, data, size, path);
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0)
        FailSave(path, errno);
    if (::fsync(fd) != 0 && errno != EINVAL)
        FailSave(path, errno);
}

void SyncFolder(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void SaveFileSafely(const std::string &path, const uint8_t *data, size_t size)
{
    const std::string target = ResolveTarget(path);
    std::string tempPath;
    int fd = CreateSibling(path, target, tempPath);
    try {
        FinishNewFile(fd, data, size, path, target);
        const int closed = ::close(fd);
        fd = -1;
        if (closed != 0 && errno != EINTR)
            FailSave(path, errno);
        if (::rename(tempPath.c_str(), target.c_str()) != 0)
            FailSave(path, errno);
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tempPath.c_str());
        throw;
    }
    SyncFolder(FolderOf(target));
    RemoveDeadSaveLeftovers(target);
}

void RemoveDeadSaveLeftovers(const std::string &path)
{
    const std::string target = ResolveTarget(path);
    const std::string folder = FolderOf(target);
    const std::string prefix = NameOf(target) + ".new-";
    DIR *listing = ::opendir(folder.c_str());
    if (!listing)
        return;
    while (const dirent *entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
            continue;
        const pid_t owner = LeftoverOwner(name.substr(prefix.size()));
        if (owner == 0 || IsRunning(owner))
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
}
