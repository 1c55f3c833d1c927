// The base of every list of diagram items: a pointer to the diagram and the
// operations over all items or over the selected ones. Each walk uses the
// list's own cursor.
#pragma once
#include "diagram_item.h"
#include "platform/linked_list.h"

class OWNED_LINK_LIST;
class UNDO_RECORD_LIST;

class OBJ_LIST : public LINKED_LIST {
public:
    explicit OBJ_LIST(DIAGRAM_MODEL *owningDiagram = nullptr) : diagram(owningDiagram) {}

    static constexpr int LIST_KIND = 1;
    int ListKind() const final { return LIST_KIND; }

    // First result other than -1 of the selected items' grip hit tests.
    virtual int HitTestSelectedGrips(POINT pt);
    // Appends this list's undo records for an undo step; the base has none.
    virtual void SaveUndoRecords(UNDO_RECORD_LIST &, int /*action*/) {}
    virtual void InvalidateAll();
    // The first item from the head whose hit test answers true.
    virtual DIAGRAM_ITEM *FindAt(POINT pt);
    virtual void MoveSelection(int /*dx*/, int /*dy*/, int /*mode*/, DIAGRAM_ITEM * /*item*/) {}
    virtual void SetSelectionSize(SIZE, int /*mode*/) {}
    virtual void SelectAll();
    // Returns how many items were given the size.
    virtual int ResetSelectionSize(SIZE) { return 0; }
    // Applies undo records; true when the diagram must be rebuilt afterwards.
    virtual bool RestoreUndoRecords(UNDO_RECORD_LIST &, int /*action*/) { return false; }
    // Mode 1 deselects only the given item; other modes every selected item,
    // except the given one in mode 2.
    virtual void DeselectAllExcept(DIAGRAM_ITEM *item, int mode);
    virtual void SetRectOfSelected(const RECT &rect);

    DIAGRAM_ITEM *FirstSelected();
    DIAGRAM_ITEM *NextSelected();
    int CountSelected();
    // Of the items hit at the point, the one on the highest layer; on equal
    // layers the later one.
    DIAGRAM_ITEM *FindTopmostHit(POINT pt);
    DIAGRAM_ITEM *FindTouching(const DIAGRAM_ITEM *item);
    DIAGRAM_ITEM *FindNextTouching(const DIAGRAM_ITEM *item);
    void CollectTouching(OWNED_LINK_LIST &refs, const DIAGRAM_ITEM *item);
    int IndexOf(const DIAGRAM_ITEM *item); // -1 when absent or null
    void RecalcAll();
    void DeselectAllItems() { DeselectAllExcept(nullptr, 0); }
    // Draws the items whose layer is the one being painted (g_drawLayer).
    void DrawLayer(DeviceContext &dc);

    DIAGRAM_ITEM *Head() const { return static_cast<DIAGRAM_ITEM *>(GetHead()); }

    DIAGRAM_MODEL *diagram; // null when the list stands alone
};

// The diagram's auxiliary item list; no operation of its own.
class AUX_OBJ_LIST : public OBJ_LIST {
public:
    using OBJ_LIST::OBJ_LIST;
};
