#include "diagram_base_view.h"
#include "document/vanto_doc.h"
#include "shapes/draw_globals.h"
#include "platform/gdi/device_context.h"
#include "platform/ui/input_state.h"
#include "platform/win_math.h"
#include <algorithm>

KV_IMPLEMENT_DYNAMIC(DIAGRAM_BASE_VIEW, ScrollView)

KV_BEGIN_MESSAGE_MAP(DIAGRAM_BASE_VIEW, ScrollView)
    MapWm<WM_CREATE>(&DIAGRAM_BASE_VIEW::OnCreate),
    MapWm<WM_DESTROY>(&DIAGRAM_BASE_VIEW::OnDestroy),
    MapWm<WM_KEYDOWN>(&DIAGRAM_BASE_VIEW::OnKeyDown),
KV_END_MESSAGE_MAP()

DIAGRAM_BASE_VIEW::DIAGRAM_BASE_VIEW() : viewKind(VIEW_KIND_CANVAS) {}

DIAGRAM_BASE_VIEW::~DIAGRAM_BASE_VIEW() = default;

VANTO_DOC *DIAGRAM_BASE_VIEW::GetDiagramDocument() const
{
    return dynamic_cast<VANTO_DOC *>(GetDocument());
}

DIAGRAM_MODEL *DIAGRAM_BASE_VIEW::GetDiagram() const
{
    VANTO_DOC *document = GetDiagramDocument();
    return document ? &document->model : nullptr;
}

int DIAGRAM_BASE_VIEW::OnCreate(CREATESTRUCT *cs)
{
    if (View::OnCreate(cs) == -1)
        return -1;
    // Shapes, lines and arrowheads on the screen are as smooth as the text;
    // printers, metafiles and exports draw exact pixels, XOR feedback too.
    SetSmoothDrawing(TRUE);
    if (DIAGRAM_MODEL *diagram = GetDiagram())
        diagram->canvas = &link;
    return 0;
}

// The diagram outlives its canvas: it forgets it before the window goes.
void DIAGRAM_BASE_VIEW::OnDestroy()
{
    if (DIAGRAM_MODEL *diagram = GetDiagram(); diagram && diagram->canvas == &link)
        diagram->canvas = nullptr;
    View::OnDestroy();
}

void DIAGRAM_BASE_VIEW::OnKeyDown(UINT key, UINT, UINT)
{
    Default();
    ScrollByKey(key, GetKeyState(VK_CONTROL) < 0);
}

bool DIAGRAM_BASE_VIEW::ScrollByKey(UINT key, bool control)
{
    constexpr UINT NO_SCROLL = 0xFF; // the horizontal bar stays
    UINT code = NO_SCROLL;
    if (key == VK_PRIOR || key == VK_NEXT)
        code = key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN;
    else if (control && (key == VK_HOME || key == VK_END))
        code = key == VK_HOME ? SB_TOP : SB_BOTTOM;
    if (code == NO_SCROLL)
        return false;
    OnScroll(NO_SCROLL | (code << 8), 0);
    return true;
}

void DIAGRAM_BASE_VIEW::GetPageGrid(int &columns, int &rows, int &pageWidth, int &pageHeight) const
{
    const DIAGRAM_MODEL *diagram = GetDiagram();
    if (!diagram) {
        columns = rows = 1;
        pageWidth = PAGE_BREAKS::DEFAULT_PAGE_WIDTH;
        pageHeight = PAGE_BREAKS::DEFAULT_PAGE_HEIGHT;
        return;
    }
    columns = std::max(1, diagram->pageBreaks.pagesAcross);
    rows = std::max(1, diagram->pageBreaks.pagesDown);
    pageWidth = diagram->pageBreaks.pageWidth;
    pageHeight = diagram->pageBreaks.pageHeight;
}

SIZE DIAGRAM_BASE_VIEW::GetDiagramExtent() const
{
    const DIAGRAM_MODEL *diagram = GetDiagram();
    return diagram ? diagram->pageBreaks.extent : SIZE{0, 0};
}

int DIAGRAM_BASE_VIEW::ApplyZoom(int percent)
{
    if (percent == 1)
        zoomMapper.ZoomToFit();
    else if (percent > 1)
        zoomMapper.SetZoom(std::min(percent, int(ZOOM_MAPPER::MAX_ZOOM)));
    return zoomMapper.zoom;
}

