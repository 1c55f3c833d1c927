// Writes the blank templates into the program folder given as the argument:
// "shapes/General/Blank.Kvt" (the default diagram-templates folder is the
// shapes folder), from which new diagrams and the worksheet
// start, and the Welcome screen's "Blank Flow Chart.KVT" and "Blank Org
// Chart.KVT". Each is an empty diagram with the default settings, item
// defaults, fonts and page layout, written by the document file writer; the
// two Welcome templates carry a small picture for the template picker.
#include "model/diagram_model.h"
#include "document/document_file.h"
#include "platform/archive.h"
#include "platform/compound_file.h"
#include "platform/folders.h"
#include "platform/gdi/device_context.h"
#include "platform/mem_file.h"
#include "platform/metafile/enh_metafile.h"
#include "platform/metafile/enh_metafile_dc.h"
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Boxes = std::vector<RECT>;

// A page with the boxes of the template's kind, as enhanced-metafile bits.
std::vector<uint8_t> Picture(const Boxes &boxes)
{
    // Without a frame given, the picture's frame is the bounds of what is drawn.
    EnhMetaFileDC *dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, "Kestrova\0Template\0");
    dc->Rectangle(0, 0, 210, 297);
    for (const RECT &box : boxes)
        dc->Rectangle(&box);
    HENHMETAFILE picture = CloseEnhMetaFile(dc);
    std::vector<uint8_t> bits(GetEnhMetaFileBits(picture, 0, nullptr));
    GetEnhMetaFileBits(picture, static_cast<UINT>(bits.size()), bits.data());
    DeleteEnhMetaFile(picture);
    return bits;
}

void Write(const std::string &path, const Boxes &preview)
{
    DIAGRAM_MODEL model;
    model.fonts.AddDefaultFonts();
    model.ApplyPrinterPageLayout();
    if (!preview.empty()) {
        model.savingTemplate = 1;
        model.templatePreview = Picture(preview);
    }
    MemFile file;
    Archive ar(file, Archive::store);
    WriteDocumentFile(ar, model);
    ar.Close();
    SaveFileSafely(path, file.Detach());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_blank_template <program folder>\n");
        return 2;
    }
    const std::string folder = JoinPath(JoinPath(argv[1], "shapes"), "General");
    const Boxes flow{{80, 20, 130, 45}, {80, 70, 130, 95}, {80, 120, 130, 145}, {80, 170, 130, 195}};
    const Boxes org{{80, 20, 130, 45}, {20, 80, 70, 105}, {80, 80, 130, 105}, {140, 80, 190, 105}};
    std::string path;
    try {
        std::filesystem::create_directories(folder);
        path = JoinPath(folder, "Blank.Kvt");
        Write(path, {});
        path = JoinPath(folder, "Blank Flow Chart.KVT");
        Write(path, flow);
        path = JoinPath(folder, "Blank Org Chart.KVT");
        Write(path, org);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "make_blank_template: %s: %s\n", path.c_str(), error.what());
        return 1;
    }
    return 0;
}
