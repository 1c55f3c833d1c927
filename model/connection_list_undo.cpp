// The undo records of a connection list: one per selected line, holding
// what the edit changes, by the line's position in the list.
//
// Restoring first finds every record's line in the list as it stands, and
// only then applies them, so that removing one line does not shift the
// positions the later records name. Deleted lines come back at their old
// positions, with their layer, label text, percentage and group.
#include "box.h"
#include "connection_line.h"
#include "connection_list.h"
#include "glued_copy.h"
#include "undo_record.h"
#include "diagram_model.h"
#include "outline_view_link.h"

UNDO_ROUTE::UNDO_ROUTE(int index, const CONNECTION_LINE &line)
    : UNDO_RECORD(index), control{line.control[0], line.control[1], line.control[2], line.control[3]},
      manualRoute(line.attrs.IsManualRoute() ? 1 : 0)
{
    for (const POINT &p : line.points)
        points.AddPoint(p.x, p.y);
}

// A detached copy that keeps what the copy constructor leaves out, except
// the boxes.
static CONNECTION_LINE *FullCopy(const CONNECTION_LINE &line)
{
    auto *copy = new CONNECTION_LINE(line);
    copy->layer = line.layer;
    copy->branchPercent = line.branchPercent;
    copy->branchGroup = line.branchGroup;
    copy->SetText(line.GetText());
    return copy;
}

static UNDO_RECORD *RecordOf(int action, int index, const CONNECTION_LINE &line, DIAGRAM_MODEL *diagram)
{
    switch (action) {
    case UNDO_CREATED: return new UNDO_EMPTY(index);
    case UNDO_DELETED: return new UNDO_GLUED_COPY(index, FullCopy(line), diagram, &line);
    case UNDO_TEXT_CHANGED: return new UNDO_TEXT(index, line.GetText());
    case UNDO_LOOK: return new UNDO_LINE_ATTRIBUTES(index, line.attrs);
    case UNDO_POSITIONS: return new UNDO_ROUTE(index, line);
    default: return nullptr;
    }
}

void CONNECTION_LIST::SaveUndoRecords(UNDO_RECORD_LIST &records, int action)
{
    CONNECTION_LINE *const *lines = GetArray();
    const int count = GetArrayCount();
    for (int i = 0; i < count; ++i)
        if (lines[i]->selected)
            if (UNDO_RECORD *record = RecordOf(action, i, *lines[i], diagram))
                records.AddTail(record);
}

static void RestoreRoute(CONNECTION_LINE &line, const UNDO_ROUTE &route)
{
    line.SetPoints(route.points, LINE_RIGHT_ANGLED);
    line.SetControlPoints(route.control);
    line.attrs.SetManualRoute(route.manualRoute != 0);
    line.DropLabelLines();
}

static void RestoreLook(CONNECTION_LINE &line, const UNDO_LINE_ATTRIBUTES &record)
{
    line.attrs = record.attrs;
    line.DropLabelLines();
}

static void RestoreText(CONNECTION_LINE &line, const UNDO_TEXT &record)
{
    const char *text = record.text.empty() ? nullptr : record.text.c_str();
    line.SetText(text);
    line.SetTextParsed(text);
    line.Invalidate();
}

void CONNECTION_LIST::RemoveCreatedLine(CONNECTION_LINE *line)
{
    if (line->kind == ITEM_TOOL_LINE) {
        delete line;
        return;
    }
    if (!diagram)
        return;
    // Without its goto line the next rebuild drops the connection.
    diagram->RemoveGotoOfLine(line);
    if (diagram->outline.view)
        diagram->outline.view->RecalcLines();
}

// Action 2: the saved copies go back at their positions, in record order
// (ascending), so that the lines end where they were.
void CONNECTION_LIST::RestoreDeleted(UNDO_RECORD_LIST &records)
{
    for (UNDO_RECORD *record : Elements<UNDO_RECORD>(records)) {
        auto *saved = dynamic_cast<UNDO_ITEM_COPY *>(record);
        const auto *copy = saved ? dynamic_cast<const CONNECTION_LINE *>(saved->GetItem()) : nullptr;
        const int count = GetCount();
        if (!copy || record->itemIndex < 0 || record->itemIndex > count)
            continue;
        CONNECTION_LINE *line = FullCopy(*copy);
        if (record->itemIndex == count) {
            AddTail(line);
        } else {
            OBJ_LIST::GoTo(record->itemIndex);
            InsertAtCursor(line, true);
        }
        if (auto *glued = dynamic_cast<const UNDO_GLUED_COPY *>(saved))
            glued->RestoreGlue(diagram, line);
    }
}

bool CONNECTION_LIST::RestoreUndoRecords(UNDO_RECORD_LIST &records, int action)
{
    if (action == UNDO_DELETED) {
        RestoreDeleted(records);
        return false;
    }
    CONNECTION_LINE *const *lines = GetArray();
    const int count = GetArrayCount();
    std::vector<std::pair<UNDO_RECORD *, CONNECTION_LINE *>> targets;
    for (UNDO_RECORD *record : Elements<UNDO_RECORD>(records))
        if (record->itemIndex >= 0 && record->itemIndex < count)
            targets.emplace_back(record, lines[record->itemIndex]);
    for (auto [record, line] : targets) {
        if (action == UNDO_CREATED && dynamic_cast<UNDO_EMPTY *>(record))
            RemoveCreatedLine(line);
        else if (auto *text = dynamic_cast<UNDO_TEXT *>(record); text && action == UNDO_TEXT_CHANGED)
            RestoreText(*line, *text);
        else if (auto *look = dynamic_cast<UNDO_LINE_ATTRIBUTES *>(record); look && action == UNDO_LOOK)
            RestoreLook(*line, *look);
        else if (auto *route = dynamic_cast<UNDO_ROUTE *>(record); route && action == UNDO_POSITIONS)
            RestoreRoute(*line, *route);
    }
    return false;
}
