/*
 * Moves bytes between a file and one buffer that serves either storing or loading, and builds the
 * counted texts, strings and counts on top of that. The inline Write and Read in the header handle
 * what fits and come here only when the buffer cannot serve the call, so the mode and closed
 * checks sit on this slower path. When loading, the bytes from current up to limit are read ahead
 * and filePosition is the file's place after them; when storing, the bytes before current are
 * pending. Flush brings file and buffer back into step, which is why Seek and Close start with it.
 */
#include "archive.h"
#include "exceptions.h"
#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>

// The minimum of 16 keeps the buffer larger than the widest stored value (8 bytes), so a single
// field never bypasses it.
Archive::Archive(FileBase &file, Mode mode, size_t bufferSize)
    : file(file), mode(mode), uncaughtAtStart(std::uncaught_exceptions()), buffer(std::max<size_t>(bufferSize, 16))
{
    if (mode == load) {
        filePosition = file.GetPosition();
        fileLength = file.GetLength();
    }
}

uint64_t Archive::FileRemaining() const
{
    // A seek may leave the position past the end; the unsigned subtraction would then wrap to a
    // huge count.
    return fileLength > filePosition ? fileLength - filePosition : 0;
}

Archive::~Archive()
{
    // Comparing with the count taken at construction, rather than with zero, lets an archive that
    // was itself created during unwinding still write its bytes.
    if (closed || mode != store || std::uncaught_exceptions() > uncaughtAtStart)
        return;
    try {
        Flush();
    } catch (...) {
        // Nothing can be reported from here; Close reports instead.
    }
}

void Archive::WriteThroughFile(const void *data, size_t count)
{
    RequireStoring();
    Flush();
    if (count >= buffer.size()) {
        file.Write(data, count);
        return;
    }
    std::memcpy(buffer.data(), data, count);
    current = count;
}

void Archive::ReadThroughFile(void *data, size_t count)
{
    RequireLoading();
    // Cannot exceed count: Read has already served every request that fits in the bytes ahead, so
    // the subtractions below do not wrap.
    const size_t ahead = limit - current;
    // Check before taking anything, so that a short file consumes nothing.
    if (count - ahead > FileRemaining())
        Fail(ArchiveException::endOfFile);
    std::memcpy(data, buffer.data() + current, ahead);
    current = limit;
    Fill(static_cast<uint8_t *>(data) + ahead, count - ahead);
}

// Takes count bytes from the file, by way of the buffer when they fit in it.
void Archive::Fill(void *data, size_t count)
{
    // With a 4096-byte buffer and 10 bytes ahead, a read of 5000 copies those 10 and takes the
    // other 4990 straight into the target. The buffer stays empty, as the caller has set current
    // to limit.
    if (count >= buffer.size()) {
        const size_t got = file.Read(data, count);
        filePosition += got;
        if (got != count)
            Fail(ArchiveException::endOfFile);
        return;
    }
    limit = file.Read(buffer.data(), buffer.size());
    filePosition += limit;
    current = 0;
    if (limit < count)
        Fail(ArchiveException::endOfFile);
    std::memcpy(data, buffer.data(), count);
    current = count;
}

void Archive::Flush()
{
    if (closed)
        return;
    if (mode == store) {
        if (current > 0) {
            const size_t pending = current;
            // Reset before the write, so that if it throws, a later Flush or the destructor does
            // not write the same bytes again.
            current = 0;
            file.Write(buffer.data(), pending);
        }
        return;
    }
    // With limit 4096 and current 100, the file moves back 3996 bytes, to the next byte the caller
    // would have read.
    if (limit > current)
        filePosition = file.Seek(-static_cast<int64_t>(limit - current), FileBase::current);
    current = limit = 0;
}

void Archive::Close()
{
    if (closed)
        return;
    Flush();
    // Set only once Flush has succeeded; if it throws, the archive is still open.
    closed = true;
    buffer = {};
}

uint64_t Archive::Seek(int64_t offset, FileBase::SeekPosition from)
{
    if (closed)
        Fail(ArchiveException::genericException);
    // Pending bytes must land at the old position, and an offset relative to the current position
    // must count from the logical one, not from the end of the read-ahead.
    Flush();
    const uint64_t position = file.Seek(offset, from);
    if (mode == load)
        filePosition = position;
    return position;
}

uint64_t Archive::GetPosition() const
{
    if (closed)
        return file.GetPosition();
    if (mode == load)
        return filePosition - (limit - current);
    return file.GetPosition() + current;
}

uint64_t Archive::Remaining() const
{
    RequireLoading();
    return FileRemaining() + (limit - current);
}

