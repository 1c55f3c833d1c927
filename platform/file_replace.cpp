#include "file_replace.h"
#include "exceptions.h"
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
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
}
