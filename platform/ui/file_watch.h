// Tells when files change on disk: written over, replaced by a rename, or
// removed. The news comes on the thread of the windows, once for a burst
// of changes (a save that writes a temporary file and renames it), a
// moment after the last of them. It says only that something may have
// changed: the listener looks at the files itself.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class FileWatch {
public:
    FileWatch();
    ~FileWatch();
    FileWatch(const FileWatch &) = delete;
    FileWatch &operator=(const FileWatch &) = delete;

    // Watches the files and the folders that hold them (a file replaced by
    // a rename, or made anew, is still seen); replaces what was watched.
    void Watch(const std::vector<std::string> &files, std::function<void()> changed, int quietMs = 400);
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
