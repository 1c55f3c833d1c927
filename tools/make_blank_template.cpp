// Writes the blank template "templates/General/Blank.Kvt", from which new
// diagrams and the worksheet start, into the program folder given as the
// argument: an empty diagram with the default settings, item defaults,
// fonts and page layout, written by the document file writer.
#include "model/diagram_model.h"
#include "document/document_file.h"
#include "platform/archive.h"
#include "platform/compound_file.h"
#include "platform/folders.h"
#include "platform/mem_file.h"
#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_blank_template <program folder>\n");
        return 2;
    }
    const std::string folder = JoinPath(JoinPath(argv[1], "templates"), "General");
    const std::string path = JoinPath(folder, "Blank.Kvt");
    try {
        std::filesystem::create_directories(folder);
        DIAGRAM_MODEL model;
        model.fonts.AddDefaultFonts();
        model.ApplyPrinterPageLayout();
        MemFile file;
        Archive ar(file, Archive::store);
        WriteDocumentFile(ar, model);
        ar.Close();
        SaveFileSafely(path, file.Detach());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "make_blank_template: %s: %s\n", path.c_str(), error.what());
        return 1;
    }
    return 0;
}
