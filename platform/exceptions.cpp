/*
 * Turns a cause, a file name and an errno into the message an exception carries, and sorts errno
 * values into causes. Both constructors pass their cause's text through Describe, so what() is
 * complete as soon as the object exists. The cause and the errno are given separately and nothing
 * compares them: the thrower may call CauseFromErrno first or name a cause of its own.
 */
#include "exceptions.h"
#include <cerrno>
#include <cstring>

namespace {

// An empty name and an errno of 0 each leave out their part. In the C locale, fileNotFound with
// "a.txt" and ENOENT gives "File not found: a.txt (No such file or directory)".
std::string Describe(const char *what, const std::string &fileName, int osError)
{
    std::string text = what;
    if (!fileName.empty())
        text += ": " + fileName;
    if (osError != 0)
        text += std::string(" (") + std::strerror(osError) + ")";
    return text;
}

} // namespace

// The base class is initialised before the members, so Describe reads fileName before it is moved
// from.
FileException::FileException(Cause cause, std::string fileName, int osError)
    : std::runtime_error(Describe(CauseText(cause), fileName, osError)), cause(cause),
      fileName(std::move(fileName)), osError(osError)
{
}

FileException::Cause FileException::CauseFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case EBADF: // a write to a file opened for reading, or the reverse
        return accessDenied;
    case EINVAL:
    case ESPIPE:
    case EOVERFLOW:
        return badSeek;
    case EIO:
        return hardIO;
    // On Linux this equals EAGAIN, which a non-blocking flock reports when another opener holds
    // the lock.
    case EWOULDBLOCK:
        return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    // Zero lands here too, so the result is never none.
    default:
        return genericException;
    }
}

const char *FileException::CauseText(Cause cause)
{
    switch (cause) {
    case none:
        return "No error";
    case fileNotFound:
        return "File not found";
    case badPath:
        return "Invalid path";
    case tooManyOpenFiles:
        return "Too many open files";
    case accessDenied:
        return "Access denied";
    case invalidFile:
        return "File is not open";
    case removeCurrentDir:
        return "Cannot remove the current folder";
    case directoryFull:
        return "Folder is full";
    case badSeek:
        return "Cannot seek to that position";
    case hardIO:
        return "Hardware input/output error";
    case sharingViolation:
        return "File is in use";
    case lockViolation:
        return "File region is locked";
    case diskFull:
        return "Disk is full";
    case endOfFile:
        return "Unexpected end of file";
    case genericException:
        break;
    }
    // genericException and numbers outside the enum end here. Without a default label, a compiler
    // that checks enum switches can point out a cause that has no text.
    return "File error";
}

ArchiveException::ArchiveException(Cause cause, std::string fileName)
    : std::runtime_error(Describe(CauseText(cause), fileName, 0)), cause(cause), fileName(std::move(fileName))
{
}

const char *ArchiveException::CauseText(Cause cause)
{
    switch (cause) {
    case none:
        return "No error";
    case readOnly:
        return "Cannot write to an archive opened for loading";
    case endOfFile:
        return "Unexpected end of file";
    case writeOnly:
        return "Cannot read from an archive opened for storing";
    case badIndex:
        return "Unexpected file format";
    case badClass:
        return "Unexpected object type in file";
    case badSchema:
        return "Unexpected object version in file";
    case genericException:
        break;
    }
    return "Archive error";
}
