// Keeping boxes off the page breaks, and the space tools that insert or
// remove space across the diagram.
#include "diagram_model.h"
#include "model/canvas_link.h"
#include <algorithm>

namespace {

constexpr int MAX_PAGE_LINES = 999;

// Pushes the boxes past the page lines k x page - margin, k = 1, 2, ...,
// until a line has no box beyond it.
void PushPastPageLines(DIAGRAM_MODEL &model, bool rows, int page, int margin)
{
    for (int k = 1; k <= MAX_PAGE_LINES; ++k) {
        const int line = k * page - margin;
        const bool clear = rows ? model.PushBeyondBoundary(0, line, margin) : model.PushBeyondBoundary(line, 0, margin);
        if (clear)
            return;
    }
}

} // namespace

void DIAGRAM_MODEL::AvoidPageBreaks(bool pushMarksCleared)
{
    PAGE_BREAKS::DeleteGaps(pageBreaks.horizontalGaps);
    PAGE_BREAKS::DeleteGaps(pageBreaks.verticalGaps);
    if (!pushMarksCleared)
        SetBit11All(false);
    if (settings.avoidPageBreaks == 0) {
        deployTables.EmptyFirstMembers();
        return;
    }
    const int pageWidth = pageBreaks.pageWidth, pageHeight = pageBreaks.pageHeight;
    const int mx = settings.boxDistanceX, my = settings.boxDistanceY;
    const SIZE largest = GetMaxBoxSize();
    if (2 * largest.cx + 2 * mx > pageWidth || 2 * largest.cy + 2 * my > pageHeight)
        return;
    int width = 0, height = 0;
    GetExtent(width, height);
    if (width < pageWidth && height < pageHeight)
        return;
    PushPastPageLines(*this, false, pageWidth, mx);
    PushPastPageLines(*this, true, pageHeight, my);
    deployTables.RecalcFirst();
    flowConnections.SetEndsFromBoxesAll();
    gotoConnections.SetEndsFromBoxesAll();
}

// Kinds 1 and 2 insert vertical and horizontal space, 3 and 4 remove it.
void DIAGRAM_MODEL::MoveEdge(int kind, RECT rect)
{
    if (kind < 1 || kind > 4)
        return;
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    int dx = 0, dy = 0;
    switch (kind) {
    case 1: dy = rect.bottom - rect.top; break;
    case 2: dx = rect.right - rect.left; break;
    case 3: dy = rect.top - rect.bottom; break;
    default: dx = rect.left - rect.right; break;
    }
    deployTables.ResizeFirst(kind, rect);
    if (MarkBeyond(rect.left, rect.top, dx != 0, dy != 0)) {
        const POINT d = OrientOffset(dx, dy, 0, 0);
        treeRoot.RecordDragOffset(d.x, d.y);
        Rebuild(0);
        if (canvas)
            canvas->UpdateWindow();
    }
    SetMoveMarkAll(false);
}
