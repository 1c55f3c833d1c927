/*
 * Ties an object to a box by the distance between them: UpdateOffset measures that distance, and
 * Follow and FollowMove use it through Target to put a free object back after the box has moved.
 * SetBox and SetObject keep glueRefs in the tied items in step, so GLUE_LIST can skip items
 * without links. Both ends must be set before an offset is stored.
 */
#include "glue_link.h"
#include "connection_line.h"
#include "free_object.h"
#include "line_attrs.h"
#include <algorithm>
#include <cstdint>

namespace {

// Offsets and positions from a file may be anything: sums and differences
// are taken in 64 bits and held within int32.
LONG Clamped(int64_t value)
{
    return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void Offset(POINT &p, int64_t dx, int64_t dy)
{
    p.x = Clamped(p.x + dx);
    p.y = Clamped(p.y + dy);
}

void Offset(std::vector<POINT> &points, int64_t dx, int64_t dy)
{
    for (POINT &p : points)
        Offset(p, dx, dy);
}

} // namespace

GLUE_LINK::~GLUE_LINK()
{
    // Gives both counts back through Count, so box and object must still be alive when the link
    // goes.
    SetBox(nullptr);
    SetObject(nullptr);
}

void GLUE_LINK::Count(DIAGRAM_ITEM *item, int delta)
{
    if (item)
        item->glueRefs.value += delta;
}

bool GLUE_LINK::Touches(const DIAGRAM_ITEM *item) const
{
    return item && (item == box || item == object);
}

void GLUE_LINK::SetBox(DIAGRAM_ITEM *item)
{
    // Down before up: setting the same item again leaves its count unchanged.
    Count(box, -1);
    box = item;
    Count(box, 1);
}

void GLUE_LINK::SetObject(DIAGRAM_ITEM *item)
{
    Count(object, -1);
    object = item;
    Count(object, 1);
}

void GLUE_LINK::SetOffset(int x, int y)
{
    if (box && object)
        offset = {x, y};
}

POINT GLUE_LINK::ReferencePoint() const
{
    if (auto *free = dynamic_cast<const FREE_OBJECT *>(object))
        return {free->x, free->y};
    if (auto *line = dynamic_cast<const CONNECTION_LINE *>(object); line && line->kind == ITEM_TOOL_LINE)
        return line->points.empty() ? line->control[0] : line->points.front();
    return {};
}

void GLUE_LINK::UpdateOffset()
{
    // With the centre at (100, 50) and the reference at (70, 20) the offset is (30, 30), and
    // Target leads back to (70, 20).
    const POINT centre = box && box->kind == ITEM_BOX ? box->GetCenter() : POINT{};
    const POINT reference = ReferencePoint();
    SetOffset(Clamped(int64_t{centre.x} - reference.x), Clamped(int64_t{centre.y} - reference.y));
}

void GLUE_LINK::ReduceOffset(int dx, int dy)
{
    // An object moved right by 10 needs an offset smaller by 10, since Target subtracts it.
    // Negating in 64 bits also holds for INT_MIN.
    Offset(offset, -int64_t{dx}, -int64_t{dy});
}

POINT GLUE_LINK::Target() const
{
    const POINT centre = box->GetCenter();
    return {Clamped(int64_t{centre.x} - offset.x), Clamped(int64_t{centre.y} - offset.y)};
}

// A curve moves its four control points, any other line its whole point
// array; a line of another type without points stays.
void GLUE_LINK::Follow()
{
    if (!box || !object)
        return;
    const POINT target = Target();
    if (auto *free = dynamic_cast<FREE_OBJECT *>(object)) {
        free->x = target.x;
        free->y = target.y;
        return;
    }
    auto *line = dynamic_cast<CONNECTION_LINE *>(object);
    if (!line || line->kind != ITEM_TOOL_LINE)
        return;
    if (line->attrs.LineType() == LINE_CURVED) {
        // A copy, since the loop overwrites control[0] first and the other points need the same
        // shift.
        const POINT first = line->control[0];
        for (POINT &p : line->control)
            Offset(p, int64_t{target.x} - first.x, int64_t{target.y} - first.y);
    } else if (!line->points.empty()) {
        const POINT first = line->points.front();
        Offset(line->points, int64_t{target.x} - first.x, int64_t{target.y} - first.y);
    }
    line->DropLabelLines();
}

void GLUE_LINK::FollowMove(int dx, int dy)
{
    if (!box || !object)
        return;
    // A free object is placed from the box's present centre, so the box must have moved already.
    if (auto *free = dynamic_cast<FREE_OBJECT *>(object)) {
        const POINT target = Target();
        free->x = target.x;
        free->y = target.y;
    } else if (auto *line = dynamic_cast<CONNECTION_LINE *>(object); line && line->kind == ITEM_TOOL_LINE) {
        Offset(line->points, dx, dy);
        line->DropLabelLines();
    }
}
