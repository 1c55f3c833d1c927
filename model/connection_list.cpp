// The connection list: its array and box index, the finders and the passes
// over all lines.
#include "connection_list.h"
#include "box.h"
#include "box_node.h"
#include "canvas_link.h"
#include "connection_line.h"
#include "item_text_parser.h"
#include "line_label.h"
#include "diagram_model.h"
#include "prefetched_walk.h"
#include <algorithm>

// Answers which lines start or end at a box, while the linked list stays the owner of the lines
// and the authority on their order. Two layers are refreshed on demand: the array after a change
// of the list, then the two box indexes after that or after a change of a line's boxes. The
// finders look in an index, place the list's cursor on the result, and a next-find resumes from
// the cursor's position. Deleting passes work from positions or copies gathered beforehand,
// because a deletion makes the array and indexes stale.
CONNECTION_LIST::~CONNECTION_LIST()
{
    DeleteAll();
}

void CONNECTION_LIST::DeleteAll()
{
    // The loop ends because deleting a line also takes it off the list, so GetHead answers a new
    // line each time and null at last.
    while (LIST_LINK *first = GetHead())
        delete static_cast<CONNECTION_LINE *>(first);
    array.clear();
    array.shrink_to_fit();
    // The indexes hold pointers to the lines just deleted, so they are emptied along with the
    // array, and the two flags make the next query build everything again.
    startsAt.Clear();
    endsAt.Clear();
    built = false;
    indexStale = true;
}

// ---- array and box index ---------------------------------------------------

void CONNECTION_LIST::RefreshArray()
{
    // The built flag covers the first use, when the array was never filled; after that the list's
    // change flag decides.
    if (built && !IsChanged())
        return;
    array.clear();
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*this))
        array.push_back(line);
    ClearChanged();
    built = true;
    // The indexes store positions in this array, so a new array makes them stale even when no line
    // changed its boxes.
    indexStale = true;
}

std::span<CONNECTION_LINE *const> CONNECTION_LIST::Lines()
{
    RefreshArray();
    return array;
}

// The diagram's box array as it stands, for numbering the boxes in the box
// index; empty when it is out of date. It is never built here: a build
// moves the box list's cursor and would change an array that a caller of
// the finders may be walking.
static std::span<BOX *const> CurrentBoxArray(DIAGRAM_MODEL *diagram)
{
    if (!diagram || diagram->IsChanged() || diagram->GetArrayCount() == 0)
        return {};
    return diagram->Boxes();
}

void CONNECTION_LIST::Rebuild()
{
    // Must come before the test of indexStale, since refilling the array sets that flag.
    RefreshArray();
    if (!indexStale)
        return;
    const std::span<BOX *const> numbered = CurrentBoxArray(diagram);
    std::vector<const BOX *> from(array.size()), to(array.size());
    for (size_t i = 0; i < array.size(); ++i) {
        from[i] = array[i]->GetFromBox();
        to[i] = array[i]->GetToBox();
    }
    startsAt.Build(array, from, to, numbered);
    // The same two columns with their roles swapped: a line from A to B is filed under A with B as
    // its end in startsAt, and under B with A as its end in endsAt.
    endsAt.Build(array, std::move(to), from, numbered);
    indexStale = false;
}

CONNECTION_LINE *const *CONNECTION_LIST::GetArray()
{
    Rebuild();
    return array.empty() ? nullptr : array.data();
}

int CONNECTION_LIST::GetArrayCount()
{
    Rebuild();
    return static_cast<int>(array.size());
}

CONNECTION_LINE *CONNECTION_LIST::GoTo(int index)
{
    return static_cast<CONNECTION_LINE *>(OBJ_LIST::GoTo(index));
}

CONNECTION_LIST::LINE_INDEX::RUN CONNECTION_LIST::LinesOf(LINE_INDEX &index, const BOX *box)
{
    // The index comes in by reference, so the rebuild fills the very object that is read on the
    // next line.
    Rebuild();
    return index.Of(box);
}

std::span<CONNECTION_LINE *const> CONNECTION_LIST::LinesStartingAt(const BOX *box)
{
    return LinesOf(startsAt, box).lines;
}

std::span<CONNECTION_LINE *const> CONNECTION_LIST::LinesEndingAt(const BOX *box)
{
    return LinesOf(endsAt, box).lines;
}

std::span<const BOX *const> CONNECTION_LIST::TargetsFrom(const BOX *box)
{
    return LinesOf(startsAt, box).ends;
}

