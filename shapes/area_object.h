// The drawing elements a shape is made of. Every element is an AREA_OBJECT
// of one AREA_KIND; the class decides how it draws, scales, hit-tests,
// moves, snaps and how its body is stored in the shape palette file.
#pragma once
#include "platform/linked_list.h"
#include "platform/win_types.h"
#include <cstdint>

class Archive;
class DeviceContext;

enum AREA_KIND : BYTE {
    AREA_PLAIN = 0, // also any code the factory cannot keep as a plain kind
    AREA_LINE = 1,  // line, polyline, arc
    AREA_RECTANGLE = 4,
    AREA_ROUND_RECT = 5,
    AREA_ELLIPSE = 6,
    AREA_POLYGON = 7,
    AREA_PICTURE = 9,
    AREA_JOINED = 10,
    AREA_TEXT = 11,
};

// The placement of a rotated shape: the direction from (x1, y1) to
// (x2, y2) and the point the pivot lands on.
struct DRAW_TRANSFORM {
    LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    LONG targetX = 0, targetY = 0;
    double cos = 1.0, sin = 0.0;

    // (x, y) relative to the pivot (qx, qy), turned and moved onto the
    // target, each coordinate truncated toward zero.
    POINT Map(LONG x, LONG y, LONG qx, LONG qy) const;
};

class AREA_OBJECT : public LIST_LINK {
public:
    explicit AREA_OBJECT(BYTE areaKind = AREA_PLAIN) : kind(areaKind) {}
    AREA_OBJECT(const AREA_OBJECT &) = delete;
    AREA_OBJECT &operator=(const AREA_OBJECT &) = delete;
    virtual ~AREA_OBJECT() = default;

    virtual void Draw(DeviceContext &) {}
    virtual void DrawTransformed(DeviceContext &, const DRAW_TRANSFORM &) {}
    virtual void DrawGrips(DeviceContext &) {}
    virtual POINT GetPosition() const { return {0, 0}; }
    // 10000 inside a rectangle-based object, a grip number 0-7, a vertex
    // index, -2 on a point list's figure, -1 for a miss.
    virtual int HitTestGrip(POINT) const { return -1; }
    virtual BOOL ContainsPoint(POINT) const { return FALSE; }
    virtual bool IsPointList() const { return false; }
    virtual bool IsRectBased() const { return false; }
    virtual bool IsClosed() const { return true; }
    virtual bool IsJoined() const { return false; }
    virtual bool IsTextArea() const { return false; }
    virtual void Offset(int, int) {}
    // The stored body; a plain object has none.
    virtual void Load(Archive &) {}
    virtual void Store(Archive &) const {}
    // Maps the object by g_scaleX and g_scaleY so that its origin lands on (x, y).
    virtual void ScaleIntoRect(int, int) {}
    virtual void Snap() {}
    virtual void MultiplyBy(int) {}
    virtual void DivideBy(int) {}

    // A new empty object of the kind with the given code, for the reader.
    static AREA_OBJECT *Create(int code);
    // A copy of the source (a join comes out unbound, a text area as a plain
    // object); it takes the source's operand flag and origin.
    static AREA_OBJECT *Clone(const AREA_OBJECT &source);
    // Rectangle-based objects: scale so that the object fills the target.
    void FitIntoRect(const RECT &target, int x, int y);

    BYTE kind;
    int operandFlag = 0; // 1 while the object is an operand of a join
    LONG originX = 0;    // the point ScaleIntoRect maps onto its (x, y)
    LONG originY = 0;
    LONG pivotX = 96; // centre of DrawTransformed; not stored, not cloned
    LONG pivotY = 24;
    BYTE selected = 0;

protected:
    // The copy Clone starts from; the base makes a plain object.
    virtual AREA_OBJECT *NewCopy() const { return new AREA_OBJECT(kind); }
    // (x, y) + ((px, py) - origin) * scale, truncated toward zero.
    POINT ScalePoint(LONG px, LONG py, int x, int y) const;
    void ScalePivot(int x, int y);
};

// Scaled coordinates are held within +/-SCALED_LIMIT, so that the sum or
// the difference of two of them cannot overflow int32, whatever the scale
// and the coordinates of the shape.
constexpr LONG SCALED_LIMIT = (1 << 30) - 1;

// Truncation toward zero of a scaled coordinate, held within the limit.
inline LONG TruncScaled(double value)
{
    if (!(value > -SCALED_LIMIT))
        return value != value ? 0 : -SCALED_LIMIT;
    if (value >= SCALED_LIMIT)
        return SCALED_LIMIT;
    return static_cast<LONG>(value);
}

// base plus the truncated scaled offset, held within the limit.
inline LONG OffsetScaled(LONG base, double offset)
{
    const int64_t sum = int64_t{base} + TruncScaled(offset);
    return static_cast<LONG>(sum < -SCALED_LIMIT ? -SCALED_LIMIT : sum > SCALED_LIMIT ? SCALED_LIMIT : sum);
}
