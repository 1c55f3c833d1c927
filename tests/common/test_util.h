// Small helpers shared by the test programs.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kvtest {

// A fresh private folder for one test, removed when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string &Path() const { return path; }
    std::string File(const std::string &name) const { return path + "/" + name; }

private:
    std::string path;
};

// Named pipes in a folder, for readers that must refuse them unread.
// Should a reader open one all the same, a writer comes after the grace
// time and lets it go, so that the test fails rather than hangs.
class NamedPipes {
public:
    NamedPipes(const TempFolder &folder, const std::vector<std::string> &names, int graceMs = 10000);
    ~NamedPipes();
    const std::vector<std::string> &Paths() const { return paths; }

private:
    std::vector<std::string> paths;
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    std::thread releaser;
};

std::vector<uint8_t> ReadBytes(const std::string &path);
void WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes);

} // namespace kvtest
