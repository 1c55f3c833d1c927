// Painting a box: its shape from the program's shape library with the pen
// and brush its look describes, the shadow or stacked copies in a pass of
// their own, the attachment mark, the selection grips and the fitted text;
// and the box geometry that depends on the shape (square shapes).
//
// Box shapes come from the library's box shapes, page connectors from its
// connector shapes, as the text fitter takes them. Drawing falls back to
// shape 0 for a number past the end of the list; shadows, squaring and the
// attachment mark take the shape at exactly its number.
#include "box.h"
#include "box_list.h"
#include "canvas_link.h"
#include "platform/gdi/color_palette.h"
#include "shapes/draw_globals.h"
#include "diagram_model.h"
#include "platform/gdi/device_context.h"
#include "platform/win_math.h"
#include "shapes/shape_library.h"
#include <algorithm>

namespace {

constexpr int ATTACHMENT_MARK_SHAPE = 59;
constexpr COLORREF ATTACHMENT_MARK_COLOR = RGB(255, 0, 0);

SHAPE_LIST *ShapeListOf(const BOX &box)
{
    if (!g_shapeLibrary)
        return nullptr;
    return box.kind == ITEM_PAGE_CONNECTOR ? &g_shapeLibrary->connectors : &g_shapeLibrary->shapes;
}

// The shape at exactly position n, or null.
SHAPE *ShapeExactly(SHAPE_LIST *list, int n)
{
    if (!list || n < 0 || n >= list->GetArrayCount())
        return nullptr;
    return list->GetArray()[n];
}

RECT SquareAround(POINT centre, int half)
{
    return {centre.x - half, centre.y - half, centre.x + half, centre.y + half};
}

int PenStyle(const ITEM_ATTRIBUTES &a) { return (a.lineWord >> 4) & 0x7; }
int PenWidth(const ITEM_ATTRIBUTES &a) { return a.lineWord & 0xF; }

// Selects a pen and a brush for one drawing step and the previous ones again
// at its end.
class PenAndBrush {
public:
    PenAndBrush(DeviceContext &dc, Pen &pen, Brush &brush)
        : dc(dc), previousPen(dc.SelectObject(&pen)), previousBrush(dc.SelectObject(&brush))
    {
    }
    ~PenAndBrush()
    {
        dc.SelectObject(previousBrush);
        dc.SelectObject(previousPen);
    }
    PenAndBrush(const PenAndBrush &) = delete;
    PenAndBrush &operator=(const PenAndBrush &) = delete;

private:
    DeviceContext &dc;
    Pen *previousPen;
    Brush *previousBrush;
};

// How the shadow lies against the box: per axis -1 or +1 to move, or 0;
// an axis with both of its directions set widens instead.
struct SHADOW_DIRECTION {
    int moveX = 0, moveY = 0;
    bool widenX = false, widenY = false;
};

SHADOW_DIRECTION ShadowDirection(uint16_t lineWord)
{
    const bool left = lineWord & 0x1000, up = lineWord & 0x2000;
    const bool right = lineWord & 0x4000, down = lineWord & 0x8000;
    SHADOW_DIRECTION d;
    d.widenX = left && right;
    d.widenY = up && down;
    d.moveX = d.widenX ? 0 : right ? 1 : left ? -1 : 0;
    d.moveY = d.widenY ? 0 : down ? 1 : up ? -1 : 0;
    return d;
}

// Parts of the painting outside the visible canvas are skipped, except in
// metafiles, which take the whole diagram. A diagram without a visible
// rectangle (no canvas yet) draws everything.
bool OutOfSight(const DIAGRAM_MODEL *diagram, const RECT &r)
{
    if (g_drawTarget == DRAW_METAFILE || !diagram || IsRectEmpty(&diagram->paintRect))
        return false;
    RECT common;
    return !IntersectRect(&common, &r, &diagram->paintRect);
}

} // namespace

// ---- geometry ---------------------------------------------------------------

RECT BOX::GetRect() const
{
    RECT r = SIZED_ITEM::GetRect();
    const SHAPE *shape = ShapeExactly(ShapeListOf(*this), attributes.shape);
    if (!shape || !shape->square)
        return r;
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w < h) {
        r.top = y - w / 2;
        r.bottom = y + w / 2;
    } else {
        r.left = x - h / 2;
        r.right = x + h / 2;
    }
    return r;
}

