// The diagram's saved paths, in the order they were saved, with the id the
// next one gets and the id of the path being edited. Ids are never reused
// within a document: the next id only grows and is stored with the list
// (file section 27). The list owns its records; its cursor is the current
// path.
#pragma once
#include "path_record.h"
#include "platform/linked_list.h"
#include <cstdint>

class Archive;
class BOX;
class DIAGRAM_MODEL;
class EngineLink;
class PATH_STEP_INDEX;
class PATH_TRACE;

class PATH_LIST : public LINKED_LIST {
public:
    explicit PATH_LIST(DIAGRAM_MODEL *owningDiagram = nullptr) : diagram(owningDiagram) {}
    ~PATH_LIST() override;

    // Deletes every record; next id 1, no path edited.
    void Clear();
    // Appends a record made from the trace under the next id; it becomes
    // the current path.
    PATH_RECORD *AddFromTrace(const PATH_TRACE &trace);
    // Appends a new record under the next id, as AddFromTrace does; it
    // becomes the current path.
    PATH_RECORD *AddRecord(PATH_RECORD *record);
    // Appends a copy of that path under the next id; none when the id is
    // absent.
    PATH_RECORD *DuplicatePath(int32_t id);
    // The record, made the current path; null when absent.
    PATH_RECORD *FindById(int32_t id);
    // Type -1: whether any path exists; else whether one of that type does.
    bool HasPathOfType(int32_t type) const;
    void DeleteById(int32_t id);
    // Deletes every path of the type (-1: all), keeping the next id.
    void DeleteOfType(int32_t type);
    // The current path becomes the edited one and the diagram's trace loads it.
    void BeginEdit();
    // The edited path takes the trace's boxes; no path is edited afterwards.
    void SaveEdit();
    // A box is deleted: every path forgets it, its entry becoming none.
    void OnBoxDeleted(const BOX *box);
    // After an engine rebuild: every record rechecks its sync state.
    void CheckAllSync(EngineLink *engine);
    // Pruning from the Analysis sheet: clear the keep marks, mark the
    // paths it holds, delete the rest.
    void SetKeepMarks(bool on);
    void DeleteUnmarked();
    // The first analysis path in sync whose boxes equal the trace's; null
    // when none or when the trace is empty.
    PATH_RECORD *FindMatching(const PATH_TRACE &trace) const;
    // Among the analysis paths in sync, the first with the highest
    // probability above 0; and from a record on, the next one with exactly
    // its probability.
    PATH_RECORD *FindMostProbable() const;
    PATH_RECORD *FindNextEqualProbability(const PATH_RECORD *record) const;

    // The records in list order.
    LIST_ELEMENTS<PATH_RECORD> Records() const { return Elements<PATH_RECORD>(*this); }

    // The saved path shown on the canvas (selected in the worksheet): its
    // steps' lines are drawn highlighted. Forgotten when it is deleted.
    const PATH_RECORD *Shown() const { return shown; }
    void SetShown(const PATH_RECORD *record) { shown = record; }
    // Whether b directly follows the first occurrence of a in the shown
    // path; from the paint's PATH_STEP_INDEX while one stands.
    bool IsShownStep(const BOX *a, const BOX *b) const;

    int32_t nextId = 1;
    DIAGRAM_MODEL *diagram;
    int32_t editedId = -1; // none

private:
    void DeleteRecord(PATH_RECORD *record);
    const PATH_RECORD *shown = nullptr;
    friend class PATH_STEP_INDEX;
    const PATH_STEP_INDEX *stepIndex = nullptr; // the running paint's, if any
};

// File section 27 (and block 10 of a full undo snapshot), little-endian and
// packed: count, next id, then per record id, box count n, type, seed,
// probability (float), termination, cycles, creation time, start box
// number, and with n > 0 the n box numbers (-1 for a missing box), a
// has-values word and, when it is 1, n values. The box numbers are the
// boxes' positions in the list, which the writer's caller renumbers.
void WritePathList(Archive &ar, PATH_LIST &list);
// Appends the section's records to the list, binding box numbers to the
// list's diagram by position (a number outside it gives a missing entry).
// Files up to version 6272 lack cycles and creation time (1 and the time of
// reading), those up to 6274 the start box number (0). A count or a length
// that does not fit in what remains throws ArchiveException and appends
// nothing.
void ReadPathList(Archive &ar, PATH_LIST &list);
