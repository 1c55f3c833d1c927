/*
 * Does file work directly on a POSIX descriptor, without a buffer of its own, so the position is
 * the kernel's. Open runs its checks on a local handle and stores it in fd only when all have
 * passed; fd is -1 while the object is closed. Reading, writing, seeking, sizing and flushing
 * begin with RequireOpen and turn a failed system call into a FileException naming the path of the
 * last successful Open.
 */
#include "file.h"
#include "exceptions.h"
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int OpenFlagsFor(unsigned flags)
{
    int result = O_CLOEXEC | O_NONBLOCK; // non-blocking only until the type is checked
    // modeRead is 0 and cannot be tested as a bit, so reading is what remains. With both write
    // bits given, modeReadWrite wins.
    if (flags & File::modeReadWrite)
        result |= O_RDWR;
    else if (flags & File::modeWrite)
        result |= O_WRONLY;
    else
        result |= O_RDONLY;
    if (flags & File::modeCreate) {
        result |= O_CREAT;
        if (!(flags & File::modeNoTruncate))
            result |= O_TRUNC;
    }
    return result;
}

} // namespace

File::File(const std::string &path, unsigned flags)
{
    // A placeholder that Open overwrites when it fails. The destructor does not run after a
    // throwing constructor, so Open closes its own handle on each failing path.
    FileException error(FileException::none, {});
    if (!Open(path, flags, &error))
        throw error;
}

File::~File()
{
    if (fd >= 0)
        ::close(fd);
}

bool File::Open(const std::string &filePath, unsigned flags, FileException *error)
{
    // The old file is closed before the new one is tried, so a failed Open leaves the object
    // closed.
    if (fd >= 0)
        Close();
    auto failed = [&](int osError, FileException::Cause cause) {
        if (error)
            *error = FileException(cause, filePath, osError);
        return false;
    };
    // A FIFO must not block the open and a folder must not open at all, so
    // the type is checked before any data is touched.
    const bool truncate = (flags & modeCreate) && !(flags & modeNoTruncate);
    // O_TRUNC is held back so that a file which turns out to be locked keeps its contents;
    // ftruncate empties it further down.
    int handle = ::open(filePath.c_str(), OpenFlagsFor(flags) & ~O_TRUNC, 0666);
    if (handle < 0)
        return failed(errno, FileException::CauseFromErrno(errno));
    struct stat info {};
    // A folder opened for reading gets as far as this check. Opened for writing it already fails
    // above with EISDIR, which gives the same cause.
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(handle);
        return failed(0, FileException::accessDenied);
    }
    // The lock belongs to this open handle, so a second exclusive open within the same process is
    // refused too. Closing the handle releases it.
    if ((flags & shareExclusive) && ::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may change errno.
        int osError = errno;
        ::close(handle);
        return failed(osError, FileException::sharingViolation);
    }
    if (::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK) != 0 ||
        (truncate && ::ftruncate(handle, 0) != 0)) {
        int osError = errno;
        ::close(handle);
        return failed(osError, FileException::CauseFromErrno(osError));
    }
    fd = handle;
    path = filePath;
    return true;
}

size_t File::Read(void *buffer, size_t count)
{
    RequireOpen();
    size_t done = 0;
    // One read may return less than asked, so only 0 counts as the end. With 30 bytes left and 100
    // asked for, the first call gives 30, the second 0, and 30 is returned.
    while (done < count) {
        ssize_t got = ::read(fd, static_cast<char *>(buffer) + done, count - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

void File::Write(const void *buffer, size_t count)
{
    RequireOpen();
    size_t done = 0;
    // Continues after a partial write. If a later call fails, the bytes already written stay in
    // the file and the position has moved past them.
    while (done < count) {
        ssize_t put = ::write(fd, static_cast<const char *>(buffer) + done, count - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        done += static_cast<size_t>(put);
    }
}

uint64_t File::Seek(int64_t offset, SeekPosition from)
{
    RequireOpen();
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    off_t at = ::lseek(fd, static_cast<off_t>(offset), whence);
    if (at < 0)
        throw FileException(FileException::badSeek, path, errno);
    return static_cast<uint64_t>(at);
}

uint64_t File::GetPosition() const
{
    RequireOpen();
    off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0)
        Fail(errno);
    return static_cast<uint64_t>(at);
}

uint64_t File::GetLength() const
{
    RequireOpen();
    // Asking fstat leaves the position alone, which seeking to the end would not.
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        Fail(errno);
    return static_cast<uint64_t>(info.st_size);
}

void File::SetLength(uint64_t length)
{
    RequireOpen();
    if (::ftruncate(fd, static_cast<off_t>(length)) != 0)
        Fail(errno);
}

void File::Flush()
{
    RequireOpen();
    // EINVAL means that the file does not support syncing, and is not treated as a failure.
    if (::fdatasync(fd) != 0 && errno != EINVAL)
        Fail(errno);
}

void File::Close()
{
    if (fd < 0)
        return;
    int handle = fd;
    // Cleared before the result is known: the number may soon belong to another file, so neither a
    // second Close nor the destructor may close it again. Linux frees it even on EINTR.
    fd = -1;
    if (::close(handle) != 0 && errno != EINTR)
        Fail(errno);
}

void File::Remove(const std::string &path)
{
    if (::unlink(path.c_str()) != 0)
        throw FileException(FileException::CauseFromErrno(errno), path, errno);
}

void File::Rename(const std::string &oldPath, const std::string &newPath)
{
    if (::rename(oldPath.c_str(), newPath.c_str()) != 0)
        throw FileException(FileException::CauseFromErrno(errno), oldPath, errno);
}

void File::Fail(int error) const
{
    throw FileException(FileException::CauseFromErrno(error), path, error);
}

void File::RequireOpen() const
{
    if (fd < 0)
        throw FileException(FileException::invalidFile, path);
}
