#include "document_file.h"
#include "doc_file_header.h"
#include "doc_file_version.h"
#include "platform/archive.h"
#include "platform/exceptions.h"

int ReadDocumentFile(Archive &ar, DIAGRAM_MODEL &)
{
    DOC_FILE_HEADER header;
    try {
        header.Read(ar);
    } catch (const ArchiveException &) {
        return -1;
    }
    g_readingVersion = header.Version();
    const bool readable = header.HasReadableVersion();
    g_readingVersion = DOC_FILE_VERSION;
    return readable ? 0 : -1;
}
