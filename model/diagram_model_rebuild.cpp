// The model's rebuild after an edit: the layout, unless the program-wide
// rebuild switch is off, and what the document and the canvas learn of it.
// The layout itself lives in the layer above and is installed at start.
#include "diagram_model.h"
#include "document_link.h"
#include "model/canvas_link.h"
#include "platform/ui/app.h"
#include "platform/ui/message_box.h"

namespace {

bool g_rebuildOn = true; // the rebuild switch
DIAGRAM_MODEL::LayoutRunner g_layoutRunner = nullptr;

} // namespace

void DIAGRAM_MODEL::SetRebuildOnOff(bool on)
{
    g_rebuildOn = on;
}

bool DIAGRAM_MODEL::IsRebuildOn()
{
    return g_rebuildOn;
}

void DIAGRAM_MODEL::SetLayoutRunner(LayoutRunner runner)
{
    g_layoutRunner = runner;
}

int DIAGRAM_MODEL::Rebuild(int keepPositions)
{
    if (!g_rebuildOn || !g_layoutRunner)
        return 0;
    App *app = GetApp();
    bool sizesReduced = false;
    const bool ran = g_layoutRunner(*this, keepPositions, [app] {
        if (app)
            app->BeginWaitCursor();
    }, sizesReduced);
    if (!ran)
        return 0;
    // A scratch diagram has nobody to tell.
    if (sizesReduced && document)
        AppMessageBox(290, MB_OK);
    if (document) {
        document->SetModified();
        document->UpdateExtent();
    }
    if (app)
        app->EndWaitCursor();
    if (canvas)
        canvas->InvalidateRect(nullptr, TRUE);
    if (document)
        document->RefreshCommandFlags();
    return 0;
}