int CONNECTION_LIST::PositionOf(const CONNECTION_LINE *line)
{
    // Among the lines of its from-box: a line of this list is there.
    const LINE_INDEX::RUN run = LinesOf(startsAt, line->GetFromBox());
    const auto at = std::find(run.lines.begin(), run.lines.end(), line);
    return at == run.lines.end() ? static_cast<int>(array.size()) : run.positions[size_t(at - run.lines.begin())];
}

// ---- adding and deleting ---------------------------------------------------

CONNECTION_LINE *CONNECTION_LIST::AddLine(BOX *from, BOX *to)
{
    if (!from || !to)
        return nullptr;
    auto *line = new CONNECTION_LINE(from, to);
    AddTail(line);
    if (diagram)
        line->attrs = diagram->itemDefaults.lineLook;
    return line;
}

void CONNECTION_LIST::DeleteLine(CONNECTION_LINE *line)
{
    delete line;
}

int CONNECTION_LIST::DeleteLinesOf(const BOX *box, int mode)
{
    // The positions are copied out before the first deletion, and the array is not refreshed
    // inside the loop: once the line at 3 is gone, 7 still names the same line. The emptied slots
    // stay null until the next refresh.
    std::vector<int> doomed;
    if (mode == 0 || mode == 1) {
        const std::span<const int> starting = LinesOf(startsAt, box).positions;
        doomed.assign(starting.begin(), starting.end());
    }
    if (mode == 0 || mode == 2) {
        const std::span<const int> ending = LinesOf(endsAt, box).positions;
        doomed.insert(doomed.end(), ending.begin(), ending.end());
    }
    std::sort(doomed.begin(), doomed.end());
    // In mode 0 a line from the box to itself is in both runs. Positions 2, 5 and 5, 8 become 2,
    // 5, 8, so the answer is 3 and not 4. unique drops only neighbours, hence the sort before it.
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    for (int position : doomed) {
        delete array[size_t(position)];
        array[size_t(position)] = nullptr;
    }
    return static_cast<int>(doomed.size());
}

// ---- finders ---------------------------------------------------------------

CONNECTION_LINE *CONNECTION_LIST::Found(int position)
{
    // Callers pass -1 to report a failed find. The array must be current here, which holds because
    // the callers have gone through LinesOf or have no position to look up.
    if (position < 0 || position >= static_cast<int>(array.size())) {
        CursorPastEnd();
        return nullptr;
    }
    PlaceCursor(array[size_t(position)], position);
    return array[size_t(position)];
}

CONNECTION_LINE *CONNECTION_LIST::Found(const LINE_INDEX::RUN &run, size_t k)
{
    PlaceCursor(run.lines[k], run.positions[k]);
    return run.lines[k];
}

CONNECTION_LINE *CONNECTION_LIST::FindIn(LINE_INDEX &index, const BOX *box, int after)
{
    const LINE_INDEX::RUN run = LinesOf(index, box);
    // Relies on the run's positions being ascending. With positions 2, 5, 9 and after = 5 the
    // result is 9, and after = -1 gives 2, the first. The box need not be the one of the previous
    // find, since only the position counts.
    const auto next = std::upper_bound(run.positions.begin(), run.positions.end(), after);
    return next == run.positions.end() ? Found(-1) : Found(run, size_t(next - run.positions.begin()));
}

CONNECTION_LINE *CONNECTION_LIST::FindNextIn(LINE_INDEX &index, const BOX *box)
{
    // After a failed find there is no cursor, so asking again keeps answering null instead of
    // starting over at the first line.
    if (!GetCursor())
        return nullptr;
    const int place = GetIndex();
    return FindIn(index, box, place);
}

CONNECTION_LINE *CONNECTION_LIST::Find(const BOX *from, const BOX *to)
{
    const LINE_INDEX::RUN run = LinesOf(startsAt, from);
    // Where several lines join the same two boxes, the first in list order is found.
    for (size_t k = 0; k < run.lines.size(); ++k)
        if (run.lines[k]->GetToBox() == to)
            return Found(run, k);
    return Found(-1);
}

CONNECTION_LINE *CONNECTION_LIST::FindByNodes(const BOX_NODE *from, const BOX_NODE *to)
{
    if (!from || !to)
        return nullptr;
    return Find(from->box, to->box);
}

CONNECTION_LINE *CONNECTION_LIST::FindFirstFrom(const BOX *box)
{
    return FindIn(startsAt, box, -1);
}

CONNECTION_LINE *CONNECTION_LIST::FindNextFrom(const BOX *box)
{
    return FindNextIn(startsAt, box);
}

