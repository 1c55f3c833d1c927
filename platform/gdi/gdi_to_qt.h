// Conversions between the drawing API's values and Qt's. Drawing layer only.
#pragma once
#include "../win_types.h"
#include <QBrush>
#include <QColor>
#include <QPen>
#include <QRect>
#include <QRegion>
#include <vector>

inline QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}
inline QRgb ToQRgb(COLORREF color) { return qRgb(GetRValue(color), GetGValue(color), GetBValue(color)); }
inline COLORREF FromQRgb(QRgb rgb) { return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

inline QRect ToQRect(const RECT &rect) { return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top); }
inline RECT ToRECT(const QRect &rect) { return RECT{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}; }

// Banded rectangles (device units) to a region and back.
QRegion ToQRegion(const std::vector<RECT> &rects);
std::vector<RECT> ToRects(const QRegion &region);

// The pen as drawn: deviceWidth 0 is one pixel; styles other than solid
// draw with the Windows dash lengths at one pixel and solid when wider.
QPen RealisePen(const LOGPEN &logPen, int deviceWidth);
QBrush RealiseBrush(const LOGBRUSH &logBrush);
