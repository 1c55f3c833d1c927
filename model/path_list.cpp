/*
 * Keeps the saved paths as heap records that the list deletes itself, and answers the searches
 * made on them. Records enter through AddRecord, which hands out the id and moves the cursor, and
 * removals go through DeleteRecord, which keeps the shown pointer from dangling. An edit runs from
 * BeginEdit, which loads the cursor's record into the diagram's trace, to SaveEdit, which finds
 * the record again by id and so changes none if it was deleted meanwhile.
 */
#include "path_list.h"
#include "diagram_model.h"
#include "engine_link.h"
#include "path_step_index.h"
#include "path_trace.h"

PATH_LIST::~PATH_LIST()
{
    Clear();
}

void PATH_LIST::DeleteRecord(PATH_RECORD *record)
{
    if (shown == record)
        shown = nullptr;
    Remove(record);
    delete record;
}

// The paint's index answers only for the path it was made from, should the
// shown path change while it stands.
bool PATH_LIST::IsShownStep(const BOX *a, const BOX *b) const
{
    if (!shown)
        return false;
    if (stepIndex && stepIndex->Path() == shown)
        return stepIndex->IsNextStep(a, b);
    return shown->IsNextStep(a, b);
}

void PATH_LIST::Clear()
{
    while (auto *record = static_cast<PATH_RECORD *>(GetHead()))
        DeleteRecord(record);
    // Ids restart here, so the edited id has to go too: a later record could otherwise receive the
    // same number and be taken for the one under edit.
    nextId = 1;
    editedId = -1;
}

PATH_RECORD *PATH_LIST::AddRecord(PATH_RECORD *record)
{
    record->id = nextId++;
    // A new record ends any running edit without saving it; DuplicatePath puts the edited id back
    // afterwards.
    editedId = -1;
    AddTail(record); // the cursor stands on it
    return record;
}

PATH_RECORD *PATH_LIST::AddFromTrace(const PATH_TRACE &trace)
{
    PATH_RECORD *record = diagram ? new PATH_RECORD(trace, *diagram) : new PATH_RECORD;
    if (!diagram)
        record->SetFromTrace(trace);
    return AddRecord(record);
}

PATH_RECORD *PATH_LIST::DuplicatePath(int32_t id)
{
    const PATH_RECORD *original = FindById(id);
    if (!original)
        return nullptr;
    auto *copy = new PATH_RECORD;
    copy->CopyFrom(*original);
    const int32_t edited = editedId;
    AddRecord(copy);
    editedId = edited;
    return copy;
}

PATH_RECORD *PATH_LIST::FindById(int32_t id)
{
    for (PATH_RECORD *record : Records()) {
        if (record->id == id) {
            Seek(record);
            return record;
        }
    }
    return nullptr;
}

bool PATH_LIST::HasPathOfType(int32_t type) const
{
    for (const PATH_RECORD *record : Records())
        if (type == -1 || record->type == type)
            return true;
    return false;
}

void PATH_LIST::DeleteById(int32_t id)
{
    for (PATH_RECORD *record : Records()) {
        if (record->id == id) {
            DeleteRecord(record);
            return;
        }
    }
}

void PATH_LIST::DeleteOfType(int32_t type)
{
    for (PATH_RECORD *record : Records())
        if (type == -1 || record->type == type)
            DeleteRecord(record);
}

void PATH_LIST::BeginEdit()
{
    auto *current = static_cast<PATH_RECORD *>(GetCursor());
    editedId = current ? current->id : -1;
    if (current && diagram)
        diagram->pathTrace.LoadRecord(*current);
}

void PATH_LIST::SaveEdit()
{
    if (editedId == -1)
        return;
    // Loading skips missing boxes, so a record holding A, none, B comes back as A, B, and its
    // values are emptied. FindById also moves the cursor to it.
    if (PATH_RECORD *record = FindById(editedId); record && diagram)
        record->SetFromTrace(diagram->pathTrace);
    editedId = -1;
}

void PATH_LIST::OnBoxDeleted(const BOX *box)
{
    for (PATH_RECORD *record : Records())
        record->ForgetBox(box, true);
}

void PATH_LIST::CheckAllSync(EngineLink *engine)
{
    // Without an engine or nodes the sync flags stay as they were.
    if (!engine || !engine->HasNodes())
        return;
    for (PATH_RECORD *record : Records())
        record->CheckSync(engine);
}

void PATH_LIST::SetKeepMarks(bool on)
{
    for (PATH_RECORD *record : Records())
        record->flags = on ? record->flags | PATH_RECORD::KEEP_MARK : record->flags & ~PATH_RECORD::KEEP_MARK;
}

void PATH_LIST::DeleteUnmarked()
{
    for (PATH_RECORD *record : Records())
        if (!(record->flags & PATH_RECORD::KEEP_MARK))
            DeleteRecord(record);
}

PATH_RECORD *PATH_LIST::FindMatching(const PATH_TRACE &trace) const
{
    const std::vector<BOX *> steps = trace.Boxes();
    // An empty analysis record in sync would equal an empty trace, so an empty trace is turned
    // away first.
    if (steps.empty())
        return nullptr;
    for (PATH_RECORD *record : Records())
        if (record->type == PATH_ANALYSIS && record->IsInSync() && record->SameBoxes(steps))
            return record;
    return nullptr;
}

PATH_RECORD *PATH_LIST::FindMostProbable() const
{
    PATH_RECORD *best = nullptr;
    // The strict comparison keeps the first of equals: 0.2, 0.5, 0.5 gives the second record, from
    // which FindNextEqualProbability reaches the third.
    for (PATH_RECORD *record : Records())
        if (record->type == PATH_ANALYSIS && record->IsInSync() && record->probability > 0 &&
            (!best || record->probability > best->probability))
            best = record;
    return best;
}

PATH_RECORD *PATH_LIST::FindNextEqualProbability(const PATH_RECORD *record) const
{
    if (!record)
        return nullptr;
    for (LIST_LINK *link = record->GetNext(); link; link = link->GetNext()) {
        auto *other = static_cast<PATH_RECORD *>(link);
        if (other->type == PATH_ANALYSIS && other->IsInSync() && other->probability == record->probability)
            return other;
    }
    return nullptr;
}
