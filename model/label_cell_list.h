// A list of bare sized items (an item kind and a rectangle) that owns them:
// the lane label cells of a deployment table and the canvas's outlines of
// the items being dragged.
#pragma once
#include "platform/cached_array.h"
#include "obj_list.h"
#include "sized_item.h"

class LABEL_CELL_LIST : public OBJ_LIST {
public:
    using OBJ_LIST::OBJ_LIST;
    ~LABEL_CELL_LIST() override;

    // Draws the grips of every cell; returns how many cells there are.
    virtual int DrawAllGrips(DeviceContext &dc);

    SIZED_ITEM *AddCell(uint8_t kind, const RECT &rect); // appends a new cell
    void DeleteAll();
    // The bounding rectangle becomes the union of all cells' rectangles.
    void UnionOfRects();
    SIZED_ITEM *const *GetArray() { return array.Get(*this); }
    int GetArrayCount() const { return array.Count(); }

    RECT bounds{};

private:
    CACHED_ARRAY<SIZED_ITEM> array;
};
