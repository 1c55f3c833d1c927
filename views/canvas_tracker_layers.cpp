// The stacking order: layers 0 to 10, drawn in increasing order and hit
// from the top. An item moves to a free layer where it can; otherwise the
// items of the layers in the way shift by one to make room.
#include "canvas_tracker.h"
#include "diagram_view.h"
#include "document/vanto_doc.h"
#include "model/owned_link_list.h"
#include <algorithm>

namespace {

constexpr int TOP_LAYER = 10;

} // namespace

// Collects into references the items in the given item's page area, adding the item itself if the
// search missed it, and counts them per layer in histogram. The free-layer searches and
// ShiftLayers() work on these two, so this runs anew for each item that is moved. Without a
// diagram both stay empty.
void CANVAS_TRACKER::CountLayers(DIAGRAM_ITEM *item)
{
    references.clear();
    histogram.fill(0);
    DIAGRAM_MODEL *diagram = Diagram();
    if (!diagram)
        return;
    OWNED_LINK_LIST refs;
    diagram->CollectInPageArea(refs, item);
    for (ITEM_REF *ref : Elements<ITEM_REF>(refs))
        if (ref->item) {
            references.push_back(ref->item);
            if (ref->item->layer <= TOP_LAYER)
                ++histogram[ref->item->layer];
        }
    if (std::find(references.begin(), references.end(), item) == references.end()) {
        references.push_back(item);
        if (item->layer <= TOP_LAYER)
            ++histogram[item->layer];
    }
}

// Gives 11 when no layer from a up is free; an a above 10 comes back unchanged.
int CANVAS_TRACKER::NextFreeUp(int a) const
{
    if (a > TOP_LAYER)
        return a;
    for (int i = std::max(a, 0); i <= TOP_LAYER; ++i)
        if (histogram[size_t(i)] == 0)
            return i;
    return TOP_LAYER + 1;
}

int CANVAS_TRACKER::NextFreeDown(int a) const
{
    for (int i = std::min(a, TOP_LAYER); i >= 0; --i)
        if (histogram[size_t(i)] == 0)
            return i;
    return -1;
}

// Moves an item at most once, judged by its layer before the call; with lo above hi nothing moves.
// histogram is not updated, so look up free layers before shifting.
void CANVAS_TRACKER::ShiftLayers(int lo, int hi, int delta)
{
    for (DIAGRAM_ITEM *item : references)
        if (item->layer >= lo && item->layer <= hi)
            item->layer = uint8_t(std::clamp(item->layer + delta, 0, TOP_LAYER));
}

// The layer the item would take in front of all others; the layers of the
// others may shift to make room.
int CANVAS_TRACKER::FrontLayer(DIAGRAM_ITEM *item)
{
    CountLayers(item);
    int n = -1;
    for (int i = TOP_LAYER; i >= 0 && n < 0; --i)
        if (histogram[size_t(i)])
            n = i;
    if (n < 0)
        return TOP_LAYER;
    // With 8, 9 and 10 taken and 7 free, those three drop to 7, 8 and 9. With no layer free, 1 to
    // 10 drop and layer 1 joins layer 0.
    if (n == TOP_LAYER) {
        const int a = NextFreeDown(TOP_LAYER);
        ShiftLayers(a < 0 ? 1 : a + 1, TOP_LAYER, -1);
        return TOP_LAYER;
    }
    return n + 1;
}

void CANVAS_TRACKER::ChangeItemLayer(DIAGRAM_ITEM *item, int id)
{
    const int own = item->layer;
    if (id == TOOL_TABLE_FRONT || id == TOOL_ALL_FRONT) {
        item->layer = uint8_t(FrontLayer(item));
        return;
    }
    CountLayers(item);
    if (id == TOOL_TABLE_BACK || id == TOOL_ALL_BACK) {
        int i = -1;
        for (int k = 0; k <= TOP_LAYER && i < 0; ++k)
            if (histogram[size_t(k)])
                i = k;
        if (i > 0) {
            item->layer = uint8_t(i - 1);
            return;
        }
        // With 0, 1 and 2 taken and 3 free, they rise to 1, 2 and 3. With all taken, layer 9 joins
        // layer 10.
        const int a = NextFreeUp(1);
        ShiftLayers(0, a < TOP_LAYER + 1 ? a - 1 : TOP_LAYER - 1, +1);
        item->layer = 0;
        return;
    }
    // One step: the nearest layer of another item above (or below) the own.
    const auto others = [&](int k) { return histogram[size_t(k)] - (k == own ? 1 : 0); };
    int a = -1;
    if (id == TOOL_FORWARD) {
        for (int k = own; k <= TOP_LAYER && a < 0; ++k)
            if (others(k))
                a = k;
        if (a < 0)
            return;
        // With the item on 2, others on 3 and 4, and 5 free, a is 3 and c is 5: layer 4 rises to 5
        // and the item takes 4. If c is 10 or more, the layers up to a drop instead and the item
        // takes a.
        const int c = NextFreeUp(a + 1);
        if (c > TOP_LAYER - 1) {
            const int d = NextFreeDown(own);
            ShiftLayers(d < 0 ? 1 : d + 1, a, -1);
            item->layer = uint8_t(a);
        } else {
            if (a + 1 < c)
                ShiftLayers(a + 1, c - 1, +1);
            item->layer = uint8_t(a + 1);
        }
        return;
    }
    for (int k = own; k >= 0 && a < 0; --k)
        if (others(k))
            a = k;
    if (a < 0)
        return;
    const int c = NextFreeUp(a + 1);
    if (a > 0) {
        // With the item on 5, others on 3 and 2, and 1 free, layer 2 drops to 1 and the item takes
        // 2.
        const int e = NextFreeDown(a - 1);
        if (e < 0) {
            ShiftLayers(a, c - 1, +1);
            item->layer = uint8_t(a);
        } else {
            ShiftLayers(e + 1, a - 1, -1);
            item->layer = uint8_t(a - 1);
        }
        return;
    }
    if (c >= own) {
        // Layer 0 moves last; moved first, its items would reach layer 1 and could be shifted
        // twice.
        ShiftLayers(own, c <= TOP_LAYER ? c - 1 : TOP_LAYER - 1, +1);
        ShiftLayers(0, 0, +1);
    } else {
        ShiftLayers(0, c - 1, +1);
    }
    item->layer = 0;
}

void CANVAS_TRACKER::ChangeLayer(int id)
{
    DIAGRAM_ITEM *current = Current();
    OBJ_LIST *list = current ? current->GetList() : nullptr;
    if (list) {
        std::vector<DIAGRAM_ITEM *> selected;
        for (DIAGRAM_ITEM *item = list->FirstSelected(); item; item = list->NextSelected())
            selected.push_back(item);
        if (id == TOOL_ALL_FRONT) {
            // Every selected item goes to the highest of their front layers.
            int top = 0;
            // FrontLayer() may shift the item along with the others, so its own layer is put back
            // before the next count.
            for (DIAGRAM_ITEM *item : selected) {
                const uint8_t own = item->layer;
                top = std::max(top, FrontLayer(item));
                item->layer = own;
            }
            for (DIAGRAM_ITEM *item : selected)
                item->layer = uint8_t(top);
        } else {
            for (DIAGRAM_ITEM *item : selected)
                ChangeItemLayer(item, id);
        }
        if (VANTO_DOC *document = Document())
            document->SetModified();
    }
    references.clear();
    Reset();
    view->RepaintAll();
}