RECT BOX::GetOuterRect() const
{
    RECT r = GetRect();
    if (attributes.lineWord & 0x0C00) {
        const int n = (attributes.lineWord >> 7) & 0x7;
        InflateRect(&r, 3 * n + 2, 3 * n + 2);
    }
    return r;
}

void BOX::SetShape(int n)
{
    attributes.shape = static_cast<uint16_t>(n);
    SHAPE_LIST *list = ShapeListOf(*this);
    const SHAPE *shape = list ? list->GetAt(n) : nullptr;
    if (shape && shape->square)
        width = height;
}

// The shadow, the stacked copies and the attachment mark reach beyond the
// box rectangle: they are repainted with it, so that a moved box leaves
// none of them behind.
void BOX::Invalidate()
{
    DIAGRAM_MODEL *diagram = GetDiagram();
    if (!diagram || !diagram->canvas)
        return;
    RECT r = GetOuterRect();
    if (HasAttachments()) {
        const RECT plain = SIZED_ITEM::GetRect();
        r.right = std::max(r.right, plain.right + 13);
    }
    InflateRect(&r, 6, 6);
    RECT window = diagram->canvas->RectToDevice(r);
    const POINT scroll = diagram->canvas->GetScrollPosition();
    OffsetRect(&window, -scroll.x, -scroll.y);
    diagram->canvas->InvalidateRect(&window, TRUE);
}

void BOX::RedrawNow()
{
    Invalidate();
    if (DIAGRAM_MODEL *diagram = GetDiagram(); diagram && diagram->canvas)
        diagram->canvas->UpdateWindow();
}

// ---- frame width --------------------------------------------------------------

// The width is measured as a length, so the mapping's origin (the scroll
// position) does not enter it; it never grows past what a byte holds.
static BYTE FrameWidthFor(const BOX &box, const DeviceContext &dc, int w)
{
    const DIAGRAM_MODEL *diagram = box.GetDiagram();
    const int zoom = diagram && diagram->canvas ? diagram->canvas->GetZoom() : 100;
    if (g_drawTarget == DRAW_SCREEN && zoom < 100) {
        const int minimum = zoom >= 50 ? 2 : zoom >= 30 ? 3 : 4;
        for (; w < 255; ++w) {
            SIZE device{w, w};
            dc.LPtoDP(&device);
            if (device.cx >= minimum)
                break;
        }
    }
    return static_cast<BYTE>(std::clamp(w, 0, 255));
}

BYTE BOX::GetFrameWidth(const DeviceContext &dc) const
{
    return FrameWidthFor(*this, dc, PenWidth(attributes));
}

// ---- the box ---------------------------------------------------------------------

// Boxes on the analysis walk take the list's highlight colours (copied from
// the preferences before each paint); paper without colour takes white. An
// export draws the diagram itself, without the walk's colours.
static COLORREF BoxFillColor(const BOX &box)
{
    const auto *list = dynamic_cast<const BOX_LIST *>(box.GetList());
    const DIAGRAM_MODEL *diagram = box.GetDiagram();
    const bool walked = (box.stateByte & 0x01) && g_drawTarget != DRAW_METAFILE;
    const bool stepShown = box.selected && diagram && diagram->analysisMode && g_drawTarget == DRAW_SCREEN;
    if (!list || !(walked || stepShown) || box.IsPrintingWithoutColor())
        return box.FillColor(box.attributes.fillColor);
    return box.selected ? list->currentStepColor : list->visitedColor;
}

