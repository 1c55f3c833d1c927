#include "outside/workbook/regular_source.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

REGULAR_SOURCE::REGULAR_SOURCE(const std::string &path)
{
    // Non-blocking, so that opening a pipe returns at once; a regular file
    // reads the same either way.
    const int handle = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) {
        why = std::strerror(errno);
        return;
    }
    struct stat info {};
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(handle);
        why = "not a regular file";
        return;
    }
    fd = handle;
    const std::string held = "/proc/self/fd/" + std::to_string(fd);
    heldPath = ::access(held.c_str(), R_OK) == 0 ? held : path;
}

REGULAR_SOURCE::~REGULAR_SOURCE()
{
    if (fd >= 0)
        ::close(fd);
}
