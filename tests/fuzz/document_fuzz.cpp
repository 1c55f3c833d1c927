// The main document file: the input is opened as a document, as a compound
// file or, when it is none, as the plain "Contents" stream of one (every
// section, then the list of embedded items). A diagram that opens is
// painted, printed, undone, saved and opened again, laid out and painted.
// A plain input is also taken as the template of a new diagram, which is
// painted when the template is read.
#include "diagram_drawing.h"
#include "fuzz_support.h"
#include "document/vanto_doc.h"
#include <cstring>

namespace {

bool IsCompoundFile(const uint8_t *data, size_t size)
{
    static const uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    return size >= sizeof signature && std::memcmp(data, signature, sizeof signature) == 0;
}

void NewFromTemplate(const std::string &path)
{
    int32_t useTemplate = 1;
    std::string templatePath = path;
    VANTO_DOC::BindPendingTemplate(&useTemplate, &templatePath);
    {
        VANTO_DOC document;
        if (document.OnNewDocument())
            kvfuzz::DrawDiagram(document.model);
    }
    VANTO_DOC::BindPendingTemplate(nullptr, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kvfuzz::LoadProgramShapesOnce();
    const std::string path = kvfuzz::WriteFile("input.kvm", data, size);
    {
        VANTO_DOC document;
        if (document.OnOpenDocument(path.c_str())) {
            kvfuzz::DrawDiagram(document.model);
            kvfuzz::UndoSnapshots(document);
            kvfuzz::SaveAndReopen(document);
            kvfuzz::RebuildAndDraw(document.model);
        }
    }
    kvfuzz::ResetDiagramState();
    if (!IsCompoundFile(data, size)) {
        NewFromTemplate(path);
        kvfuzz::ResetDiagramState();
    }
    return 0;
}
