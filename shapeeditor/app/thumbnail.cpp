/*
 * Keeps the geometry, hit testing and drawing of thumbnails, and the list operations on them. Two
 * storage forms exist side by side, centre with half sizes or top-left with full sizes; GetRect,
 * SetRect and GetCenter translate between them, and the other code mostly works on their results.
 * Drawing and point lookup both go through Visible, so the filter applies to them alike, while
 * selection and numbering work on the whole list. Positions and shape numbers are stored in each
 * item and must be renewed after the list changes.
 */
#include "thumbnail.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pen.h"
#include "platform/win_math.h"
#include "shapes/shape_list.h"
#include <algorithm>

namespace {

// Side of a square grip, in the units of the thumbnail's rectangle.
constexpr int GRIP = 12;

bool CentreKind(BYTE kind)
{
    return kind == THUMBNAIL_KIND || kind == 7;
}

} // namespace

void THUMBNAIL::SetText(const char *newText)
{
    if (newText)
        text = newText;
    else
        text.reset();
}

RECT THUMBNAIL::GetRect() const
{
    // With the default half sizes 48 and 24, a centre at (100, 50) gives the rectangle (52, 26,
    // 148, 74).
    if (CentreKind(kind))
        return {x - width, y - height, x + width, y + height};
    return {x, y, x + width, y + height};
}

void THUMBNAIL::SetRect(const RECT &rect)
{
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    x = rect.left;
    y = rect.top;
    // Halving rounds down, so an odd extent loses one unit: left 10 and right 111 give half width
    // 50 and centre 60, which GetRect returns as 10 to 110.
    if (CentreKind(kind)) {
        width /= 2;
        height /= 2;
        x += width;
        y += height;
    }
}

// Kind 7 keeps its centre like kind 1, so its grips sit on its own edges.
POINT THUMBNAIL::GetCenter() const
{
    if (CentreKind(kind))
        return {x, y};
    return {x + width / 2, y + height / 2};
}

bool THUMBNAIL::ContainsPoint(POINT pt) const
{
    const RECT rect = GetRect();
    // PtInRect leaves out the right and bottom edges, so two thumbnails that touch never both
    // claim a point.
    return PtInRect(&rect, pt) != 0;
}

void THUMBNAIL::Offset(int dx, int dy)
{
    x += dx;
    y += dy;
}

namespace {

// Gives the top-left corner of grip i. The grips lie outside the rectangle: 0 to 3 at the corners,
// clockwise from the top left, and 4 to 7 at the middles of the edges, clockwise from the top.
POINT GripCorner(const RECT &r, POINT centre, int i)
{
    switch (i) {
    case 0: return {r.left - GRIP, r.top - GRIP};
    case 1: return {r.right, r.top - GRIP};
    case 2: return {r.right, r.bottom};
    case 3: return {r.left - GRIP, r.bottom};
    case 4: return {centre.x - GRIP / 2, r.top - GRIP};
    case 5: return {r.right, centre.y - GRIP / 2};
    case 6: return {centre.x - GRIP / 2, r.bottom};
    default: return {r.left - GRIP, centre.y - GRIP / 2};
    }
}

} // namespace

int THUMBNAIL::HitTestGrip(POINT pt) const
{
    const RECT rect = GetRect();
    // The inside is tested first; its value lies far from the grip numbers 0 to 7, so the results
    // cannot be confused.
    if (PtInRect(&rect, pt))
        return THUMBNAIL_INSIDE;
    for (int i = 0; i < 8; ++i) {
        const POINT c = GripCorner(rect, GetCenter(), i);
        const RECT grip{c.x, c.y, c.x + GRIP, c.y + GRIP};
        if (PtInRect(&grip, pt))
            return i;
    }
    return -1;
}

void THUMBNAIL::DrawGrips(DeviceContext &dc) const
{
    const RECT rect = GetRect();
    for (int i = 0; i < 8; ++i) {
        const POINT c = GripCorner(rect, GetCenter(), i);
        dc.Rectangle(c.x, c.y, c.x + GRIP, c.y + GRIP);
    }
    dc.DrawFocusRect(&rect);
}

void THUMBNAIL::Draw(DeviceContext &dc, SHAPE_LIST &shapes) const
{
    const RECT rect = GetRect();
    // Saves drawing the shape when its rectangle lies wholly outside the clipping region.
    if (!dc.RectVisible(&rect))
        return;
    Pen pen(PS_SOLID, 1, RGB(255, 0, 0));
    Brush brush(RGB(255, 255, 0));
    Pen *oldPen = dc.SelectObject(&pen);
    Brush *oldBrush = dc.SelectObject(&brush);
    shapes.DrawShape(dc, rect, shapeNumber);
    // The old pen and brush go back before the local ones are destroyed, as a device context must
    // not keep a destroyed object selected. The grips below are therefore drawn with the caller's
    // pen and brush.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    if (selected && !dc.IsPrinting()) // the selection is the screen's, not the paper's
        DrawGrips(dc);
    dc.SetTextColor(RGB(0, 0, 0)); // colour index 40
    dc.SetBkMode(TRANSPARENT);
}

