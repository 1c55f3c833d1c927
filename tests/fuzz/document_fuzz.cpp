// The main document file: the input is opened as a document, as a compound
// file or, when it is none, as the plain "Contents" stream of one (every
// section, then the list of embedded items). A diagram that opens is
// painted, printed, undone, saved and opened again, laid out and painted.
#include "diagram_drawing.h"
#include "fuzz_support.h"
#include "document/vanto_doc.h"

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
    return 0;
}
