#include "glue_link.h"
#include "connection_line.h"
#include "free_object.h"
#include "line_attrs.h"

namespace {

void Offset(std::vector<POINT> &points, int dx, int dy)
{
    for (POINT &p : points) {
        p.x += dx;
        p.y += dy;
    }
}

} // namespace

GLUE_LINK::~GLUE_LINK()
{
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
    const POINT centre = box && box->kind == ITEM_BOX ? box->GetCenter() : POINT{};
    const POINT reference = ReferencePoint();
    SetOffset(centre.x - reference.x, centre.y - reference.y);
}

void GLUE_LINK::ReduceOffset(int dx, int dy)
{
    offset.x -= dx;
    offset.y -= dy;
}

// A curve moves its four control points, any other line its whole point
// array; a line of another type without points stays.
void GLUE_LINK::Follow()
{
    if (!box || !object)
        return;
    const POINT centre = box->GetCenter();
    const POINT target{centre.x - offset.x, centre.y - offset.y};
    if (auto *free = dynamic_cast<FREE_OBJECT *>(object)) {
        free->x = target.x;
        free->y = target.y;
        return;
    }
    auto *line = dynamic_cast<CONNECTION_LINE *>(object);
    if (!line || line->kind != ITEM_TOOL_LINE)
        return;
    if (line->attrs.LineType() == LINE_CURVED) {
        const POINT first = line->control[0];
        for (POINT &p : line->control) {
            p.x += target.x - first.x;
            p.y += target.y - first.y;
        }
    } else if (!line->points.empty()) {
        const POINT first = line->points.front();
        Offset(line->points, target.x - first.x, target.y - first.y);
    }
    line->DropLabelLines();
}

void GLUE_LINK::FollowMove(int dx, int dy)
{
    if (!box || !object)
        return;
    if (auto *free = dynamic_cast<FREE_OBJECT *>(object)) {
        const POINT centre = box->GetCenter();
        free->x = centre.x - offset.x;
        free->y = centre.y - offset.y;
    } else if (auto *line = dynamic_cast<CONNECTION_LINE *>(object); line && line->kind == ITEM_TOOL_LINE) {
        Offset(line->points, dx, dy);
        line->DropLabelLines();
    }
}