void Archive::CheckRemaining(uint64_t count) const
{
    if (Remaining() < count)
        Fail(ArchiveException::endOfFile);
}

int32_t Archive::ReadElementCount(size_t minElementSize)
{
    int32_t count = 0;
    *this >> count;
    if (count <= 0)
        return 0;
    // Dividing avoids an overflowing product: with 10 bytes left and elements of 4, at most 2 are
    // accepted. A minElementSize of 0 turns the check off.
    if (minElementSize > 0 && static_cast<uint64_t>(count) > Remaining() / minElementSize)
        Fail(ArchiveException::endOfFile);
    return count;
}

// "abc" is stored as length 4, its three bytes and a zero. An empty text is stored as length 1, so
// it reads back as true, unlike the 0 written for nullptr.
void Archive::WriteCountedText(std::string_view text)
{
    if (text.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        Fail(ArchiveException::genericException);
    *this << static_cast<int32_t>(text.size() + 1);
    Write(text.data(), text.size());
    *this << static_cast<uint8_t>(0);
}

void Archive::WriteCountedText(const char *text)
{
    if (!text) {
        *this << static_cast<int32_t>(0);
        return;
    }
    WriteCountedText(std::string_view(text));
}

bool Archive::ReadCountedText(std::string &text, size_t maxLength)
{
    int32_t length = 0;
    *this >> length;
    if (length <= 0) {
        text.clear();
        return false;
    }
    // The length includes the terminating zero, so "abc" needs a maxLength of at least 4.
    if (static_cast<uint64_t>(length) > maxLength)
        Fail(ArchiveException::badIndex);
    CheckRemaining(static_cast<uint64_t>(length));
    std::string bytes(static_cast<size_t>(length), '\0');
    Read(bytes.data(), bytes.size());
    // Without a zero byte, find gives npos and the whole text is kept. Bytes after an early zero
    // are dropped but have been consumed, so the next field still starts in the right place.
    bytes.resize(std::min(bytes.find('\0'), bytes.size()));
    text = std::move(bytes);
    return true;
}

void Archive::WriteString(std::string_view text)
{
    if (text.size() > std::numeric_limits<uint32_t>::max())
        Fail(ArchiveException::genericException);
    const auto length = static_cast<uint32_t>(text.size());
    // 255 is itself the marker, so a text of 255 bytes begins FF FF 00. A length of 0xFFFE takes
    // the longest form, because ReadString rejects that word.
    if (length < 0xFF) {
        *this << static_cast<uint8_t>(length);
    } else if (length < 0xFFFE) {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(length);
    } else {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF) << length;
    }
    Write(text.data(), text.size());
}

std::string Archive::ReadString(size_t maxLength)
{
    uint8_t shortLength = 0;
    *this >> shortLength;
    uint32_t length = shortLength;
    if (shortLength == 0xFF) {
        uint16_t wordLength = 0;
        *this >> wordLength;
        length = wordLength;
        if (wordLength == 0xFFFF)
            *this >> length;
        else if (wordLength == 0xFFFE) // the marker of wide text, which is never written
            Fail(ArchiveException::badIndex);
    }
    if (length > maxLength)
        Fail(ArchiveException::badIndex);
    // Checked before the allocation, so a damaged length cannot claim more memory than the file
    // has bytes left.
    CheckRemaining(length);
    std::string text(length, '\0');
    Read(text.data(), text.size());
    return text;
}

void Archive::WriteCount(uint32_t count)
{
    // 65534 is stored as FE FF; 65535 equals the marker and becomes FF FF FF FF 00 00.
    if (count < 0xFFFF) {
        *this << static_cast<uint16_t>(count);
        return;
    }
    *this << static_cast<uint16_t>(0xFFFF) << count;
}

uint32_t Archive::ReadCount()
{
    uint16_t shortCount = 0;
    *this >> shortCount;
    if (shortCount != 0xFFFF)
        return shortCount;
    uint32_t count = 0;
    *this >> count;
    return count;
}

void Archive::RequireStoring() const
{
    // Tested before the mode, so a closed archive reports the same cause whichever way it was
    // opened.
    if (closed)
        Fail(ArchiveException::genericException);
    if (mode != store)
        Fail(ArchiveException::readOnly);
}

void Archive::RequireLoading() const
{
    if (closed)
        Fail(ArchiveException::genericException);
    if (mode != load)
        Fail(ArchiveException::writeOnly);
}

void Archive::Fail(ArchiveException::Cause cause) const
{
    throw ArchiveException(cause, file.GetFilePath());
}
