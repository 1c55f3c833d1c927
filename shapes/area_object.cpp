#include "area_object.h"
#include "joined_area.h"
#include "line_area.h"
#include "picture_area.h"
#include "rect_area.h"
#include "shape_globals.h"
#include "platform/win_math.h"

namespace {

// The kind of a plain element made for a code: the code where it fits the
// kind byte and names no kind of its own, so that no code treats the plain
// element as one of those; 0 otherwise.
BYTE PlainKind(int code)
{
    switch (code) {
    case AREA_LINE: case AREA_RECTANGLE: case AREA_ROUND_RECT: case AREA_ELLIPSE: case AREA_POLYGON:
    case AREA_PICTURE: case AREA_JOINED: case AREA_TEXT:
        return AREA_PLAIN;
    default:
        return code >= 0 && code <= 0xFF ? static_cast<BYTE>(code) : BYTE{AREA_PLAIN};
    }
}

} // namespace

POINT DRAW_TRANSFORM::Map(LONG x, LONG y, LONG qx, LONG qy) const
{
    const double dx = static_cast<double>(x) - qx;
    const double dy = static_cast<double>(y) - qy;
    return {OffsetScaled(targetX, sin * dy + cos * dx), OffsetScaled(targetY, cos * dy - sin * dx)};
}

AREA_OBJECT *AREA_OBJECT::Create(int code)
{
    switch (code) {
    case AREA_LINE:
        return new LINE_AREA();
    case AREA_RECTANGLE:
        return new RECTANGLE_AREA();
    case AREA_ROUND_RECT:
        return new ROUND_RECT_AREA();
    case AREA_ELLIPSE:
        return new ELLIPSE_AREA();
    case AREA_POLYGON:
        return new POLYGON_AREA();
    case AREA_PICTURE:
        return new PICTURE_AREA();
    case AREA_JOINED:
        return new JOINED_AREA();
    default:
        return new AREA_OBJECT(PlainKind(code));
    }
}

AREA_OBJECT *AREA_OBJECT::Clone(const AREA_OBJECT &source)
{
    AREA_OBJECT *copy = source.NewCopy();
    copy->operandFlag = source.operandFlag;
    copy->originX = source.originX;
    copy->originY = source.originY;
    return copy;
}

void AREA_OBJECT::FitIntoRect(const RECT &target, int x, int y)
{
    if (!IsRectBased())
        return;
    const RECT &own = static_cast<const RECT_AREA *>(this)->rect;
    // An object without width or height cannot be fitted (the scale would be infinite).
    if (own.right == own.left || own.bottom == own.top)
        return;
    RECT t = target;
    NormalizeRect(&t);
    g_scaleX = static_cast<double>(t.right - t.left) / (own.right - own.left);
    g_scaleY = static_cast<double>(t.bottom - t.top) / (own.bottom - own.top);
    ScaleIntoRect(x, y);
}

POINT AREA_OBJECT::ScalePoint(LONG px, LONG py, int x, int y) const
{
    return {OffsetScaled(x, (static_cast<double>(px) - originX) * g_scaleX),
            OffsetScaled(y, (static_cast<double>(py) - originY) * g_scaleY)};
}

void AREA_OBJECT::ScalePivot(int x, int y)
{
    const POINT p = ScalePoint(pivotX, pivotY, x, y);
    pivotX = p.x;
    pivotY = p.y;
}
