/*
 * Moves the section table between archive and memory slot by slot in index order, so reading and
 * writing agree on 512 bytes.
 */
#include "doc_file_header.h"
#include "platform/archive.h"

void DOC_FILE_HEADER::Read(Archive &ar)
{
    for (int32_t &slot : slots)
        ar >> slot;
}

void DOC_FILE_HEADER::Write(Archive &ar) const
{
    for (int32_t slot : slots)
        ar << slot;
}

bool DOC_FILE_HEADER::HasReadableVersion() const
{
    const int32_t version = Version();
    return version == -1 || (version >= 6260 && version <= 6276);
}
