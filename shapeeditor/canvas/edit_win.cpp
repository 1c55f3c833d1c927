/*
 * Paints the shape being edited and handles cursor choice and the context menu. Painting and hit
 * testing share one rule: shape point (0, 0) lies ORIGIN pixels right of and below the client
 * corner, so OnPaint shifts the window origin and OnSetCursor subtracts the same amount from the
 * mouse position. The cursor depends first on whether a draw tool is active, then on which grip of
 * the current part is under the mouse.
 */
#include "edit_win.h"
#include "shape_editor_ids.h"
#include "shapes/rect_area.h"
#include "shapes/shape.h"
#include "shapes/shape_globals.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/pen.h"
#include "platform/ui/app.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/resources.h"
#include "platform/ui/cursors.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/menu.h"
#include "platform/ui/paint_dc.h"

KV_IMPLEMENT_DYNAMIC(EDIT_WIN, Window)

KV_BEGIN_MESSAGE_MAP(EDIT_WIN, Window)
    MapWm<WM_PAINT>(&EDIT_WIN::OnPaint),
    MapWm<WM_ERASEBKGND>(&EDIT_WIN::OnEraseBkgnd),
    MapWm<WM_LBUTTONDOWN>(&EDIT_WIN::OnLButtonDown),
    MapWm<WM_MOUSEMOVE>(&EDIT_WIN::OnMouseMove),
    MapWm<WM_LBUTTONUP>(&EDIT_WIN::OnLButtonUp),
    MapWm<WM_LBUTTONDBLCLK>(&EDIT_WIN::OnLButtonDblClk),
    MapWm<WM_RBUTTONUP>(&EDIT_WIN::OnRButtonUp),
    MapWm<WM_SETCURSOR>(&EDIT_WIN::OnSetCursor),
    MapWm<WM_DESTROY>(&EDIT_WIN::OnDestroy),
KV_END_MESSAGE_MAP()

namespace {
const COLORREF RED = RGB(255, 0, 0);
const COLORREF YELLOW = RGB(255, 255, 0);
const int GRID_STEP = 6;
} // namespace

EDIT_WIN::EDIT_WIN(std::unique_ptr<SHAPE> editedShape) : shape(std::move(editedShape))
{
    // Joins whose result is empty are refused, and joins trace their outlines.
    g_shapeEditor = true;
    // Other methods dereference shape unchecked, so a null argument becomes an empty shape.
    if (!shape)
        shape = std::make_unique<SHAPE>();
}

EDIT_WIN::~EDIT_WIN()
{
    EndTracking();
}

void EDIT_WIN::OnDestroy()
{
    // Tracking ends here while the window still exists; the same call in the destructor then finds
    // no tracking DC and returns at once.
    EndTracking();
}

BOOL EDIT_WIN::OnEraseBkgnd(DeviceContext *dc)
{
    RECT client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    return TRUE;
}

void EDIT_WIN::OnPaint()
{
    PaintDC dc(this);
    // The whole picture is drawn again: the backing image keeps the old one.
    RECT client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    dc.SetWindowOrg(-ORIGIN, -ORIGIN);
    Pen red(PS_SOLID, 1, RED);
    Brush yellow(YELLOW);
    Pen *oldPen = dc.SelectObject(&red);
    Brush *oldBrush = dc.SelectObject(&yellow);
    // A shape of text areas alone shows them too.
    if (shape->areas || shape->textAreas)
        shape->Draw(dc);
    // Drawn last so that frame and dots lie over the parts. It uses the red pen still selected
    // here and leaves NULL_BRUSH selected, which the next line replaces.
    DrawGrid(dc);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

// The design frame with its centre lines, and a dot every 6 units.
void EDIT_WIN::DrawGrid(DeviceContext &dc)
{
    RECT client;
    GetClientRect(&client);
    // For a client area 697 pixels wide, r runs from -48 to 648, a is (648 + 48) / 2 - 48 = 300,
    // and the frame spans 0 to 600 with a margin of 48 on both sides.
    const RECT r{-ORIGIN, -ORIGIN, client.right - 1 - ORIGIN, client.bottom - 1 - ORIGIN};
    const int a = (r.right - r.left) / 2 - ORIGIN;
    const int d = (r.bottom - r.top) / 2 - ORIGIN;
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(0, 0, 2 * a, 2 * d);
    dc.MoveTo(a, 0);
    dc.LineTo(a, 2 * d);
    dc.MoveTo(0, d);
    dc.LineTo(2 * a, d);
    for (int x = r.left; x <= r.right; x += GRID_STEP)
        for (int y = r.top; y <= r.bottom; y += GRID_STEP)
            dc.SetPixel(x, y, RED);
}

namespace {
// The framework's tracker cursor of a grip (8: inside), or the system's.
HCURSOR GripCursor(int grip)
{
    // Indexed by grip as in DragStep: 0 to 3 are the corners clockwise from top left, 4 to 7 the
    // top, right, bottom and left edges. Both tables must keep this order, and callers must pass 0
    // to 8.
    static constexpr UINT tracker[] = {AFX_IDC_TRACKNWSE, AFX_IDC_TRACKNESW, AFX_IDC_TRACKNWSE,
                                       AFX_IDC_TRACKNESW, AFX_IDC_TRACKNS,   AFX_IDC_TRACKWE,
                                       AFX_IDC_TRACKNS,   AFX_IDC_TRACKWE,   AFX_IDC_MOVE4WAY};
    static constexpr UINT system[] = {IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS,
                                      IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZEWE,   IDC_SIZEALL};
    if (HCURSOR own = LoadCursor(GetResourceHandle(), tracker[grip]))
        return own;
    return LoadCursor(nullptr, system[grip]);
}
} // namespace

BOOL EDIT_WIN::OnSetCursor(Window *window, UINT, UINT)
{
    HCURSOR cursor = nullptr;
    if (window != this) {
        Default();
        return TRUE;
    }
    if (tracker.InToolMode()) {
        cursor = LoadCursor(nullptr, IDC_CROSS);
    } else if (AREA_OBJECT *current = selection.current) {
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(&p);
        const int g = current->HitTestGrip(POINT{p.x - ORIGIN, p.y - ORIGIN});
        // On a rectangle, grips from 8 up share the move cursor. On a point list a grip from 0 up
        // is a vertex and shows a cross, while a negative value other than -1 shows the move
        // cursor.
        if (current->IsRectBased() && g >= 0)
            cursor = GripCursor(g < 8 ? g : 8);
        else if (current->IsPointList() && g != -1)
            cursor = g >= 0 ? LoadCursor(nullptr, IDC_CROSS) : GripCursor(8);
    }
    SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

// The context menu at the mouse, its commands to the main window.
void EDIT_WIN::OnRButtonUp(UINT, POINT point)
{
    if (auto *frame = dynamic_cast<MdiChild *>(GetParentFrame()))
        frame->MDIActivate();
    Menu menu;
    if (!menu.LoadMenu(IDR_EDIT_POPUP))
        return;
    Menu *popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    ClientToScreen(&point);
    Window *target = GetMainWnd() ? GetMainWnd() : GetParentFrame();
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, target);
}
