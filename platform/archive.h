// A buffered little-endian binary archive over a file, for storing or for
// loading, as every stored format of the program is written and read.
//
// Positions: the archive buffers up to 4096 bytes, so the file's own position
// is only valid after Flush. In store mode Flush writes the pending bytes; in
// load mode it drops the bytes read ahead and moves the file back to the
// archive's position. Seek (flush, then seek the file) is the way to jump to
// an offset in either mode, and GetPosition is always the logical position.
//
// Reading never returns part of a value: a read that runs past the end of the
// file raises ArchiveException::endOfFile and leaves the target unchanged.
//
// Values and raw bytes that fit in what the buffer holds (loading) or has
// room for (storing) are copied inline; only a buffer that runs empty or full
// calls into the file. Large stored formats are written and read field by
// field, so this path decides their speed.
#pragma once
#include "exceptions.h"
#include "file.h"
#include "win_types.h"
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The fixed-width types the archive stores, each as many bytes as its size.
// Plain long is 64 bits here, so stored 32-bit fields must use LONG/int32_t.
template <typename T>
concept ArchiveValue =
    std::same_as<T, char> || std::same_as<T, int8_t> || std::same_as<T, uint8_t> || std::same_as<T, int16_t> ||
    std::same_as<T, uint16_t> || std::same_as<T, int32_t> || std::same_as<T, uint32_t> ||
    std::same_as<T, int64_t> || std::same_as<T, uint64_t> || std::same_as<T, float> || std::same_as<T, double>;

class Archive {
public:
    enum Mode { store = 0, load = 1 };
    static constexpr size_t DEFAULT_BUFFER_SIZE = 4096;

    Archive(FileBase &file, Mode mode, size_t bufferSize = DEFAULT_BUFFER_SIZE);
    // A storing archive that was not closed writes its pending bytes here,
    // unless an exception is unwinding; errors are lost, so call Close.
    ~Archive();
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    bool IsLoading() const { return mode == load; }
    bool IsStoring() const { return mode == store; }
    FileBase &GetFile() const { return file; }

    template <ArchiveValue T>
    Archive &operator<<(T value);
    template <ArchiveValue T>
    Archive &operator>>(T &value);

    // Raw bytes, exactly count of them.
    void Write(const void *data, size_t count)
    {
        if (mode == store && count <= buffer.size() - current) {
            if (count > 0)
                std::memcpy(buffer.data() + current, data, count);
            current += count;
            return;
        }
        WriteThroughFile(data, count);
    }
    void Read(void *data, size_t count)
    {
        if (mode == load && count <= limit - current) {
            if (count > 0)
                std::memcpy(data, buffer.data() + current, count);
            current += count;
            return;
        }
        ReadThroughFile(data, count);
    }

    void Flush();
    // Flushes; the archive takes no more reads or writes. The file stays open.
    void Close();
    // Flushes, then seeks the file; returns the new position.
    uint64_t Seek(int64_t offset, FileBase::SeekPosition from = FileBase::begin);
    uint64_t GetPosition() const;

    // Loading only: the bytes between the position and the end of the file.
    uint64_t Remaining() const;
    // Throws endOfFile unless at least count bytes remain.
    void CheckRemaining(uint64_t count) const;
    // Reads an int32 element count; 0 or less comes back as 0. A count whose
    // elements, at least minElementSize bytes each, cannot fit in what
    // remains throws endOfFile, so callers may allocate for it.
    int32_t ReadElementCount(size_t minElementSize);

    // The program's counted text: int32 length n that counts a terminating
    // zero byte, then n bytes; 0 means no text.
    void WriteCountedText(std::string_view text);
    void WriteCountedText(const char *text); // nullptr writes 0 (no text)
    // Returns false (and an empty text) for a length of 0 or less. A length
    // above maxLength throws badIndex, one past the end of the file endOfFile.
    // The text ends at the first zero byte.
    bool ReadCountedText(std::string &text, size_t maxLength);

    // The archive's own string form: length as a BYTE below 255, else 0xFF and
    // a WORD below 0xFFFE, else 0xFF, 0xFFFF and a DWORD; then the bytes.
    void WriteString(std::string_view text);
    std::string ReadString(size_t maxLength);
    // An element count: a WORD below 0xFFFF, else 0xFFFF and a DWORD.
    void WriteCount(uint32_t count);
    uint32_t ReadCount();

private:
    // The buffer is full (storing) or runs out (loading), or the archive
    // cannot take the call: the file is involved, or an exception says why.
    void WriteThroughFile(const void *data, size_t count);
    void ReadThroughFile(void *data, size_t count);
    // Loading: the bytes between the file's position and its end.
    uint64_t FileRemaining() const;
    void RequireStoring() const;
    void RequireLoading() const;
    void Fill(void *buffer, size_t count);
    [[noreturn]] void Fail(ArchiveException::Cause cause) const;

    FileBase &file;
    Mode mode;
    bool closed = false;
    int uncaughtAtStart;
    std::vector<uint8_t> buffer; // empty once closed, so that nothing fits
    size_t current = 0; // next byte to read or write in the buffer
    size_t limit = 0;   // loading: end of the bytes read ahead
    // Loading: the file's position and length, kept here rather than asked
    // of the file at every counted read (the archive alone moves the file,
    // and nothing writes it meanwhile).
    uint64_t filePosition = 0;
    uint64_t fileLength = 0;
};

template <ArchiveValue T>
Archive &Archive::operator<<(T value)
{
    if constexpr (std::is_floating_point_v<T>) {
        using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
        return *this << std::bit_cast<Bits>(value);
    } else {
        uint8_t bytes[sizeof(T)];
        using U = std::make_unsigned_t<T>;
        U bits = static_cast<U>(value);
        for (size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
        Write(bytes, sizeof(T));
        return *this;
    }
}

template <ArchiveValue T>
Archive &Archive::operator>>(T &value)
{
    if constexpr (std::is_floating_point_v<T>) {
        using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
        Bits bits = 0;
        *this >> bits;
        value = std::bit_cast<T>(bits);
    } else {
        uint8_t bytes[sizeof(T)];
        Read(bytes, sizeof(T));
        using U = std::make_unsigned_t<T>;
        U bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits = static_cast<U>(bits | static_cast<U>(static_cast<U>(bytes[i]) << (8 * i)));
        value = static_cast<T>(bits);
    }
    return *this;
}
