// The undo file's snapshots: the input is a document's undo file holding
// one snapshot at its start, of the kind its first byte chooses (full,
// canvas or deployment), undone over a small diagram with a deployment
// table. A damaged snapshot must leave the diagram as it was; the diagram
// is painted afterwards.
#include "diagram_drawing.h"
#include "fuzz_support.h"
#include "common/outline_text.h"
#include "document/vanto_doc.h"
#include "model/deploy_table.h"
#include "model/deploy_table_list.h"
#include "model/undo_record.h"
#include "model/undo_step.h"
#include <fstream>

namespace {

void BuildDiagram(VANTO_DOC &document)
{
    DIAGRAM_MODEL &model = document.model;
    model.fonts.AddDefaultFonts();
    kvtest::FillOutline(model.outline, "Orders\n"
                                       "Take the order\n"
                                       "In stock?\n"
                                       "  (Yes) Ship it\n"
                                       "  (No) Reorder\n"
                                       "Send the invoice\n");
    model.outline.SyncGotoLines();
    model.outline.BuildTree();
    model.Rebuild(0);
    DEPLOY_TABLE_SETTINGS settings;
    auto *table = new DEPLOY_TABLE({0, 400}, {300, 300}, settings);
    table->Bind(&model);
    model.deployTables.AddTail(table);
    table->FitSizesToRect(table->OuterRect());
    table->BuildLabelsAndLines();
    table->UpdateEdgeLines();
    table->RestoreStripSizes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    kvfuzz::LoadProgramShapesOnce();
    {
        VANTO_DOC document;
        BuildDiagram(document);
        static const int codes[] = {UNDO_FULL, UNDO_CANVAS_SNAPSHOT, UNDO_DEPLOY_SNAPSHOT};
        {
            std::ofstream out(document.undoFilePath, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char *>(data + 1), std::streamsize(size - 1));
        }
        auto *step = new UNDO_STEP(nullptr);
        step->SetAction(codes[data[0] % 3]);
        step->undoFilePosition = 0;
        document.undoSteps.AddTail(step);
        document.OnEditUndo();
        kvfuzz::DrawDiagram(document.model);
    }
    kvfuzz::ResetDiagramState();
    return 0;
}
