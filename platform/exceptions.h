// The two failures of file work: a FileException from the file itself (open,
// read, write, seek) and an ArchiveException from the archive over it (a read
// past the end, malformed data, the wrong direction). The cause numbers are
// the class library's, because callers test and report them by number.
#pragma once
#include <stdexcept>
#include <string>

class FileException : public std::runtime_error {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    FileException(Cause cause, std::string fileName, int osError = 0);

    Cause GetCause() const { return cause; }
    const std::string &GetFileName() const { return fileName; }
    int GetOsError() const { return osError; } // errno, 0 when none applies

    // The cause for an errno value of a failed open, read, write or seek.
    static Cause CauseFromErrno(int error);
    static const char *CauseText(Cause cause);

private:
    Cause cause;
    std::string fileName;
    int osError;
};

class ArchiveException : public std::runtime_error {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        readOnly = 2,  // a write to a loading archive
        endOfFile = 3, // a read past the end of the data
        writeOnly = 4, // a read from a storing archive
        badIndex = 5,  // malformed data: a count or length out of range
        badClass = 6,
        badSchema = 7,
    };

    ArchiveException(Cause cause, std::string fileName = {});

    Cause GetCause() const { return cause; }
    const std::string &GetFileName() const { return fileName; }

    static const char *CauseText(Cause cause);

private:
    Cause cause;
    std::string fileName;
};
