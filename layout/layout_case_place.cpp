// Horizontal placement of the Case kinds 21 to 32: the choices in a row
// with the head over one of them (21 to 23), in a row joined by a bus
// (24 to 26), or as stairs, each choice a level lower or higher than the
// last (27 to 32). An If head with more than two branches is placed as
// kind 21.
#include "layout_engine.h"
#include "layout_nodes.h"
#include "model/diagram_model.h"

using namespace layout;

namespace {

// The choice the head stands over: the middle one (the left middle one
// for an even count), the first or the last; none for the bus kinds.
const BOX_NODE *ChosenChoice(const BOX_NODE *head, int kind)
{
    int n = head->GetChildCount();
    if (Continuation(head))
        --n;
    int number = 0;
    switch (kind) {
    case 21: case 27: case 28:
        number = (n + 1) / 2;
        break;
    case 22: case 31: case 32:
        number = 1;
        break;
    case 23: case 29: case 30:
        number = n;
        break;
    default:
        return nullptr;
    }
    const BOX_NODE *child = FirstChildOfBranch(head, 1);
    for (int k = 1; child && k < number; ++k)
        child = NextSiblingOfBranch(child, 1);
    return number >= 1 ? child : nullptr;
}

} // namespace

// The common entry of the Case kinds; false when the head was placed here.
bool LAYOUT_ENGINE::PlaceCaseEntry(BOX_NODE *head)
{
    if (!head || !head->box)
        return false;
    if (head->GetChildCount() <= 1) {
        PlaceTreeRow(head);
        return false;
    }
    if (!head->IsExpanded()) {
        PlaceConstructCollapsed(head);
        return false;
    }
    return true;
}

// The chosen choice is placed at least as wide as the head, so that the
// head fits above it, and the head goes over it.
void LAYOUT_ENGINE::PlaceChoice(BOX_NODE *head, BOX_NODE *child, const BOX_NODE *chosen)
{
    if (child != chosen) {
        PlaceCluster(child);
        return;
    }
    BOX *box = child->box;
    const int ownWidth = box->width;
    if (ownWidth < head->box->width)
        box->width = head->box->width;
    PlaceCluster(child);
    box->width = ownWidth;
    PlaceHeadAt(head, box->x);
}

void LAYOUT_ENGINE::PlaceCaseOverChoice(BOX_NODE *head)
{
    if (!PlaceCaseEntry(head))
        return;
    // An If head with more than two branches comes here as kind 21.
    const int kind = ClusterKind(head) < 21 ? 21 : ClusterKind(head);
    const BOX_NODE *chosen = ChosenChoice(head, kind);
    BOX_NODE *continuation = Continuation(head);
    const int d = head->depth;
    levels.Equalize(d + 1, d);
    for (BOX_NODE *child = FirstChildOfBranch(head, 1); child; child = NextSiblingOfBranch(child, 1)) {
        PlaceChoice(head, child, chosen);
        EqualizeToTarget(child, continuation);
    }
    levels.Equalize(d, d + 1);
    PlaceContinuation(head);
}

void LAYOUT_ENGINE::PlaceCaseOnBus(BOX_NODE *head)
{
    if (!PlaceCaseEntry(head))
        return;
    const int d = head->depth, hw = head->box->width;
    levels.Equalize(d + 1, d);
    BOX_NODE *last = nullptr;
    for (BOX_NODE *child = FirstChildOfBranch(head, 1); child; child = NextSiblingOfBranch(child, 1)) {
        PlaceCluster(child);
        last = child;
    }
    switch (ClusterKind(head)) {
    case 24: // centred over the choices
        PlaceBranchHead(head);
        break;
    case 26: // over the last choice
        if (last)
            PlaceHeadAt(head, last->box->x);
        break;
    default: { // over the first child
        const BOX_NODE *f = head->firstChild;
        const int contour = levels.At(d)->extent;
        if (f->box->x - hw < contour + hs) {
            ShiftBranches(head, contour + hs + hw - f->box->x);
            PlaceHeadAt(head, contour + hs + hw);
        } else {
            PlaceHeadAt(head, f->box->x);
        }
    }
    }
    PlaceContinuation(head);
}

void LAYOUT_ENGINE::PlaceCaseStairs(BOX_NODE *head)
{
    if (!PlaceCaseEntry(head))
        return;
    const int kind = ClusterKind(head);
    const bool down = kind == 27 || kind == 29 || kind == 31;
    const BOX_NODE *chosen = ChosenChoice(head, kind);
    BOX_NODE *continuation = Continuation(head);
    const int d = head->depth;
    // Stepping up without a continuation, the first choice stands one
    // level below the count: its level shares the contour too, so that the
    // head over it clears what stands left of the head.
    const int count = head->GetChildCount();
    levels.EqualizeRange(d, d + count + (!down && !continuation ? 1 : 0));
    levels.Equalize(d + 1, d);
    BOX_NODE *last = nullptr;
    for (BOX_NODE *child = FirstChildOfBranch(head, 1); child; child = NextSiblingOfBranch(child, 1)) {
        PlaceChoice(head, child, chosen);
        // Stepping down, the levels down to the next choice's stay clear
        // for the line that passes them when no continuation takes it.
        int h = child->depth + 1;
        if (down && !continuation && child->nextSibling)
            h = child->nextSibling->depth + 1;
        levels.EqualizeRange(d, h);
        EqualizeToTarget(child, continuation);
        last = child;
    }
    levels.Equalize(d, d + 1);
    PlaceContinuation(head);
    levels.RaiseRange(head, last);
}