// A loaded diagram is not a zoom of what the window showed before: it is
// shown from its top left at its own zoom, so the previous zoom is that zoom
// too (the next re-zoom then keeps the position at 0, 0).
void DIAGRAM_BASE_VIEW::RestoreZoom()
{
    if (const DIAGRAM_MODEL *diagram = GetDiagram()) {
        zoomMapper.zoom = std::clamp<int>(diagram->settings.zoom, 1, ZOOM_MAPPER::MAX_ZOOM);
        zoomMapper.previousZoom = zoomMapper.zoom;
        if (GetSafeHwnd())
            ScrollToPosition(POINT{0, 0});
    }
}

RECT DIAGRAM_BASE_VIEW::GetChartBounds() const
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    return diagram ? diagram->GetBoundingRect() : RECT{};
}

void DIAGRAM_BASE_VIEW::SetDrawTarget(uint8_t target)
{
    drawTarget = target;
    g_drawTarget = target;
}

void DIAGRAM_BASE_VIEW::PrepareCanvasDC(DeviceContext &dc)
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    if (drawTarget == DRAW_METAFILE) {
        // The metafile's window is the exporter's, by its render mode.
        if (VANTO_DOC *document = GetDiagramDocument())
            document->metafileExporter.PrepareDC(dc);
        return;
    }
    dc.SetMapMode(MM_ISOTROPIC);
    if (drawTarget == DRAW_PRINT) {
        if (diagram)
            diagram->pageLayout.PreparePrintDC(dc);
        return;
    }
    const SIZE window = zoomMapper.GetWindowExtent();
    const SIZE viewport = zoomMapper.GetViewportExtent();
    dc.SetWindowExt(std::max(1, window.cx), std::max(1, window.cy));
    dc.SetViewportExt(std::max(1, viewport.cx), std::max(1, viewport.cy));
    if (diagram)
        diagram->paintRect = VisibleOnContext(dc);
}

RECT DIAGRAM_BASE_VIEW::VisibleOnContext(const DeviceContext &dc) const
{
    RECT visible{};
    GetClientRect(&visible);
    dc.DPtoLP(&visible);
    return visible;
}

// --- What the diagram's items ask of the canvas

int DIAGRAM_BASE_VIEW::LINK::GetZoom() const
{
    return view->zoomMapper.zoom;
}

RECT DIAGRAM_BASE_VIEW::LINK::RectToDevice(const RECT &canvasRect) const
{
    RECT rect = canvasRect;
    view->zoomMapper.RectToDevice(rect);
    return rect;
}

POINT DIAGRAM_BASE_VIEW::LINK::GetScrollPosition() const
{
    return view->GetDeviceScrollPosition();
}

// The diagram changed there: the picture too is stale, also where the
// area lies outside the window.
void DIAGRAM_BASE_VIEW::LINK::InvalidateRect(const RECT *windowRect, BOOL erase)
{
    if (windowRect) {
        RECT area = *windowRect;
        const POINT scroll = view->GetDeviceScrollPosition();
        OffsetRect(&area, scroll.x, scroll.y);
        view->picture.MarkStale(area);
    } else {
        view->picture.MarkAllStale();
    }
    view->InvalidateRect(windowRect, erase);
}

void DIAGRAM_BASE_VIEW::LINK::UpdateWindow()
{
    view->UpdateWindow();
}

DeviceContext *DIAGRAM_BASE_VIEW::LINK::GetDC()
{
    return view->GetDC();
}

void DIAGRAM_BASE_VIEW::LINK::ReleaseDC(DeviceContext *dc)
{
    view->ReleaseDC(dc);
}

void DIAGRAM_BASE_VIEW::LINK::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    view->PostMessage(message, wParam, lParam);
}

LRESULT DIAGRAM_BASE_VIEW::LINK::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return view->SendMessage(message, wParam, lParam);
}

int DIAGRAM_BASE_VIEW::LINK::SetZoom(int percent)
{
    return view->ApplyZoom(percent);
}

void DIAGRAM_BASE_VIEW::LINK::RestoreZoom()
{
    view->RestoreZoom();
}
