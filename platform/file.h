// Binary files: FileBase is what an Archive reads and writes through; File is
// a file on disk and MemFile (mem_file.h) a growable block of memory with the
// same behaviour. Failures raise FileException; a read at the end of the data
// is not a failure and returns fewer bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class FileException;

class FileBase {
public:
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    virtual ~FileBase() = default;

    // Reads up to count bytes at the position and returns how many were read;
    // fewer than count only at the end of the data.
    virtual size_t Read(void *buffer, size_t count) = 0;
    // Writes all count bytes at the position or throws.
    virtual void Write(const void *buffer, size_t count) = 0;
    // Moves the position and returns it. A position before the start throws
    // badSeek; one past the end is allowed and a write there fills the gap with zeros.
    virtual uint64_t Seek(int64_t offset, SeekPosition from) = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual uint64_t GetLength() const = 0;
    // Cuts or extends (with zeros) the data; the position is kept.
    virtual void SetLength(uint64_t length) = 0;
    // Pushes written data to its medium (for a disk file: to the disk).
    virtual void Flush() = 0;
    virtual void Close() = 0;
    virtual std::string GetFilePath() const = 0;

    uint64_t SeekToBegin() { return Seek(0, begin); }
    uint64_t SeekToEnd() { return Seek(0, end); }
};

class File : public FileBase {
public:
    // Open flags, combined with |, with the class library's values.
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        // Only one exclusive opener of a file at a time (an advisory lock that
        // every exclusive opener of this program takes).
        shareExclusive = 0x0010,
        // Creates the file when missing; empties it unless modeNoTruncate is given too.
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
    };

    File() = default;
    // Opens or throws FileException.
    File(const std::string &path, unsigned flags);
    ~File() override;
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    // Opens the file; on failure returns false and fills *error when given.
    // Only regular files open; a folder or device gives accessDenied.
    bool Open(const std::string &path, unsigned flags, FileException *error = nullptr);
    bool IsOpen() const { return fd >= 0; }

    size_t Read(void *buffer, size_t count) override;
    void Write(const void *buffer, size_t count) override;
    uint64_t Seek(int64_t offset, SeekPosition from) override;
    uint64_t GetPosition() const override;
    uint64_t GetLength() const override;
    void SetLength(uint64_t length) override;
    void Flush() override;
    // Closes the file; a second Close does nothing. The destructor closes too,
    // silently: call Close to learn about a failure.
    void Close() override;
    std::string GetFilePath() const override { return path; }

    static void Remove(const std::string &path);
    // Moves a file to a new name, replacing a file already there in one step
    // (so a finished save can take the place of the old file).
    static void Rename(const std::string &oldPath, const std::string &newPath);

private:
    [[noreturn]] void Fail(int error) const;
    void RequireOpen() const;

    int fd = -1;
    std::string path;
};
