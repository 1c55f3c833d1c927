// Writes the macro file "macro001.tml", from which the insert commands take
// their item templates, into the program folder given as the argument.
//
// FIXME: the file holds the section table only (version 6276, every section
// absent), a valid empty diagram. The templates of each family (If, Case,
// Tree, flow steps) in the order of the Diagrammer's pages are written here
// through the document file writer once it exists.
#include "document/doc_file_header.h"
#include "document/doc_file_version.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/folders.h"
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_macro_file <program folder>\n");
        return 2;
    }
    const std::string path = JoinPath(argv[1], "macro001.tml");
    const std::string partial = path + ".new";
    try {
        File file(partial, File::modeCreate | File::modeWrite);
        Archive ar(file, Archive::store);
        DOC_FILE_HEADER header;
        header.slots[0] = DOC_FILE_VERSION;
        header.Write(ar);
        ar.Close();
        file.Close();
        File::Rename(partial, path);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "make_macro_file: %s: %s\n", path.c_str(), error.what());
        return 1;
    }
    return 0;
}
