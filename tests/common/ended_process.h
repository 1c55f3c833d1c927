// The process id of a child that has ended, as a save killed part way
// leaves it in the names of its files.
#pragma once
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace kvtest {

inline int EndedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    if (child < 0 || ::waitpid(child, nullptr, 0) != child)
        throw std::runtime_error("cannot start a child process");
    return int(child);
}

} // namespace kvtest
