/*
 * Gives tests a private folder on disk, whole-file byte access, and named pipes that let a waiting
 * reader go after a while. The pipes are made inside a folder and stay there until that folder is
 * removed. A background thread attends to them, sharing one flag with the destructor under a
 * mutex.
 */
#include "test_util.h"
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kvtest {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

NamedPipes::NamedPipes(const TempFolder &folder, const std::vector<std::string> &names, int graceMs)
{
    for (const std::string &name : names) {
        paths.push_back(folder.File(name));
        if (::mkfifo(paths.back().c_str(), 0600) != 0)
            throw std::runtime_error("cannot make the named pipe " + paths.back());
    }
    // Started last: the thread reads paths without their changing, and a throw above leaves no
    // thread unjoined.
    releaser = std::thread([this, graceMs] {
        std::unique_lock<std::mutex> guard(lock);
        if (ended.wait_for(guard, std::chrono::milliseconds(graceMs), [this] { return done; }))
            return;
        // Opening both ends never blocks; a reader waiting in its open goes on
        // and then finds the pipe empty.
        while (!ended.wait_for(guard, std::chrono::milliseconds(100), [this] { return done; }))
            for (const std::string &path : paths)
                if (const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK); fd >= 0)
                    ::close(fd);
    });
}

NamedPipes::~NamedPipes()
{
    {
        // Set under the lock so that the releaser cannot miss it between testing the flag and
        // going to sleep.
        const std::lock_guard<std::mutex> guard(lock);
        done = true;
    }
    ended.notify_all();
    releaser.join();
}

std::vector<uint8_t> ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace kvtest
