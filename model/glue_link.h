// A glue link ties a free object or a drawing-tool line to a box, so that
// the object follows the box when the layout moves it. The offset is the
// box centre minus the object's reference point: a free object's top-left
// corner, a line's first point (its first control point when it has no
// point array). A link is never drawn or hit on the canvas.
#pragma once
#include "diagram_item.h"

class GLUE_LINK : public DIAGRAM_ITEM {
public:
    GLUE_LINK() : DIAGRAM_ITEM(ITEM_GLUE_LINK) {}
    // Forgets box and object, then leaves its list.
    ~GLUE_LINK() override;
    GLUE_LINK(const GLUE_LINK &) = delete;
    GLUE_LINK &operator=(const GLUE_LINK &) = delete;

    // Whether the item is the link's box or its object.
    bool Touches(const DIAGRAM_ITEM *item) const override;

    DIAGRAM_ITEM *GetBox() const { return box; }
    DIAGRAM_ITEM *GetObject() const { return object; }
    POINT GetOffset() const { return offset; }
    void SetBox(DIAGRAM_ITEM *item);
    void SetObject(DIAGRAM_ITEM *item);
    // Stored only while both box and object are set.
    void SetOffset(int x, int y);
    bool IsGluedToBox() const { return box && box->kind == ITEM_BOX; }
    // The offset from where box and object stand now.
    void UpdateOffset();
    // After the object was moved by hand by (dx, dy).
    void ReduceOffset(int dx, int dy);
    // Puts the object's reference point at the box centre minus the offset.
    void Follow();
    // The box moved by (dx, dy): a free object goes to the box centre minus
    // the offset, a line's point array moves along.
    void FollowMove(int dx, int dy);

private:
    POINT ReferencePoint() const;
    // The box centre minus the offset, where the reference point belongs.
    POINT Target() const;
    static void Count(DIAGRAM_ITEM *item, int delta);

    DIAGRAM_ITEM *box = nullptr;
    DIAGRAM_ITEM *object = nullptr;
    POINT offset{};
};
