/*
 * Draws the chosen box shape into an image list of one picture and offers it to the parent window
 * for dragging. Both a new choice and a repeated click lead to OnArmDrag, which draws first and
 * then posts the list's handle. The flow or tree mode goes both ways: SetFlowOrTree takes it
 * silently, while a click on a radio button also reports it to the parent.
 */
#include "diagrammer_shape_page.h"
#include "shape_grid.h"
#include "document/wmu_messages.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pen.h"
#include "shapes/draw_globals.h"
#include "platform/gdi/color_palette.h"
#include "shapes/shape_library.h"

KV_IMPLEMENT_DYNAMIC(DIAGRAMMER_SHAPE_PAGE, SHAPE_PALETTE_PAGE)

KV_BEGIN_MESSAGE_MAP(DIAGRAMMER_SHAPE_PAGE, SHAPE_PALETTE_PAGE)
    MapMessage(SHAPE_GRID::WMU_SHAPE_CHOSEN, &DIAGRAMMER_SHAPE_PAGE::OnShapeChosenHere),
    MapMessage(SHAPE_GRID::WMU_SHAPE_CLICKED_AGAIN, &DIAGRAMMER_SHAPE_PAGE::OnArmDrag),
    MapCommandRange(DIAGRAMMER_SHAPE_PAGE::IDC_FLOW, DIAGRAMMER_SHAPE_PAGE::IDC_TREE,
                    &DIAGRAMMER_SHAPE_PAGE::OnFlowOrTree),
KV_END_MESSAGE_MAP()

namespace {

constexpr int IMAGE_WIDTH = 40, IMAGE_HEIGHT = 20;
// The ground must be filled with the same colour that is given as the mask, or it would not turn
// transparent.
constexpr COLORREF MASK_GREY = RGB(192, 192, 192);
constexpr int SHAPE_FILL = 9; // palette entry of the dragged shape's brush

} // namespace

DIAGRAMMER_SHAPE_PAGE::DIAGRAMMER_SHAPE_PAGE(Window *parent) : SHAPE_PALETTE_PAGE(parent, nullptr, IDD) {}

void DIAGRAMMER_SHAPE_PAGE::InitPage()
{
    SHAPE_PALETTE_PAGE::InitPage();
    GetGrid().EnablePainting();
    dragImage.Create(IMAGE_WIDTH, IMAGE_HEIGHT, ILC_MASK | ILC_COLOR24, 1, 0);
    // Shows a mode that was set before the window existed.
    SetFlowOrTree(flowOrTree);
}

void DIAGRAMMER_SHAPE_PAGE::SetFlowOrTree(int mode)
{
    // Any value but 1 counts as flow.
    flowOrTree = mode == 1 ? 1 : 0;
    if (GetSafeHwnd())
        CheckRadioButton(IDC_FLOW, IDC_TREE, flowOrTree ? IDC_TREE : IDC_FLOW);
}

void DIAGRAMMER_SHAPE_PAGE::OnFlowOrTree(UINT id)
{
    SetFlowOrTree(id == IDC_TREE ? 1 : 0);
    if (Window *palette = GetParent())
        palette->SendMessage(WMU_FLOW_OR_TREE, WPARAM(flowOrTree));
}

LRESULT DIAGRAMMER_SHAPE_PAGE::OnShapeChosenHere(WPARAM wParam, LPARAM lParam)
{
    // The base handler goes first because the drag image is drawn from the page's current shape.
    SHAPE_PALETTE_PAGE::OnShapeChosen(wParam, lParam);
    return OnArmDrag(0, 0);
}

// The current shape on a light grey ground (transparent), as the drag image.
void DIAGRAMMER_SHAPE_PAGE::DrawDragImage()
{
    DeviceContext dc;
    dc.CreateCompatibleDC(nullptr);
    Bitmap picture;
    picture.CreateCompatibleBitmap(&dc, IMAGE_WIDTH, IMAGE_HEIGHT);
    Bitmap *previous = dc.SelectObject(&picture);
    const RECT all{0, 0, IMAGE_WIDTH, IMAGE_HEIGHT};
    dc.FillSolidRect(&all, MASK_GREY);
    // Without a library or a valid index the picture stays plain ground.
    if (g_shapeLibrary && shape >= 0 && shape < g_shapeLibrary->shapes.GetArrayCount()) {
        Pen pen(PS_SOLID, 1, RGB(0, 0, 0));
        Brush brush(PaletteColor(SHAPE_FILL));
        Pen *oldPen = dc.SelectObject(&pen);
        Brush *oldBrush = dc.SelectObject(&brush);
        const RECT r{1, 1, IMAGE_WIDTH - 1, IMAGE_HEIGHT - 1};
        g_shapeLibrary->shapes.DrawShape(dc, r, shape, RGB(0, 0, 0), 1); // framed as the pen, whatever box was drawn last
        // The old objects go back before pen and brush are destroyed.
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    }
    // The bitmap must be out of the device context before the image list copies it.
    dc.SelectObject(previous);
    // Added once, then replaced, so the picture is always index 0, the wParam posted by OnArmDrag.
    if (dragImage.GetImageCount() > 0)
        dragImage.Replace(0, &picture, MASK_GREY);
    else
        dragImage.Add(&picture, MASK_GREY);
}

LRESULT DIAGRAMMER_SHAPE_PAGE::OnArmDrag(WPARAM, LPARAM)
{
    DrawDragImage();
    if (Window *palette = GetParent())
        palette->PostMessage(WMU_PALETTE_DRAG_START, 0, reinterpret_cast<LPARAM>(dragImage.GetSafeHandle()));
    return 1;
}
