/*
 * Loads shape palette files into the library's lists and reports the outcome in the status. The
 * three loaders differ only in the list they hand to Load, null meaning box shapes with their
 * palettes. Load sets the status to 0 only after the archive and the file have closed without
 * throwing.
 */
#include "shape_library.h"
#include "shape_file.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include <new>

int SHAPE_LIBRARY::AllocHeader()
{
    header.reset(new (std::nothrow) int32_t[HEADER_SLOTS]);
    if (!header) {
        status = -1;
        return -1;
    }
    for (int i = 0; i < HEADER_SLOTS; ++i)
        header[i] = -1;
    return 0;
}

int SHAPE_LIBRARY::FreeHeader()
{
    header.reset();
    return 0;
}

void SHAPE_LIBRARY::LoadShapes(const std::string &path) { Load(path, nullptr); }
void SHAPE_LIBRARY::LoadArrows(const std::string &path) { Load(path, &arrows); }
void SHAPE_LIBRARY::LoadConnectors(const std::string &path) { Load(path, &connectors); }

void SHAPE_LIBRARY::Load(const std::string &path, SHAPE_LIST *shapesOnly)
{
    // Set first, so that an early return or a caught exception leaves it at failure.
    status = -1;
    if (path.empty())
        return;
    File file;
    if (!file.Open(path, File::modeRead))
        return;
    try {
        Archive ar(file, Archive::load);
        const bool read = shapesOnly ? ReadShapeFile(ar, *this, *shapesOnly) : ReadShapeFile(ar, *this);
        ar.Close();
        file.Close();
        if (read)
            status = 0;
    } catch (const ArchiveException &) {
        // A damaged file: nothing of it was kept and the status stays -1.
    } catch (const FileException &) {
    }
}
