/*
 * Serves reads and writes from a byte vector through one position, which may lie beyond the end.
 * Reading there gives 0 bytes, while writing first grows the vector and fills the gap with zeros.
 * Impossible seeks and lengths are reported as FileException.
 */
#include "mem_file.h"
#include "exceptions.h"
#include <algorithm>
#include <cstring>
#include <limits>

size_t MemFile::Read(void *buffer, size_t count)
{
    if (position >= data.size())
        return 0;
    size_t n = static_cast<size_t>(std::min<uint64_t>(count, data.size() - position));
    std::memcpy(buffer, data.data() + position, n);
    position += n;
    return n;
}

void MemFile::Write(const void *buffer, size_t count)
{
    if (count == 0)
        return;
    // Compared by subtraction, so that position + count below cannot wrap.
    if (count > std::numeric_limits<uint64_t>::max() - position)
        throw FileException(FileException::diskFull, {});
    const uint64_t endAt = position + count;
    // With 10 bytes held and position 15, writing 5 grows the data to 20 and leaves bytes 10 to 14
    // zero.
    if (endAt > data.size())
        SetLength(endAt);
    std::memcpy(data.data() + position, buffer, count);
    position = endAt;
}

uint64_t MemFile::Seek(int64_t offset, SeekPosition from)
{
    const int64_t base = from == begin ? 0 : from == current ? static_cast<int64_t>(position)
                                                              : static_cast<int64_t>(data.size());
    if ((offset < 0 && base + offset < 0) ||
        (offset > 0 && offset > std::numeric_limits<int64_t>::max() - base))
        throw FileException(FileException::badSeek, {});
    position = static_cast<uint64_t>(base + offset);
    return position;
}

void MemFile::SetLength(uint64_t length)
{
    // resize would throw length_error here, which the handler below does not catch.
    if (length > data.max_size())
        throw FileException(FileException::diskFull, {});
    try {
        data.resize(static_cast<size_t>(length));
    } catch (const std::bad_alloc &) {
        throw FileException(FileException::diskFull, {});
    }
}

void MemFile::Close()
{
    data = {};
    position = 0;
}

std::vector<uint8_t> MemFile::Detach()
{
    std::vector<uint8_t> bytes = std::move(data);
    Close();
    return bytes;
}
