/*
 * Draws, scales, copies and hit-tests a shape built from two optional lists, area objects and text
 * areas. Areas() and TextAreas() create a list on first use; elsewhere a null list counts as
 * empty. List order is stacking order, so drawing runs from head to tail and hit tests from tail
 * to head, while textAreasOnTop decides which list lies above the other. Joins depend on elements
 * of the same list, which makes that order matter for scaling and copying too.
 */
#include "shape.h"
#include "joined_area.h"
#include "shape_globals.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"

AREA_LIST &SHAPE::Areas()
{
    if (!areas)
        areas = std::make_unique<AREA_LIST>();
    return *areas;
}

TEXT_AREA_LIST &SHAPE::TextAreas()
{
    if (!textAreas)
        textAreas = std::make_unique<TEXT_AREA_LIST>();
    return *textAreas;
}

void SHAPE::DrawAreas(DeviceContext &dc)
{
    // The list is used without a null test, so the caller must have made it, as Draw does.
    for (AREA_OBJECT *area : Elements<AREA_OBJECT>(*areas)) {
        if (!area->operandFlag)
            area->Draw(dc);
    }
}

void SHAPE::DrawTextAreas(DeviceContext &dc)
{
    Brush green(RGB(0, 255, 0));
    Brush *previous = dc.SelectObject(&green);
    for (TEXT_AREA *area : Elements<TEXT_AREA>(*textAreas))
        area->Draw(dc);
    // The green brush is local, and GDI must not lose a brush that is still selected, so the
    // previous one goes back before the function ends.
    dc.SelectObject(previous);
}

void SHAPE::Draw(DeviceContext &dc)
{
    if (textAreasOnTop && areas)
        DrawAreas(dc);
    if (showTextAreas && textAreas)
        DrawTextAreas(dc);
    if (!textAreasOnTop && areas)
        DrawAreas(dc);
}

// Walks from the last object to the first, so that a join scales its
// operands (and rebuilds its region from them) before the walk reaches
// them; scaling the operands again afterwards leaves the join as it is.
void SHAPE::ScaleIntoRect(int x, int y)
{
    if (showTextAreas && textAreas) {
        for (LIST_LINK *link = textAreas->GetTail(); link; link = link->GetPrev())
            static_cast<TEXT_AREA *>(link)->ScaleIntoRect(x, y);
    }
    if (!areas)
        return;
    for (LIST_LINK *link = areas->GetTail(); link; link = link->GetPrev()) {
        auto *area = static_cast<AREA_OBJECT *>(link);
        if (area->IsJoined()) {
            // A join gets the origin moved by its own scaled position: with x 10, position 20 and
            // g_scaleX 2.0 it is sent to 50. The position is read first because scaling changes
            // it.
            const POINT at = area->GetPosition();
            area->ScaleIntoRect(OffsetScaled(x, at.x * g_scaleX), OffsetScaled(y, at.y * g_scaleY));
        } else {
            area->ScaleIntoRect(x, y);
        }
    }
}

void SHAPE::CopyFrom(const SHAPE &other)
{
    flags = other.flags;
    showTextAreas = other.showTextAreas;
    number = other.number;
    square = other.square;
    // Replacing the lists frees the old elements, so the source must be a different shape.
    areas = std::make_unique<AREA_LIST>();
    textAreas = std::make_unique<TEXT_AREA_LIST>();
    if (other.areas) {
        for (AREA_OBJECT *source : Elements<AREA_OBJECT>(*other.areas)) {
            AREA_OBJECT *copy = AREA_OBJECT::Clone(*source);
            // The copy joins the list before CopyBinding runs; operands stand ahead of their join,
            // so their copies are already there.
            areas->AddTail(copy);
            if (copy->IsJoined())
                static_cast<JOINED_AREA *>(copy)->CopyBinding(static_cast<const JOINED_AREA &>(*source));
        }
    }
    if (showTextAreas && other.textAreas) {
        for (TEXT_AREA *source : Elements<TEXT_AREA>(*other.textAreas)) {
            textAreas->AddTail(new TEXT_AREA(*source));
            textAreas->Renumber();
        }
    }
}

AREA_OBJECT *SHAPE::HitTest(POINT pt)
{
    auto searchAreas = [&]() -> AREA_OBJECT * {
        if (areas) {
            for (LIST_LINK *link = areas->GetTail(); link; link = link->GetPrev()) {
                if (static_cast<AREA_OBJECT *>(link)->ContainsPoint(pt))
                    return static_cast<AREA_OBJECT *>(link);
            }
        }
        return nullptr;
    };
    auto searchTextAreas = [&]() -> AREA_OBJECT * {
        if (textAreas) {
            for (LIST_LINK *link = textAreas->GetTail(); link; link = link->GetPrev()) {
                if (static_cast<TEXT_AREA *>(link)->ContainsPoint(pt))
                    return static_cast<TEXT_AREA *>(link);
            }
        }
        return nullptr;
    };
    // The lower list is searched only when the upper one has no hit.
    AREA_OBJECT *hit = textAreasOnTop ? searchTextAreas() : searchAreas();
    if (!hit)
        hit = textAreasOnTop ? searchAreas() : searchTextAreas();
    return hit;
}

// Joins and their operands are all multiplied, so they stay in step. The factor equals the step of
// RECT_AREA::Snap, so a snapped edge divides back without remainder: 12 returns to 2.
void SHAPE::MultiplyAll()
{
    if (areas) {
        for (AREA_OBJECT *area : Elements<AREA_OBJECT>(*areas))
            area->MultiplyBy(6);
    }
    if (textAreas) {
        for (TEXT_AREA *area : Elements<TEXT_AREA>(*textAreas))
            area->MultiplyBy(6);
    }
}

void SHAPE::DivideAll()
{
    if (areas) {
        for (AREA_OBJECT *area : Elements<AREA_OBJECT>(*areas))
            area->DivideBy(6);
    }
    if (textAreas) {
        for (TEXT_AREA *area : Elements<TEXT_AREA>(*textAreas))
            area->DivideBy(6);
    }
}

bool SHAPE::FirstTextArea()
{
    if (textAreas && textAreas->GoTo(0))
        return true;
    if (textAreas)
        textAreas->GoTo(-1);
    return false;
}

bool SHAPE::NextTextArea()
{
    return textAreas && textAreas->Next();
}

// Works on the text area at the cursor, so FirstTextArea or NextTextArea has to succeed first.
// Without a cursor it returns 0 and leaves *left unwritten.
int SHAPE::GetTextSpan(int y, int *left)
{
    if (!textAreas || !textAreas->GetCursor())
        return 0;
    return static_cast<TEXT_AREA *>(textAreas->GetCursor())->GetSpanAt(y, left);
}

bool SHAPE::GetJoinOperandPositions(AREA_LIST &list, int *a, int *b)
{
    *a = *b = 0;
    auto *element = static_cast<AREA_OBJECT *>(list.GetCursor());
    if (!element || !element->IsJoined())
        return false;
    return static_cast<JOINED_AREA *>(element)->GetOperandPositions(a, b);
}
