// A pen: style, width in logical units (0 is one device pixel) and colour.
#pragma once
#include "gdi_object.h"
#include "object_life.h"
#include "../win_types.h"

class Pen : public GdiObject {
public:
    Pen() = default;
    Pen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    GdiKind Kind() const override { return GdiKind::Pen; }
    bool IsValid() const override { return valid; }

    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL CreatePenIndirect(const LOGPEN *logPen);
    // Bytes written (sizeof(LOGPEN)), 0 for an empty pen.
    int GetLogPen(LOGPEN *logPen) const;
    BOOL DeleteObject();

    const LOGPEN &Value() const { return value; }
    const ObjectLife &Life() const { return life; }

private:
    LOGPEN value;
    bool valid = false;
    ObjectLife life;
};
