// The outline section (file section 25): the input is the section, read
// into a small diagram's outline in place of its own and linked to the
// diagram's boxes as a load links it. The outline then makes the box tree
// as the first edit after the load does, and the diagram is laid out and
// painted.
#include "diagram_drawing.h"
#include "fuzz_support.h"
#include "common/outline_text.h"
#include "document/vanto_doc.h"
#include "platform/archive.h"
#include "platform/mem_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kvfuzz::LoadProgramShapesOnce();
    {
        VANTO_DOC document;
        DIAGRAM_MODEL &model = document.model;
        model.fonts.AddDefaultFonts();
        kvtest::FillOutline(model.outline, "Plan\nStart\nCheck?\n  (Yes) Ship\n  (No) Hold\n(again) >L0000\n"
                                           "Pack\n-L0000\nDone\n");
        model.outline.SyncGotoLines();
        model.outline.BuildTree();
        model.Rebuild(0);
        model.outline.DeleteAll();
        bool read = true;
        try {
            MemFile file(std::vector<uint8_t>(data, data + size));
            Archive ar(file, Archive::load);
            model.outline.ReadOutlineList(ar);
            model.outline.RelinkItems();
        } catch (const ArchiveException &) {
            read = false;
        }
        if (read && model.outline.FirstLine()) {
            model.outline.SyncGotoLines();
            model.outline.BuildTree();
            kvfuzz::RebuildAndDraw(model);
        }
    }
    kvfuzz::ResetDiagramState();
    return 0;
}
