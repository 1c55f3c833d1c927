// Numbered text areas: polygons that tell the box-text fitter where text
// may go, with the left and right edges it reads the spans from.
#pragma once
#include "line_area.h"
#include "platform/cached_array.h"
#include <vector>

class TEXT_AREA : public POLYGON_AREA {
public:
    TEXT_AREA() : POLYGON_AREA(AREA_TEXT) {}
    explicit TEXT_AREA(AREA_POINTS pts);
    // A copy of the other's attribute block and points, with its own edges.
    explicit TEXT_AREA(const TEXT_AREA &other);

    bool IsTextArea() const override { return true; }
    // The number plus 1 written in the middle of the drawn polygon.
    void Draw(DeviceContext &dc) override;
    void Load(Archive &ar) override;

    // Splits the polygon at its top and bottom points into the left and
    // right edge, both running downward. Fewer than 3 points: no edges.
    void UpdateExtremes();
    // Width of the area at height y (0 when no edge spans y); the left x
    // goes to *left.
    int GetSpanAt(int y, int *left) const;

    std::vector<POINT> leftEdge;
    std::vector<POINT> rightEdge;
    int number = 0; // the position in its list after TEXT_AREA_LIST::Renumber

protected:
    // Areas copy text areas with the copy constructor; a clone is a plain object.
    AREA_OBJECT *NewCopy() const override { return new AREA_OBJECT(AREA_PLAIN); }
};

// The text areas of a shape, owned, with a cached array.
class TEXT_AREA_LIST : public LINKED_LIST {
public:
    ~TEXT_AREA_LIST() override { DeleteAll(); }

    TEXT_AREA *const *GetArray() { return array.Get(*this); }
    int GetArrayCount() { return array.Get(*this) ? array.Count() : 0; }
    // Numbers every text area by its position; returns the count.
    int Renumber();
    void DeleteAll();

private:
    CACHED_ARRAY<TEXT_AREA> array;
};
