// One recorded edit of a document and the list of them. A step names its
// action code and, for edits of some items of one object list, that list and
// the records the list saved; undoing the step has the list apply them.
// Snapshot steps (action 8) rely on the document's undo file instead.
#pragma once
#include "undo_record.h"

class OBJ_LIST;

class UNDO_STEP : public LIST_LINK {
public:
    explicit UNDO_STEP(OBJ_LIST *ownerList) : owner(ownerList) {}
    // Deletes the records, then leaves the step list.
    ~UNDO_STEP();
    UNDO_STEP(const UNDO_STEP &) = delete;
    UNDO_STEP &operator=(const UNDO_STEP &) = delete;

    // Stores the code and, unless it is 8, has the owner save its records.
    void SetAction(int code);
    // Has the owner apply its records; true when the diagram must then be
    // rebuilt. A step without an owner restores nothing.
    bool Restore();

    int32_t undoFilePosition = 0; // of the step's snapshot in the undo file
    int32_t action = 0;           // UNDO_ACTION
    OBJ_LIST *owner;
    UNDO_RECORD_LIST records;
};

// The document's steps, oldest first; owns them.
class UNDO_LIST : public LINKED_LIST {
public:
    UNDO_LIST() = default;
    ~UNDO_LIST() override { DeleteAll(); }
    void DeleteAll();
};
