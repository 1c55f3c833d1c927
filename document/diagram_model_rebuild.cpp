// The model's rebuild after an edit: the layout, unless the program-wide
// rebuild switch is off, and what the document and the canvas learn of it.
#include "diagram_model.h"
#include "vanto_doc.h"
#include "model/canvas_link.h"
#include "outline/layout_engine.h"
#include "platform/ui/app.h"
#include "platform/ui/message_box.h"

namespace {

bool g_rebuildOn = true; // the rebuild switch

} // namespace

void DIAGRAM_MODEL::SetRebuildOnOff(bool on)
{
    g_rebuildOn = on;
}

bool DIAGRAM_MODEL::IsRebuildOn()
{
    return g_rebuildOn;
}

int DIAGRAM_MODEL::Rebuild(int keepPositions)
{
    if (!g_rebuildOn)
        return 0;
    LAYOUT_ENGINE engine(this, keepPositions);
    if (engine.state == -1)
        return 0;
    engine.Prepare();
    if (engine.state == -1)
        return 0;
    App *app = GetApp();
    if (app)
        app->BeginWaitCursor();
    engine.Run();
    // A scratch diagram has nobody to tell.
    if (engine.sizesReduced && document)
        AppMessageBox(290, MB_OK);
    if (document) {
        document->SetModified();
        document->UpdateExtent();
    }
    if (app)
        app->EndWaitCursor();
    if (canvas)
        canvas->InvalidateRect(nullptr, TRUE);
    // FIXME: the document's current object refreshes the command flags here
    // once the document keeps one.
    return 0;
}
