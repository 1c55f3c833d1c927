/*
 * Checks the counts read from a query file before callers rely on them, and bounds those written;
 * a bad value throws ArchiveException.
 */
#include "query_archive.h"
#include <limits>

std::string ReadText(Archive &ar) { return ar.ReadString(std::numeric_limits<uint32_t>::max()); }

int32_t ReadNonNegative(Archive &ar)
{
    int32_t value = 0;
    ar >> value;
    if (value < 0)
        throw ArchiveException(ArchiveException::badIndex);
    return value;
}

int32_t ReadRecordCount(Archive &ar, size_t minSize)
{
    const int32_t count = ReadNonNegative(ar);
    // Dividing avoids an overflowing product: with 100 bytes left and 22 per record, 100 / 22
    // gives 4, so a count of 5 is refused.
    if (minSize > 0 && static_cast<uint64_t>(count) > ar.Remaining() / minSize)
        throw ArchiveException(ArchiveException::endOfFile);
    return count;
}

void WriteVersion(Archive &ar, uint8_t version) { ar << version; }

uint8_t ReadVersion(Archive &ar)
{
    uint8_t version = 0;
    ar >> version;
    return version;
}

void SerializeVersion(Archive &ar)
{
    if (ar.IsStoring())
        WriteVersion(ar);
    else
        ReadVersion(ar);
}

void WriteRecordCount(Archive &ar, size_t count)
{
    // A larger count would not fit the signed value that ReadRecordCount reads back.
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw ArchiveException(ArchiveException::genericException);
    ar << static_cast<int32_t>(count);
}
