// Walks of the box list over every box, through the current array.
#include "box_list.h"
#include "box_node.h"
#include "diagram_model.h"
#include "sheet_link.h"
#include "shapes/draw_globals.h"
#include "settings/preferences.h"
#include "platform/gdi/color_palette.h"
#include "platform/archive.h"
#include "platform/win_math.h"
#include <algorithm>

// Runs operations over the whole box list: numbering, marks and flag bits, coordinate and size
// changes, extents, drawing, and restoring saved geometry. The move mark is shared working state:
// MarkBeyond, MarkBeyondBoundary and SetMoveMarkAll write it, while MarkMovedForPlacement,
// SyncTreeNodeFlags and PushBeyondBoundary read it, so a later writer replaces what an earlier one
// left. Numbering makes each box's index equal to its array position, and the snapshot functions
// use such positions to find their boxes. PushBeyondBoundary ties the most together: it marks,
// records a page gap, shifts lines and boxes, then clears the marks.
int BOX_LIST::Renumber()
{
    const std::span<BOX *const> boxes = Boxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->index = static_cast<int>(i);
    return static_cast<int>(boxes.size());
}

void BOX_LIST::AnnounceAllToSheet()
{
    // Numbering comes before the sheet test, so the indexes are brought up to date even when no
    // rows are added.
    Renumber();
    // Only a list that is itself the diagram adds rows; any other list stops here even if its
    // diagram has a sheet.
    if (!diagram || diagram != this || !diagram->sheet)
        return;
    for (BOX *box : Boxes())
        diagram->sheet->AddBoxRow(*box);
}

void BOX_LIST::ResetLayoutCells()
{
    for (BOX *box : Boxes())
        box->laneRow = box->laneColumn = -1;
}

// Uses -2 to keep these boxes apart from the -1 that ResetLayoutCells writes; boxes without the
// move mark keep their cells.
void BOX_LIST::MarkMovedForPlacement()
{
    for (BOX *box : Boxes())
        if (box->attributes.HasMoveMark())
            box->laneRow = box->laneColumn = -2;
}

bool BOX_LIST::AnyNegativeCoordinate(bool vertical)
{
    const std::span<BOX *const> boxes = Boxes();
    // Searches from the last box and stops at the first hit. A coordinate of 0 does not count, and
    // an empty list gives false.
    return std::any_of(boxes.rbegin(), boxes.rend(), [&](const BOX *box) { return (vertical ? box->y : box->x) < 0; });
}

// The two walks below are run before the list is painted; they take a
// current array too, since a stale one could name deleted boxes.
int BOX_LIST::ResetVisits()
{
    for (BOX *box : Boxes()) {
        // Clears bit 0 only; the other bits of the state byte stay.
        box->stateByte &= ~1;
        box->visitCount = 0;
    }
    return GetArrayCount();
}

void BOX_LIST::DeselectAll()
{
    for (BOX *box : Boxes())
        box->Select(0);
}

int BOX_LIST::SetMoveMarkAll(bool flag)
{
    for (BOX *box : Boxes())
        box->attributes.SetMoveMark(flag);
    return GetArrayCount();
}

int BOX_LIST::SetBit11All(bool flag)
{
    // PushBeyondBoundary sets this same bit on the boxes it shifts.
    for (BOX *box : Boxes())
        ITEM_ATTRIBUTES::SetBit(box->attributes.stateWord, 11, flag);
    return GetArrayCount();
}

void BOX_LIST::SetBit12All(bool flag)
{
    for (BOX *box : Boxes())
        ITEM_ATTRIBUTES::SetBit(box->attributes.stateWord, 12, flag);
}

bool BOX_LIST::AnyBit12()
{
    const std::span<BOX *const> boxes = Boxes();
    // 0x1000 is 1 << 12, the bit that SetBit12All writes.
    return std::any_of(boxes.begin(), boxes.end(), [](const BOX *box) { return box->attributes.stateWord & 0x1000; });
}

