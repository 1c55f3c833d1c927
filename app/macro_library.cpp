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

// FIXME: the scratch diagram is emptied first and its worksheet block freed
// afterwards once the model has them.
int MACRO_LIBRARY::LoadFile(const std::string &path)
{
    if (path.empty())
        return -1;
    File file;
    if (!file.Open(path, File::modeRead))
        return -1;
    try {
        Archive ar(file, Archive::load);
        return ReadDocumentFile(ar, scratch);
    } catch (const FileException &) {
        return -1;
    } catch (const ArchiveException &) {
        return -1;
    }
}