void BOX::Draw(DeviceContext &dc)
{
    if (!attributes.IsVisible())
        return;
    DIAGRAM_MODEL *diagram = GetDiagram();
    if (OutOfSight(diagram, GetBoundingRect()))
        return;
    SHAPE_LIST *list = ShapeListOf(*this);
    const SHAPE *shape = list ? list->GetAt(attributes.shape) : nullptr;
    if (!shape)
        return;
    RECT r = SIZED_ITEM::GetRect();
    if (shape->square)
        r = SquareAround({x, y}, std::min(width, height));
    if (pictureId != -1) {
        DrawPicture(dc);
        return;
    }
    const bool onScreen = g_drawTarget == DRAW_SCREEN;
    {
        Pen pen(PenStyle(attributes), PenWidth(attributes), PenColor(attributes.lineColor));
        const int hatch = HatchForPattern(attributes.GetFillPattern());
        Brush brush;
        if (hatch >= 0)
            brush.CreateHatchBrush(hatch, BoxFillColor(*this));
        else
            brush.CreateSolidBrush(BoxFillColor(*this));
        PenAndBrush selection(dc, pen, brush);
        list->DrawShape(dc, r, attributes.shape, PenColor(attributes.lineColor), GetFrameWidth(dc));
    }
    if (HasAttachments() && onScreen)
        DrawAttachmentMark(dc, r);
    if (selected && onScreen && !(diagram && diagram->analysisMode))
        DrawGrips(dc);
    Font *font = GetFont();
    Font *previousFont = font ? dc.SelectObject(font) : nullptr;
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF previousColor = dc.SetTextColor(TextColor(attributes.textColor));
    for (const BOX_TEXT_LINE &line : textLines) {
        const RECT clip{r.left + line.x, r.top + line.y, r.left + line.x + line.spanWidth, r.bottom};
        dc.ExtTextOut(clip.left, clip.top, ETO_CLIPPED, &clip, line.text.data(), UINT(line.text.size()), nullptr);
    }
    dc.SetTextColor(previousColor);
    dc.SetBkMode(previousMode);
    if (font)
        dc.SelectObject(previousFont);
}

// No operation puts pictures into the diagram's picture list, so a box with
// a picture id shows its framed rectangle alone, with the context's pen and
// brush.
void BOX::DrawPicture(DeviceContext &dc)
{
    const RECT r = GetRect();
    dc.Rectangle(&r);
}

// The mark is drawn as a 1-unit shape whatever the box's pen width.
void BOX::DrawAttachmentMark(DeviceContext &dc, const RECT &boxRect)
{
    SHAPE_LIST *list = g_shapeLibrary ? &g_shapeLibrary->shapes : nullptr;
    if (!ShapeExactly(list, ATTACHMENT_MARK_SHAPE))
        return;
    Pen pen(PS_SOLID, 1, ATTACHMENT_MARK_COLOR);
    Brush brush(ATTACHMENT_MARK_COLOR);
    PenAndBrush selection(dc, pen, brush);
    const RECT mark{boxRect.right, boxRect.top, boxRect.right + 13, boxRect.top + 10};
    list->DrawShape(dc, mark, ATTACHMENT_MARK_SHAPE, PenColor(attributes.lineColor), FrameWidthFor(*this, dc, 1));
}

// ---- shadow pass ---------------------------------------------------------------

void BOX::DrawMarkFrame(DeviceContext &dc)
{
    const uint16_t word = attributes.lineWord;
    const bool solid = word & 0x0400, stacked = word & 0x0800;
    SHAPE_LIST *list = ShapeListOf(*this);
    if (!attributes.IsVisible() || !(solid || stacked) || !ShapeExactly(list, attributes.shape))
        return;
    RECT r = GetRect();
    const int n = (word >> 7) & 0x7;
    const int d = 3 * (n + 1);
    if (OutOfSight(GetDiagram(), r))
        return;
    const SHADOW_DIRECTION dir = ShadowDirection(word);
    if (dir.widenX || dir.widenY)
        InflateRect(&r, dir.widenX ? d : 0, dir.widenY ? d : 0);
    OffsetRect(&r, d * dir.moveX, d * dir.moveY);
    const COLORREF frameColor = PenColor(attributes.lineColor);
    const BYTE frameWidth = GetFrameWidth(dc);
    if (solid) {
        Pen pen(PenStyle(attributes), PenWidth(attributes), PenColor(attributes.shadowColor));
        Brush brush(FrameColor(attributes.shadowColor));
        PenAndBrush selection(dc, pen, brush);
        list->DrawShape(dc, r, attributes.shape, frameColor, frameWidth);
    }
    if (stacked) {
        Pen pen(PenStyle(attributes), PenWidth(attributes), PenColor(attributes.lineColor));
        Brush brush(solid ? FrameColor(attributes.shadowColor) : FillColor(attributes.fillColor));
        PenAndBrush selection(dc, pen, brush);
        // From the shadow's place back to the box's own, 3 units a step.
        for (int copy = 0; copy < n + 2; ++copy) {
            list->DrawShape(dc, r, attributes.shape, frameColor, frameWidth);
            InflateRect(&r, dir.widenX ? -3 : 0, dir.widenY ? -3 : 0);
            OffsetRect(&r, -3 * dir.moveX, -3 * dir.moveY);
        }
    }
}
