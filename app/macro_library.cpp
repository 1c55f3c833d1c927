/*
 * Loads a document file into the scratch diagram and returns its load status, and gives an insert
 * request its starting values.
 */
#include "macro_library.h"
#include "document/document_file.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file.h"

void INSERT_REQUEST::Reset()
{
    dropX = dropY = 0;
    mode = 8;
    placement = count = 0;
    family = 4;
    index = 0;
}

// A damaged file leaves the scratch diagram empty.
int MACRO_LIBRARY::LoadFile(const std::string &path)
{
    if (path.empty())
        return -1;
    File file;
    if (!file.Open(path, File::modeRead))
        return -1;
    // Emptied only once the file has opened, so a bad path keeps the earlier diagram.
    scratch.Empty();
    try {
        Archive ar(file, Archive::load);
        ReadDocumentFile(ar, scratch);
    } catch (const std::exception &) {
        scratch.Empty();
        scratch.loadStatus = -1;
    }
    scratch.FreeWorkbookBlob();
    return scratch.loadStatus;
}
