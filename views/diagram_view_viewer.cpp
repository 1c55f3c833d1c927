// The canvas as the viewer has it: a press makes the item under the mouse
// current (a Shift-click toggles it) and starts nothing else, no move, no
// resize, no band; the context menu is the viewer's one menu, whatever lies
// under the mouse, with the current box's attachments in its last item.
#include "diagram_view.h"
#include "attachment_menu.h"
#include "document/vanto_doc.h"
#include "platform/ui/app.h"
#include "platform/ui/menu.h"
#include "platform/ui/system_metrics.h"

namespace {

constexpr UINT IDR_VIEWER_POPUP = 150;

} // namespace

void DIAGRAM_VIEW::OnLButtonDownViewer(UINT flags, POINT point)
{
    VANTO_DOC *document = GetDiagramDocument();
    if (!document)
        return;
    SetFocus();
    lastPoint = Scrolled(point);
    POINT at = lastPoint;
    zoomMapper.PointToCanvas(at);
    if (document->currentObject.Set(int(flags), HitTestForSelection(at)))
        UpdateWindow();
    hitCode = -1;
    buttonDownTime = GetTickCount();
}

void DIAGRAM_VIEW::OnContextMenuViewer(Window *, POINT point)
{
    VANTO_DOC *document = GetDiagramDocument();
    Menu menu;
    if (!document || !menu.LoadMenu(IDR_VIEWER_POPUP))
        return;
    Menu *popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    ATTACHMENT_MENU(&menu, document->currentObject.Get());
    if (point.x == -1 && point.y == -1) {
        point = POINT{0, 0};
        ClientToScreen(&point);
    }
    Window *main = GetMainWnd();
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, main ? main : this);
}