// Clears the marks that MirrorMarked reads and that the subtree moves of BOX need cleared before
// they mark one subtree.
int BOX_LIST::ResetBit2All()
{
    for (BOX *box : Boxes())
        box->attributes.SetSubtreeMark(false);
    return GetArrayCount();
}

void BOX_LIST::HideAll()
{
    for (BOX *box : Boxes()) {
        // Set on the box directly because a box may have no node; the node's SetVisible changes
        // the node's own flag as well.
        box->attributes.SetVisible(false);
        if (box->treeNode)
            box->treeNode->SetVisible(false);
    }
}

// After a read: the nodes take their visibility from the boxes and their
// expanded state from the move mark, where the box record keeps it.
void BOX_LIST::SyncTreeNodeFlags()
{
    for (BOX *box : Boxes()) {
        BOX_NODE *node = box->treeNode;
        if (!node)
            continue;
        // The flags are written directly: SetExpandState would also show or hide the children and
        // so overwrite the visibility just read for their boxes.
        node->flags = box->attributes.IsVisible() ? (node->flags | BOX_NODE::VISIBLE) : (node->flags & ~BOX_NODE::VISIBLE);
        // Both expand bits are cleared before EXPANDED is set, so the state is exactly 0 or 1
        // whatever was there before.
        node->flags = box->attributes.HasMoveMark() ? ((node->flags & ~BOX_NODE::EXPAND_BITS) | BOX_NODE::EXPANDED)
                                                    : (node->flags & ~BOX_NODE::EXPAND_BITS);
    }
}

void BOX_LIST::SwapLayoutCells()
{
    for (BOX *box : Boxes())
        std::swap(box->laneRow, box->laneColumn);
}

void BOX_LIST::SwapXY()
{
    for (BOX *box : Boxes())
        std::swap(box->x, box->y);
}

void BOX_LIST::SwapWidthHeight()
{
    for (BOX *box : Boxes())
        std::swap(box->width, box->height);
}

void BOX_LIST::SwapSavedSizes()
{
    for (BOX *box : Boxes())
        box->SwapSavedSize();
}

void BOX_LIST::HalveSizes()
{
    for (BOX *box : Boxes()) {
        // Integer division drops the remainder: 75 becomes 37, and doubling gives 74. Recalc
        // follows once both sizes are new.
        box->width /= 2;
        box->height /= 2;
        box->Recalc();
    }
}

void BOX_LIST::OffsetAll(SIZE offset)
{
    for (BOX *box : Boxes())
        box->OffsetBy(offset.cx, offset.cy);
}

// Reflects the marked boxes within the extent, which UpdateExtent must have brought up to date.
// With extentWidth 1000, x 300 becomes 700, and a second call brings back 300. An axis other than
// 0 or 1 changes nothing.
void BOX_LIST::MirrorMarked(int axis)
{
    for (BOX *box : Boxes()) {
        if (!box->attributes.HasSubtreeMark())
            continue;
        if (axis == 0)
            box->x = extentWidth - box->x;
        else if (axis == 1)
            box->y = extentHeight - box->y;
    }
}

// Whole pages: a value that is already a multiple of the page gains a page.
static int ToWholePages(int value, int page)
{
    // With a page of 800, 799 gives 800, 800 gives 1600 and 0 gives 800. The page must not be 0,
    // since it divides.
    return page * (value / page + 1);
}

void BOX_LIST::UpdateExtent()
{
    // Starting from 0 means an empty list still gets an extent of one page each way.
    int right = 0, bottom = 0;
    for (const BOX *box : Boxes()) {
        const RECT r = box->GetBoundingRect();
        right = std::max(right, int(r.right));
        bottom = std::max(bottom, int(r.bottom));
    }
    int pageWidth = PAGE_BREAKS::DEFAULT_PAGE_WIDTH, pageHeight = PAGE_BREAKS::DEFAULT_PAGE_HEIGHT;
    // Both sizes must be positive before either is used; if one is not, both defaults apply.
    if (diagram && diagram->pageBreaks.pageWidth > 0 && diagram->pageBreaks.pageHeight > 0) {
        pageWidth = diagram->pageBreaks.pageWidth;
        pageHeight = diagram->pageBreaks.pageHeight;
    }
    extentWidth = ToWholePages(right, pageWidth);
    extentHeight = ToWholePages(bottom, pageHeight);
}

