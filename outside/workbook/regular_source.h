// A source file held open for reading, but only when it is a regular file:
// a named pipe, a device or a folder by that name is refused before a byte
// is read (opening a pipe alone waits for a writer for ever). Readers that
// take a path are given one naming the file held open, so what they read
// is the file that was checked, even when the name is replaced meanwhile.
#pragma once
#include <string>

class REGULAR_SOURCE {
public:
    explicit REGULAR_SOURCE(const std::string &path);
    ~REGULAR_SOURCE();
    REGULAR_SOURCE(const REGULAR_SOURCE &) = delete;
    REGULAR_SOURCE &operator=(const REGULAR_SOURCE &) = delete;

    bool IsOpen() const { return fd >= 0; }
    // The path that reads the file held open; empty when it is not open.
    const std::string &Path() const { return heldPath; }
    // Why the file was refused: "not a regular file" or the system's reason.
    const std::string &Why() const { return why; }

private:
    int fd = -1;
    std::string heldPath;
    std::string why;
};