CONNECTION_LINE *CONNECTION_LIST::FindFirstTo(const BOX *box)
{
    return FindIn(endsAt, box, -1);
}

CONNECTION_LINE *CONNECTION_LIST::FindNextTo(const BOX *box)
{
    return FindNextIn(endsAt, box);
}

CONNECTION_LINE *CONNECTION_LIST::FindFirstFromItem(const BOX_NODE *node)
{
    // A missing node counts as a failed find: the cursor goes past the end, so a next-find that
    // follows stops at once.
    return node ? FindFirstFrom(node->box) : Found(-1);
}

CONNECTION_LINE *CONNECTION_LIST::FindNextFromItem(const BOX_NODE *node)
{
    return node ? FindNextFrom(node->box) : Found(-1);
}

CONNECTION_LINE *CONNECTION_LIST::FindFirstToItem(const BOX_NODE *node)
{
    return node ? FindFirstTo(node->box) : Found(-1);
}

CONNECTION_LINE *CONNECTION_LIST::FindNextToItem(const BOX_NODE *node)
{
    return node ? FindNextTo(node->box) : Found(-1);
}

// ---- passes ----------------------------------------------------------------

void CONNECTION_LIST::OffsetAll(int dx, int dy)
{
    PrefetchedWalk(Lines(), [&](CONNECTION_LINE *line) { line->OffsetBy(dx, dy); });
}

static bool HasSubtreeMark(const BOX *box)
{
    return box && box->attributes.HasSubtreeMark();
}

void CONNECTION_LIST::MirrorSubtreeLines(int axis)
{
    const SIZE extent = diagram ? diagram->GetExtent() : SIZE{};
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*this)) {
        // Both ends must lie in the marked subtree; a line that leaves it, or one with a manual
        // route, keeps its points and gets no pass mark.
        if (line->attrs.IsManualRoute() || !HasSubtreeMark(line->GetFromBox()) || !HasSubtreeMark(line->GetToBox()))
            continue;
        line->Mirror(axis, extent.cx, extent.cy);
        // ShiftForSpace passes over lines that carry this mark, until SetPassMarkAll(false) clears
        // it.
        line->attrs.SetPassMark(true);
    }
}

void CONNECTION_LIST::TransposeAll()
{
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*this))
        if (!line->attrs.IsManualRoute())
            line->Transpose();
}

void CONNECTION_LIST::SetEndsFromBoxesAll()
{
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*this))
        line->SetEndsFromBoxes();
}

static bool HasMoveMark(const BOX *box)
{
    return box && box->attributes.HasMoveMark();
}

void CONNECTION_LIST::MarkEndsOfMovedBoxes()
{
    // One moved end is enough. Marks are only added here, so those left by an earlier pass remain.
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*this))
        if (HasMoveMark(line->GetFromBox()) || HasMoveMark(line->GetToBox()))
            line->attrs.SetPassMark(true);
}

int CONNECTION_LIST::SetPassMarkAll(bool on)
{
    const std::span<CONNECTION_LINE *const> lines = Lines();
    PrefetchedWalk(lines, [on](CONNECTION_LINE *line) { line->attrs.SetPassMark(on); });
    return static_cast<int>(lines.size());
}

void CONNECTION_LIST::ResetManualFlag()
{
    // Afterwards MirrorSubtreeLines and TransposeAll no longer skip these lines.
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*this))
        line->attrs.SetManualRoute(false);
}

template <class PICK> void CONNECTION_LIST::DeleteWhere(PICK pick)
{
    const std::span<CONNECTION_LINE *const> current = Lines();
    const std::vector<CONNECTION_LINE *> lines(current.begin(), current.end());
    // The predicate is asked just before its line may be deleted, so it must not look at other
    // lines, which may already be gone.
    PrefetchedWalk(std::span<CONNECTION_LINE *const>(lines), [&pick](CONNECTION_LINE *line) {
        if (pick(*line))
            delete line;
    });
}

void CONNECTION_LIST::DeleteUnmarked()
{
    DeleteWhere([](const CONNECTION_LINE &line) { return !(line.flags & CONNECTION_LINE::KEEP_MARK); });
}

void CONNECTION_LIST::StartKeeping()
{
    keptCount = 0;
    // Raising the number releases all lines at once: those kept in pass 7 no longer match when
    // pass 8 begins.
    if (keepingPass < UINT16_MAX) {
        ++keepingPass;
        return;
    }
    // The numbers start again: no line may carry the new one already.
    keepingPass = 1;
    // Without this, a line last kept in the earlier pass 1 would seem kept in the new one. Zero is
    // free for it because no pass has that number.
    for (CONNECTION_LINE *line : Lines())
        line->keptIn = 0;
}