SIZE BOX_LIST::GetMaxBoxSize()
{
    SIZE largest{};
    for (const BOX *box : Elements<BOX>(*this)) {
        largest.cx = std::max(largest.cx, box->width);
        largest.cy = std::max(largest.cy, box->height);
    }
    // Width and height are maximised separately and then doubled, so they may come from different
    // boxes: 60 by 20 and 40 by 50 give 120 by 100.
    return {largest.cx * 2, largest.cy * 2};
}

RECT BOX_LIST::GetBoundingRect()
{
    RECT all{};
    for (const BOX *box : Boxes()) {
        const RECT r = box->GetRect();
        // UnionRect ignores an empty rectangle, so the zeroed start does not pull the origin into
        // the result.
        UnionRect(&all, &all, &r);
    }
    return all;
}

bool BOX_LIST::AnyUnfittedBox(bool &selectedOne)
{
    bool any = false;
    selectedOne = false;
    for (const BOX *box : Boxes()) {
        if (box->attributes.TextFits())
            continue;
        // The walk goes on after the first hit, because a later box may still be the selected one.
        any = true;
        if (box->selected)
            selectedOne = true;
    }
    return any;
}

bool BOX_LIST::SelectionShareNodeKind()
{
    // -1 means no kind seen yet; node kinds start at 0. With no selected box, or just one, the
    // answer is true.
    int kind = -1;
    for (const BOX *box : Boxes()) {
        if (!box->selected || !box->treeNode)
            continue;
        const int own = box->treeNode->GetNodeKind();
        if (kind != -1 && own != kind)
            return false;
        kind = own;
    }
    return true;
}

bool BOX_LIST::MarkBeyond(int xLimit, int yLimit, bool byX, bool byY)
{
    bool any = false;
    for (BOX *box : Boxes()) {
        const bool beyond = (byX && box->x > xLimit) || (byY && box->y > yLimit);
        // Written for every box, so marks from earlier work are cleared too. A box exactly on the
        // limit is not beyond it.
        box->attributes.SetMoveMark(beyond);
        any = any || beyond;
    }
    return any;
}

void BOX_LIST::TakeHighlightColors()
{
    const ANALYSIS_SETTINGS &analysis = GetProgramPreferences().analysis;
    currentStepColor = PaletteColor(analysis.currentBoxColor);
    visitedColor = PaletteColor(analysis.currentPathColor);
}

void BOX_LIST::DrawBoxes(DeviceContext &dc)
{
    if (g_drawLayer == 0)
        Renumber();
    // Read again on each call, so a changed preference takes effect at the next drawing.
    TakeHighlightColors();
    for (BOX *box : Boxes())
        if (box->layer == g_drawLayer)
            box->Draw(dc);
}

void BOX_LIST::DrawMarkFrames(DeviceContext &dc)
{
    for (BOX *box : Boxes())
        if (box->layer == g_drawLayer)
            box->DrawMarkFrame(dc);
}

// With 5 boxes, 0 to 4 are accepted, while -1 and 5 are not.
static bool NamesBox(int32_t index, int count)
{
    return index >= 0 && index < count;
}

void BOX_LIST::ApplySnapshots(int count, const BOX_SNAPSHOT *snapshots)
{
    // Boxes that no snapshot names end with cells of -1. This happens even when snapshots is null.
    ResetLayoutCells();
    const std::span<BOX *const> boxes = Boxes();
    for (int i = 0; snapshots && i < count; ++i)
        if (NamesBox(snapshots[i].index, int(boxes.size())))
            boxes[size_t(snapshots[i].index)]->RestoreGeometry(snapshots[i]);
}

