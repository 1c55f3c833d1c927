// Conversions between the drawing API's values and Qt's. Drawing layer only.
#pragma once
#include "../win_types.h"
#include <QBrush>
#include <QColor>
#include <QPen>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <cstdint>
#include <vector>

inline QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}
inline QRgb ToQRgb(COLORREF color) { return qRgb(GetRValue(color), GetGValue(color), GetBValue(color)); }
inline COLORREF FromQRgb(QRgb rgb) { return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

// By the corners, computed in 64 bits: a rectangle may span more than an
// int holds, and its edges may lie at the ends of the range.
inline int LastBefore(LONG edge) { return static_cast<int>(std::max<int64_t>(int64_t{edge} - 1, INT32_MIN)); }
inline LONG NextAfter(int last) { return static_cast<LONG>(std::min<int64_t>(int64_t{last} + 1, INT32_MAX)); }
inline QRect ToQRect(const RECT &rect)
{
    return QRect(QPoint(rect.left, rect.top), QPoint(LastBefore(rect.right), LastBefore(rect.bottom)));
}
// The bounds of what a figure may paint: the rectangle widened by margin on
// every side, held within 2^30 of the origin, far past any surface, so that
// Qt's own arithmetic on it (widths, centres) stays within an int.
inline QRect Widened(const QRect &rect, int margin)
{
    constexpr int64_t reach = int64_t{1} << 30;
    auto held = [&](int64_t v) { return static_cast<int>(std::clamp(v, -reach, reach)); };
    return QRect(QPoint(held(int64_t{rect.left()} - margin), held(int64_t{rect.top()} - margin)),
                 QPoint(held(int64_t{rect.right()} + margin), held(int64_t{rect.bottom()} + margin)));
}
inline RECT ToRECT(const QRect &rect) { return RECT{rect.left(), rect.top(), NextAfter(rect.right()), NextAfter(rect.bottom())}; }

// Banded rectangles (device units) to a region and back.
QRegion ToQRegion(const std::vector<RECT> &rects);
std::vector<RECT> ToRects(const QRegion &region);

// The pen as drawn: deviceWidth 0 is one pixel; styles other than solid
// draw with the Windows dash lengths at one pixel and solid when wider.
QPen RealisePen(const LOGPEN &logPen, int deviceWidth);
QBrush RealiseBrush(const LOGBRUSH &logBrush);
