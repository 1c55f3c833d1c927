// The outline section (file section 25) as text: the input is read into a
// small diagram's outline in place of its own, linked and made into its box
// tree as a load does; then the outline is exported as text and printed as
// text, and its lines are copied (every line selected, then the first
// line's branch) with the clipboard's outline text.
#include "diagram_drawing.h"
#include "fuzz_support.h"
#include "common/outline_text.h"
#include "document/diagram_clipboard.h"
#include "document/outline_text_export.h"
#include "document/vanto_doc.h"
#include "model/outline_item.h"
#include "platform/archive.h"
#include "platform/mem_file.h"

namespace {

bool ReadSection(DIAGRAM_MODEL &model, const uint8_t *data, size_t size)
{
    try {
        MemFile file(std::vector<uint8_t>(data, data + size));
        Archive ar(file, Archive::load);
        model.outline.ReadOutlineList(ar);
        model.outline.RelinkItems();
    } catch (const ArchiveException &) {
        return false;
    }
    return model.outline.FirstLine() != nullptr;
}

void CopyLines(DIAGRAM_MODEL &model)
{
    for (OUTLINE_ITEM *line = model.outline.FirstLine(); line; line = line->NextLine())
        line->selected = 1;
    DIAGRAM_CLIPBOARD all;
    all.CopyOutlineLines(model);
    all.MakeOutlineText();
    if (OUTLINE_ITEM *first = model.outline.FirstLine()->NextLine()) {
        DIAGRAM_CLIPBOARD branch;
        branch.CopyBranchLines(model, first);
        branch.MakeOutlineText();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kvfuzz::LoadProgramShapesOnce();
    {
        VANTO_DOC document;
        DIAGRAM_MODEL &model = document.model;
        model.fonts.AddDefaultFonts();
        kvtest::FillOutline(model.outline, "Plan\nStart\nCheck?\n  (Yes) Ship\n  (No) Hold\nDone\n");
        model.outline.BuildTree();
        model.Rebuild(0);
        model.outline.DeleteAll();
        if (ReadSection(model, data, size)) {
            model.outline.SyncGotoLines();
            model.outline.BuildTree();
            (void)OutlineExportText(model.outline);
            (void)OutlinePrintText(model.outline, true);
            CopyLines(model);
        }
    }
    kvfuzz::ResetDiagramState();
    return 0;
}