void BOX_LIST::ReadSnapshots(Archive &ar)
{
    ResetLayoutCells();
    const int32_t n = ar.ReadElementCount(49);
    const std::span<BOX *const> boxes = Boxes();
    for (int32_t i = 0; i < n; ++i) {
        BOX_SNAPSHOT snapshot;
        ReadBoxSnapshot(ar, snapshot);
        // The record has been read in full before this test, so skipping an unknown index leaves
        // the archive at the next record.
        if (NamesBox(snapshot.index, int(boxes.size())))
            boxes[size_t(snapshot.index)]->RestoreGeometry(snapshot);
    }
}

void BOX_LIST::SetConnectionPassMarks(bool on)
{
    if (!diagram)
        return;
    diagram->flowConnections.SetPassMarkAll(on);
    diagram->gotoConnections.SetPassMarkAll(on);
}

// Marks the boxes that reach beyond the boundary; returns the smallest top
// (or left) among them, 3321330 when none does.
static int MarkBeyondBoundary(std::span<BOX *const> boxes, int xBoundary, int yBoundary)
{
    int nearest = 3321330;
    for (BOX *box : boxes) {
        const RECT r = box->GetBoundingRect();
        // A nonzero yBoundary selects the vertical test and xBoundary is then ignored; a yBoundary
        // of 0 means the horizontal one.
        const bool beyond = yBoundary != 0 ? r.bottom > yBoundary : r.right > xBoundary;
        box->attributes.SetMoveMark(beyond);
        if (beyond)
            nearest = std::min(nearest, int(yBoundary != 0 ? r.top : r.left));
    }
    return nearest;
}

// Opens space at a boundary by shifting every box that reaches past it. Returns true when no box
// does, and false otherwise, even if the shift works out as 0.
bool BOX_LIST::PushBeyondBoundary(int xBoundary, int yBoundary, int spacing)
{
    const std::span<BOX *const> boxes = Boxes();
    const int nearest = MarkBeyondBoundary(boxes, xBoundary, yBoundary);
    const bool byY = yBoundary != 0;
    PAGE_BREAKS *breaks = diagram ? &diagram->pageBreaks : nullptr;
    if (nearest == 3321330) {
        if (breaks)
            breaks->AddGap(xBoundary, yBoundary, 0, 0);
        SetMoveMarkAll(false);
        return true;
    }
    // Puts the nearest marked box two spacings past the boundary: boundary 1000, spacing 20 and
    // nearest 980 give 1040 - 980 = 60. A nearest of 1100 gives 0, never a move back. It must be
    // computed before the boundary is reduced below.
    const int shift = std::max(0, (byY ? yBoundary : xBoundary) + 2 * spacing - nearest);
    // Only the boundary given is reduced, so that the gap goes to its list.
    if (diagram && byY)
        yBoundary -= diagram->settings.boxDistanceY;
    else if (diagram)
        xBoundary -= diagram->settings.boxDistanceX;
    SetConnectionPassMarks(false);
    const SIZE d = byY ? SIZE{0, shift} : SIZE{shift, 0};
    if (breaks)
        breaks->AddGap(xBoundary, yBoundary, d.cx, d.cy);
    const int o = diagram ? diagram->settings.orientation : 0;
    auto push = [&](BOX *box) {
        if (!box->attributes.HasMoveMark())
            return;
        // This bit stays set after the return, unlike the move marks, which are cleared at the
        // end.
        ITEM_ATTRIBUTES::SetBit(box->attributes.stateWord, 11, true);
        if (diagram) {
            // The lines are handled while the box is still at its old place; OffsetBy comes last.
            diagram->flowConnections.ShiftForSpace(box, xBoundary, yBoundary, d.cx, d.cy);
            diagram->gotoConnections.ShiftForSpace(box, xBoundary, yBoundary, d.cx, d.cy);
        }
        box->OffsetBy(d.cx, d.cy);
    };
    // Orientations 1 and 2 take the boxes last first; without a diagram the walk runs forward.
    if (o == 1 || o == 2)
        std::for_each(boxes.rbegin(), boxes.rend(), push);
    else
        std::for_each(boxes.begin(), boxes.end(), push);
    SetMoveMarkAll(false);
    SetConnectionPassMarks(false);
    return false;
}
