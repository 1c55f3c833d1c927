// A shape: a small vector drawing on a 96 by 48 design grid (48 by 48 for
// a square shape) made of area objects, plus numbered text areas that tell
// the box-text fitter where text may go.
#pragma once
#include "area_list.h"
#include "text_area.h"
#include "platform/linked_list.h"
#include <memory>

class DeviceContext;

constexpr WORD SHAPE_SQUARE = 0x0001; // drawn with one scale for x and y
constexpr WORD SHAPE_NEW = 0x0004;    // editable by the shape editor's double-click

class SHAPE : public LIST_LINK {
public:
    SHAPE() = default;
    SHAPE(const SHAPE &) = delete;
    SHAPE &operator=(const SHAPE &) = delete;
    ~SHAPE() = default;

    // Area objects (not join operands) in list order, with the text areas
    // over or under them when shown.
    void Draw(DeviceContext &dc);
    // Maps every object by g_scaleX and g_scaleY onto the origin (x, y).
    void ScaleIntoRect(int x, int y);
    // Makes this shape a deep copy; joins are bound to the copies of their
    // operands and rebuilt. Text areas come along when the other shape
    // shows them.
    void CopyFrom(const SHAPE &other);
    // The topmost text area or area object containing the point, or null.
    AREA_OBJECT *HitTest(POINT pt);
    // The shape editor edits a copy multiplied by 6 and divides it back.
    void MultiplyAll();
    void DivideAll();

    // The text-area cursor of the box-text fitter.
    bool FirstTextArea();
    bool NextTextArea();
    int GetTextSpan(int y, int *left);

    // Positions of the operands of the join at the list's cursor; false
    // (and 0, 0) when that element is no join.
    static bool GetJoinOperandPositions(AREA_LIST &list, int *a, int *b);

    AREA_LIST &Areas(); // created when absent
    TEXT_AREA_LIST &TextAreas();

    int number = 0;         // position in the shape list
    WORD flags = SHAPE_NEW; // stored; bit 0 is rewritten from `square`
    int showTextAreas = 0;  // not stored
    int textAreasOnTop = 1; // not stored
    int square = 0;
    std::unique_ptr<AREA_LIST> areas;
    std::unique_ptr<TEXT_AREA_LIST> textAreas;

private:
    void DrawAreas(DeviceContext &dc);
    void DrawTextAreas(DeviceContext &dc);
};