void CONNECTION_LIST::Keep(CONNECTION_LINE &line)
{
    // Counting a line once keeps keptCount comparable with the list's count in DeleteUnkept.
    if (line.keptIn == keepingPass)
        return;
    line.keptIn = keepingPass;
    ++keptCount;
}

bool CONNECTION_LIST::IsKept(const CONNECTION_LINE &line) const
{
    return line.keptIn == keepingPass;
}

void CONNECTION_LIST::DeleteUnkept()
{
    // Equal counts mean that every line was kept, provided none was deleted since StartKeeping.
    // With 5 lines and 4 kept, deleting a kept one would leave 4 against 4, and the unkept line
    // would stay.
    if (keptCount != GetCount())
        DeleteWhere([this](const CONNECTION_LINE &line) { return !IsKept(line); });
}

int CONNECTION_LIST::DeselectAll()
{
    // Counts the lines visited, whether or not they were selected.
    int n = 0;
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*this)) {
        line->selected = 0;
        ++n;
    }
    return n;
}

void CONNECTION_LIST::DeselectAllExcept(DIAGRAM_ITEM *item, int mode)
{
    OBJ_LIST::DeselectAllExcept(item, mode);
    if (!diagram)
        return;
    // The flow list clears the goto list; any other list clears the flow list. No item is spared
    // there.
    CONNECTION_LIST &other = this == &diagram->flowConnections ? diagram->gotoConnections : diagram->flowConnections;
    if (&other != this)
        other.DeselectAll();
}

void CONNECTION_LIST::ApplyAttributesToSelected(const LINE_ATTR_SET &set)
{
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*this)) {
        if (!line->selected)
            continue;
        line->attrs.ApplyChanges(set);
        // Follows the change of look, as it does when undo restores a look.
        line->DropLabelLines();
    }
}

void CONNECTION_LIST::ShiftStartsAt(const BOX *box, int dx, int dy)
{
    for (CONNECTION_LINE *line : LinesStartingAt(box))
        line->ShiftStart(dx, dy);
}

void CONNECTION_LIST::ShiftEndsAt(const BOX *box, int, int)
{
    // Only the to-box moved: the line's start stays where its from-box is.
    for (CONNECTION_LINE *line : LinesEndingAt(box))
        line->RerouteAround(0, 0);
}

void CONNECTION_LIST::SelectLinesFrom(const BOX *box)
{
    for (CONNECTION_LINE *line : LinesStartingAt(box))
        line->Select(1);
}

void CONNECTION_LIST::SelectLinesTo(const BOX *box)
{
    for (CONNECTION_LINE *line : LinesEndingAt(box))
        line->Select(1);
}

void CONNECTION_LIST::RefreshBranchBoxTexts()
{
    // The text goes from line to box here, the reverse of UpdateLineTextOfBox. If several lines
    // end at one branch box, the last in list order is written last.
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*this))
        if (line->GetToBox() && line->GetToBox()->attributes.IsBranchChild())
            line->GetToBox()->ReplaceText(line->GetText() ? line->GetText() : "");
}

void CONNECTION_LIST::UpdateLineTextOfBox(const BOX *box)
{
    // Only the first line into the box takes the text, and the search moves the list's cursor.
    CONNECTION_LINE *line = box ? FindFirstTo(box) : nullptr;
    if (!line)
        return;
    // Invalidated while the old text is in place and again after the new label is measured, as the
    // two may cover different areas.
    line->Invalidate();
    ITEM_TEXT_PARSER parser;
    parser.Parse(box->GetText() ? box->GetText() : "");
    const std::string &text = parser.GetConnectionText();
    line->SetText(text.empty() ? nullptr : text.c_str());
    CanvasLink *canvas = diagram ? diagram->canvas : nullptr;
    if (line->GetLabel() && canvas) {
        // Measuring needs a device context, which is released only if one was obtained; without a
        // canvas the label is not measured here.
        if (DeviceContext *dc = canvas->GetDC()) {
            line->GetLabel()->Measure(*dc);
            canvas->ReleaseDC(dc);
        }
    }
    line->Invalidate();
}

void CONNECTION_LIST::UpdateGlueOffsetsOfSelected()
{
    if (!diagram)
        return;
    for (CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*this))
        if (line->selected)
            if (GLUE_LINK *link = diagram->glueLinks.FindByObject(line))
                link->UpdateOffset();
}
