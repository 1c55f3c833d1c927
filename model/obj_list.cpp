/*
 * Walks a list of diagram items to select, find, redraw or recalculate them. GoTo and Next move
 * one cursor that belongs to the list, and the First/Next pairs keep their place in it between
 * calls. Nothing called from inside a walk may therefore start another walk over the same list, or
 * the outer one goes on from the wrong item. A walk that runs off the end yields null.
 */
#include "obj_list.h"
#include "shapes/draw_globals.h"
#include "owned_link_list.h"

static DIAGRAM_ITEM *AsItem(LIST_LINK *link)
{
    return static_cast<DIAGRAM_ITEM *>(link);
}

int OBJ_LIST::HitTestSelectedGrips(POINT pt)
{
    for (DIAGRAM_ITEM *item = FirstSelected(); item; item = NextSelected()) {
        const int hit = item->HitTestGrip(pt);
        if (hit != -1)
            return hit;
    }
    return -1;
}

void OBJ_LIST::InvalidateAll()
{
    for (LIST_LINK *link = GoTo(0); link; link = Next())
        AsItem(link)->Invalidate();
}

DIAGRAM_ITEM *OBJ_LIST::FindAt(POINT pt)
{
    for (LIST_LINK *link = GoTo(0); link; link = Next())
        if (AsItem(link)->HitTest(pt))
            return AsItem(link);
    return nullptr;
}

void OBJ_LIST::SelectAll()
{
    for (LIST_LINK *link = GoTo(0); link; link = Next())
        AsItem(link)->Select(1);
}

void OBJ_LIST::DeselectAllExcept(DIAGRAM_ITEM *item, int mode)
{
    // Mode 1 does not walk the list, so it leaves the cursor alone and does not check that the
    // item belongs here.
    if (mode == 1) {
        if (item)
            item->Select(0);
        return;
    }
    for (LIST_LINK *link = GoTo(0); link; link = Next()) {
        DIAGRAM_ITEM *each = AsItem(link);
        if (each->selected && !(mode == 2 && each == item))
            each->Select(0);
    }
}

void OBJ_LIST::SetRectOfSelected(const RECT &rect)
{
    for (DIAGRAM_ITEM *item = FirstSelected(); item; item = NextSelected())
        item->SetRect(rect);
}

DIAGRAM_ITEM *OBJ_LIST::FirstSelected()
{
    LIST_LINK *link = GoTo(0);
    while (link && !AsItem(link)->selected)
        link = Next();
    return AsItem(link);
}

// Steps past the cursor before testing, so it must follow FirstSelected or an earlier NextSelected
// with no other walk between them.
DIAGRAM_ITEM *OBJ_LIST::NextSelected()
{
    LIST_LINK *link = Next();
    while (link && !AsItem(link)->selected)
        link = Next();
    return AsItem(link);
}

int OBJ_LIST::CountSelected()
{
    int n = 0;
    for (LIST_LINK *link = GoTo(0); link; link = Next())
        if (AsItem(link)->selected)
            ++n;
    return n;
}

DIAGRAM_ITEM *OBJ_LIST::FindTopmostHit(POINT pt)
{
    DIAGRAM_ITEM *best = nullptr;
    for (LIST_LINK *link = GoTo(0); link; link = Next()) {
        DIAGRAM_ITEM *item = AsItem(link);
        // The comparison takes equal layers too: of hits on layers 2, 5 and 5 the third is
        // returned.
        if (item->HitTest(pt) && (!best || item->layer >= best->layer))
            best = item;
    }
    return best;
}

// The item itself may be in the list and would otherwise be found as its own neighbour.
static bool TouchesOther(LIST_LINK *link, const DIAGRAM_ITEM *item)
{
    return link != item && AsItem(link)->Touches(item);
}

DIAGRAM_ITEM *OBJ_LIST::FindTouching(const DIAGRAM_ITEM *item)
{
    if (!item)
        return nullptr;
    LIST_LINK *link = GoTo(0);
    while (link && !TouchesOther(link, item))
        link = Next();
    return AsItem(link);
}

// Continues after the cursor, which stands on the last hit.
DIAGRAM_ITEM *OBJ_LIST::FindNextTouching(const DIAGRAM_ITEM *item)
{
    if (!item)
        return nullptr;
    LIST_LINK *link = Next();
    while (link && !TouchesOther(link, item))
        link = Next();
    return AsItem(link);
}

// The references go into refs, a separate list, so adding them does not disturb the cursor this
// search stands on.
void OBJ_LIST::CollectTouching(OWNED_LINK_LIST &refs, const DIAGRAM_ITEM *item)
{
    for (DIAGRAM_ITEM *each = FindTouching(item); each; each = FindNextTouching(item))
        refs.AddRef(each);
}

int OBJ_LIST::IndexOf(const DIAGRAM_ITEM *item)
{
    if (!item)
        return -1;
    int index = 0;
    for (LIST_LINK *link = GoTo(0); link; link = Next(), ++index)
        if (link == item)
            return index;
    return -1;
}

void OBJ_LIST::RecalcAll()
{
    for (LIST_LINK *link = GoTo(0); link; link = Next())
        AsItem(link)->Recalc();
}

void OBJ_LIST::DrawLayer(DeviceContext &dc)
{
    // One call paints a single layer in list order, so later items cover earlier ones; g_drawLayer
    // must be set before the call.
    for (LIST_LINK *link = GoTo(0); link; link = Next())
        if (AsItem(link)->layer == g_drawLayer)
            AsItem(link)->Draw(dc);
}
