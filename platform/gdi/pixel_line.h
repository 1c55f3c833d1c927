// Lines drawn with a one-pixel pen on a pixel surface, as Windows draws
// them: each segment leaves out its last pixel (the next segment starts
// there), and a dash pattern counts pixels along the line and runs on from
// one segment to the next. Only the pixels within the reach are visited,
// so a line far longer than the device costs what is visible of it.
// Drawing layer only.
#pragma once
#include "../win_types.h"
#include <QColor>
#include <QPainter>
#include <QPolygon>

struct LineInk {
    QColor pen;
    UINT style = PS_SOLID;
    bool opaque = false; // fill the dash gaps with the background colour
    QColor background;
};

// closed: also draws the segment from the last point back to the first.
// reach: the device pixels the painter can change.
void DrawPixelLine(QPainter &painter, const QPolygon &points, bool closed, const LineInk &ink, const QRect &reach);
