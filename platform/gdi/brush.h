// A brush: solid, hatched (one of the six 8x8 hatches) or hollow.
#pragma once
#include "gdi_object.h"
#include "object_life.h"
#include "../win_types.h"

class Brush : public GdiObject {
public:
    Brush() = default;
    explicit Brush(COLORREF color) { CreateSolidBrush(color); }
    Brush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    GdiKind Kind() const override { return GdiKind::Brush; }
    bool IsValid() const override { return valid; }

    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatch, COLORREF color);
    BOOL CreateBrushIndirect(const LOGBRUSH *logBrush);
    // Bytes written (sizeof(LOGBRUSH)), 0 for an empty brush.
    int GetLogBrush(LOGBRUSH *logBrush) const;
    BOOL DeleteObject();

    const LOGBRUSH &Value() const { return value; }
    const ObjectLife &Life() const { return life; }

private:
    LOGBRUSH value;
    bool valid = false;
    ObjectLife life;
};
