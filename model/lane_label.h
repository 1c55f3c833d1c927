// The label cell of a deployment table's lane: a box of kind 17 (left row
// label), 18 (right row label), 19 (top column label) or 20 (bottom column
// label) that keeps its top-left corner and full size, and the list of one
// side's labels, which owns them.
#pragma once
#include "box_list.h"

class DEPLOY_TABLE;

class LANE_LABEL : public BOX {
public:
    // A label of the kind over the rectangle.
    LANE_LABEL(const RECT &rect, uint8_t labelKind);
    // A label of the kind that a file record is read into.
    explicit LANE_LABEL(uint8_t labelKind);
    // Text, kind, look (placement mode reset), position and size; no table,
    // partner or marks.
    LANE_LABEL(const LANE_LABEL &other);

    // Drawn as a cell with its fitted text; nothing while hidden.
    void Draw(DeviceContext &dc) override;
    int HitTestGrip(POINT) const override { return -1; } // labels have no grips
    // Stores the label's rectangle into its table's drag state.
    void BeginTrack() override;
    // Invalidates the table's rectangle.
    void Invalidate() override;
    // Selects the label; the table widens the selection to a lane range.
    void Select(int flag) override;
    void TrackTo(int, int, int, int) override {}

    bool IsRowLabel() const { return kind == ITEM_ROW_LABEL_LEFT || kind == ITEM_ROW_LABEL_RIGHT; }

    uint8_t marked = 0;            // chosen for deletion of its lane
    uint8_t side;                  // LABEL_SIDE, from the kind
    LANE_LABEL *partner = nullptr; // the other end of the lane while the lane is selected
    uint8_t drawnWithPartner = 0;  // the selected partner drew it: skip the next drawing once
    DEPLOY_TABLE *table = nullptr;
};

// One side's labels, in lane order. Owns them.
class LANE_LABEL_LIST : public BOX_LIST {
public:
    explicit LANE_LABEL_LIST(uint8_t kind) : labelKind(kind) {}

    // The label at a 0-based position, null outside the list.
    LANE_LABEL *At(int index);
    LANE_LABEL *First() { return static_cast<LANE_LABEL *>(GetHead()); }
    int Count() { return GetCount(); }
    // Inserts before the label at index (appends at or past the end).
    void InsertAt(int index, LANE_LABEL *label);

    uint8_t labelKind; // 17 to 20; the kind of the labels this side makes
};
