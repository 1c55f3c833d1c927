// A joined area: the region made by combining the regions of two earlier
// elements of the same shape (its operands) with AND, OR, XOR or DIFF.
// The operands stay in the list, marked so that they are neither drawn nor
// hit; the join paints its region and, for crisp outlines on paper, the
// polygons traced around it. Joins nest: an operand may be a join.
#pragma once
#include "outline_polygon.h"
#include "rect_area.h"
#include "platform/gdi/region.h"
#include <memory>

class AREA_LIST;

// The CombineRgn modes a join uses.
enum JOIN_MODE : BYTE { JOIN_AND = 1, JOIN_OR = 2, JOIN_XOR = 3, JOIN_DIFF = 4 };

class JOINED_AREA : public RECT_AREA {
public:
    JOINED_AREA() : RECT_AREA(AREA_JOINED) {}

    // Paints the region with the current brush, then the traced outlines
    // (in the main program the region's frame when there are none).
    void Draw(DeviceContext &dc) override;
    void DrawTransformed(DeviceContext &, const DRAW_TRANSFORM &) override {}
    BOOL ContainsPoint(POINT pt) const override;
    bool IsJoined() const override { return true; }
    void Offset(int dx, int dy) override;
    // Body, 10 bytes: int32 position of operand A, int32 position of operand
    // B (both counted from the head of the join's list), uint8 mode, uint8
    // the join's own operand flag. Loading rebuilds the join from the
    // objects at those positions before it.
    void Load(Archive &ar) override;
    void Store(Archive &ar) const override;
    void ScaleIntoRect(int x, int y) override;
    // The operands were scaled already (they stand earlier in the list):
    // both only rebuild the region.
    void MultiplyBy(int) override { Rebuild(); }
    void DivideBy(int) override { Rebuild(); }

    // Combines the operands' regions and binds them; an operand without a
    // region, a failed combine or (in the shape editor) an empty result
    // leaves the join without a region and the operands unbound.
    void Build(AREA_OBJECT *a, AREA_OBJECT *b, int joinMode);
    void Rebuild() { Build(operandA, operandB, mode); }
    // Positions of the operands counted from the head of the join's list (the
    // list's length for one that is not there).
    bool GetOperandPositions(int *a, int *b) const;
    // This fresh join takes the source's rectangle, mode and operand flag and
    // binds to the objects at the source's operand positions in its own list.
    void CopyBinding(const JOINED_AREA &source);
    // This fresh join becomes a copy of the source, appended to the target
    // list after copies of its operands (recursively for nested joins).
    void CopyInto(const JOINED_AREA &source, AREA_LIST &target);
    void TidyOutlines();

    // A new region for an element as a join operand, or null.
    static std::unique_ptr<Region> OperandRegion(const AREA_OBJECT *object);

    const Region *GetRegion() const { return region.get(); }
    OUTLINE_POLYGON_LIST *GetOutlines() const { return outlines.get(); }

    AREA_OBJECT *operandA = nullptr; // not owned; stand earlier in the list
    AREA_OBJECT *operandB = nullptr;
    BYTE mode = 0;

protected:
    AREA_OBJECT *NewCopy() const override { return new JOINED_AREA(); }

private:
    void TraceOutlines();
    void TraceHoles(Region &remaining);

    std::unique_ptr<Region> region;
    std::unique_ptr<OUTLINE_POLYGON_LIST> outlines;
};
