// The document's current object: the diagram item the user works on, whose
// attributes the property windows show. Whoever moves the focus of editing
// (the outline, the canvas, commands) makes an item current through it; it
// keeps the selection marks consistent, has the canvas scroll to the item,
// refreshes the document's command flags and tells the main frame, which
// refreshes the open tool windows. It owns no item: an item about to be
// deleted is forgotten (Forget) so that it is never named afterwards.
#pragma once
#include "platform/win_types.h"
#include <cstdint>

class DIAGRAM_ITEM;
class VANTO_DOC;

class CURRENT_OBJECT {
public:
    static constexpr int TOGGLE = 4; // the flag of Set that toggles the item's selection, as a shift-click

    explicit CURRENT_OBJECT(VANTO_DOC *owner = nullptr) : document(owner) {}

    // Makes the item (null for none) current; 1 when the current object
    // changed or a selection was toggled, else 0.
    int Set(int flags, DIAGRAM_ITEM *object);
    // Deselects the current object's list and forgets the current object.
    void Deselect();
    // The document's command flags from the current object.
    void UpdateCommandFlags();
    // The number of the current object's sizing grip at a canvas point; -1 for none.
    int HitGrip(POINT point) const;
    // An item about to be deleted is no longer current, previous or requested.
    void Forget(const DIAGRAM_ITEM *item);
    // Forgets every item without touching them (the diagram was emptied).
    void Clear();

    DIAGRAM_ITEM *Get() const { return current; }
    DIAGRAM_ITEM *GetPrevious() const { return previous; }
    DIAGRAM_ITEM *GetRequested() const { return requested; }
    int32_t IsChanged() const { return changed; }

private:
    void Notify();

    VANTO_DOC *document;
    DIAGRAM_ITEM *current = nullptr;
    DIAGRAM_ITEM *previous = nullptr;  // the current object before the last Set
    DIAGRAM_ITEM *requested = nullptr; // the item the last Set was given
    int32_t changed = 0;
};
