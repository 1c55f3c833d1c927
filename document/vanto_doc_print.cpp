// The File menu's Print submenu: the diagram prints from its canvas, the
// outline from its outline view, each with the print dialog.
#include "vanto_doc.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/view.h"

void VANTO_DOC::OnPrintDiagram()
{
    if (View *canvas = FindView(VIEW_KIND_CANVAS))
        canvas->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
}

void VANTO_DOC::OnPrintOutline()
{
    if (View *outline = FindView(VIEW_KIND_OUTLINE))
        outline->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
}