THUMBNAIL_LIST::~THUMBNAIL_LIST()
{
    if (!doesNotOwn)
        DeleteAll();
}

THUMBNAIL *THUMBNAIL_LIST::GetAt(int i)
{
    // Fetched before the count is read, so that the count belongs to this array.
    THUMBNAIL *const *items = GetArray();
    return items && i >= 0 && i < array.Count() ? items[i] : nullptr;
}

int THUMBNAIL_LIST::NumberItems()
{
    const int n = GetArrayCount();
    THUMBNAIL *const *items = GetArray();
    for (int i = 0; i < n; ++i)
        items[i]->position = i;
    return n;
}

void THUMBNAIL_LIST::DeleteAll()
{
    for (THUMBNAIL *item : Elements<THUMBNAIL>(*this))
        delete item;
    // The cached array would otherwise still hold pointers to the deleted items.
    array.Free();
}

void THUMBNAIL_LIST::SetFilter(const std::vector<int32_t> &positions)
{
    filter = positions;
    filterOn = true;
}

void THUMBNAIL_LIST::ClearFilter()
{
    filter.clear();
    filterOn = false;
}

std::vector<THUMBNAIL *> THUMBNAIL_LIST::Visible()
{
    THUMBNAIL *const *items = GetArray();
    const int n = GetArrayCount();
    if (!filterOn)
        return std::vector<THUMBNAIL *>(items, items + n);
    std::vector<THUMBNAIL *> shown;
    shown.reserve(filter.size());
    // The result follows the filter's order, not the list's: with ten thumbnails, a filter of 5, 2
    // and 99 gives items 5 and 2.
    for (int32_t position : filter)
        if (position >= 0 && position < n)
            shown.push_back(items[position]);
    return shown;
}

THUMBNAIL *THUMBNAIL_LIST::FindAt(POINT pt)
{
    // Where thumbnails overlap, the first one in Visible's order is found.
    for (THUMBNAIL *item : Visible())
        if (item->ContainsPoint(pt))
            return item;
    return nullptr;
}

void THUMBNAIL_LIST::DrawAll(DeviceContext &dc, SHAPE_LIST &shapes)
{
    for (THUMBNAIL *item : Visible())
        item->Draw(dc, shapes);
}

void THUMBNAIL_LIST::DeleteAt(const int *positions, int n)
{
    const int count = GetArrayCount();
    // All pointers are collected before the first removal, since each removal shifts the positions
    // behind it.
    std::vector<THUMBNAIL *> doomed;
    THUMBNAIL *const *items = GetArray();
    for (int i = 0; i < n; ++i)
        if (positions[i] >= 0 && positions[i] < count)
            doomed.push_back(items[positions[i]]);
    // Sorting by address only brings duplicates together for unique; a position given twice would
    // otherwise delete its thumbnail twice.
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    for (THUMBNAIL *item : doomed) {
        Remove(item);
        if (!doesNotOwn)
            delete item;
    }
}

void THUMBNAIL_LIST::RenumberShapes()
{
    int i = 0;
    for (THUMBNAIL *item : Elements<THUMBNAIL>(*this))
        item->shapeNumber = i++;
}

void THUMBNAIL_LIST::SetSizeOfSelected(int w, int h)
{
    for (THUMBNAIL *item : Elements<THUMBNAIL>(*this))
        if (item->selected) {
            // Read before the size changes, so the item grows or shrinks about its middle. Kinds 1
            // and 7 take w and h as half sizes and need no move; for others, centre 100 with w 40
            // gives x 80.
            const POINT centre = item->GetCenter();
            item->width = w;
            item->height = h;
            if (!CentreKind(item->kind)) {
                item->x = centre.x - w / 2;
                item->y = centre.y - h / 2;
            }
        }
}

void THUMBNAIL_LIST::OffsetSelected(POINT delta, int mode)
{
    if (mode == 2)
        return;
    for (THUMBNAIL *item : Elements<THUMBNAIL>(*this))
        if (item->selected)
            item->Offset(delta.x, delta.y);
}

void THUMBNAIL_LIST::SetRectOfSelected(const RECT &rect)
{
    for (THUMBNAIL *item : Elements<THUMBNAIL>(*this))
        if (item->selected)
            item->SetRect(rect);
}

void THUMBNAIL_LIST::Deselect(const THUMBNAIL *item, int mode)
{
    // With a null item, mode 1 deselects nothing and mode 2 deselects everything.
    for (THUMBNAIL *other : Elements<THUMBNAIL>(*this)) {
        if (mode == 1 && other != item)
            continue;
        if (mode == 2 && other == item)
            continue;
        other->selected = 0;
    }
}
