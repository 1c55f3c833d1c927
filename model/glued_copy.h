// The undo copy of a deleted free object or drawing-tool line that was
// glued to a box: its undo brings the glue link back with the object, since
// deleting the object took the link away.
#pragma once
#include "undo_record.h"

class DIAGRAM_MODEL;

class UNDO_GLUED_COPY : public UNDO_ITEM_COPY {
public:
    // Remembers the link of the original, when it has one, by its box's
    // position in the box list (boxes may be made anew by later undo steps).
    UNDO_GLUED_COPY(int index, DIAGRAM_ITEM *copy, DIAGRAM_MODEL *diagram, const DIAGRAM_ITEM *original);

    // Glues the restored object to the remembered box again; nothing when
    // the original was not glued, that box is no longer there or
    // another object has been glued to it since.
    void RestoreGlue(DIAGRAM_MODEL *diagram, DIAGRAM_ITEM *restored) const;

private:
    int32_t boxIndex = -1; // -1: the original was not glued to a box
    POINT offset{};
};
