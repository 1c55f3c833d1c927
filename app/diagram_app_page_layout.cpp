#include "diagram_app.h"
#include "dialogs/page_layout_dlg.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"

void DIAGRAM_APP::OnPageLayout()
{
    PAGE_LAYOUT_DLG dialog(GetMainWnd());
    if (dialog.DoModal() != IDOK || !dialog.document || dialog.document != GetActiveDocument())
        return;
    VANTO_DOC &document = *dialog.document;
    // The dialog's change took its undo step before it changed the layout.
    if (dialog.pageSizeChanged)
        document.model.Rebuild(0);
    document.UpdateAllViews(nullptr);
}
