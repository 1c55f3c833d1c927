/*
 * Translates the drawing API's rectangles, pens and brushes into Qt's. Region conversion drops
 * empty rectangles, sorts the rest by top and left, and hands them over directly when they already
 * form bands; otherwise it unites them one at a time. Pens are built from style and device width,
 * brushes from style and hatch.
 */
#include "gdi_to_qt.h"
#include <algorithm>

namespace {

// True when sorted rectangles already form Qt's optimal bands: equal tops
// share a bottom, bands do not overlap, and rectangles in a band neither
// overlap nor touch.
bool Banded(const std::vector<QRect> &rects)
{
    for (size_t i = 1; i < rects.size(); ++i) {
        const QRect &a = rects[i - 1], &b = rects[i];
        if (a.top() == b.top()) {
            // Touching rectangles fail as well: when a covers columns 0 to 4, b must start at
            // column 6 or later.
            if (a.bottom() != b.bottom() || a.right() + 1 >= b.left())
                return false;
        } else if (b.top() <= a.bottom()) {
            return false;
        }
    }
    return true;
}

} // namespace

QRegion ToQRegion(const std::vector<RECT> &rects)
{
    std::vector<QRect> qrects;
    qrects.reserve(rects.size());
    for (const RECT &r : rects)
        if (r.right > r.left && r.bottom > r.top)
            qrects.push_back(ToQRect(r));
    std::sort(qrects.begin(), qrects.end(), [](const QRect &a, const QRect &b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    QRegion region;
    if (Banded(qrects)) {
        // setRects takes the list as it is, so only sorted, disjoint bands may reach it. An empty
        // list passes Banded and gives an empty region.
        region.setRects(qrects.data(), static_cast<int>(qrects.size()));
        return region;
    }
    for (const QRect &r : qrects)
        region += r;
    return region;
}

std::vector<RECT> ToRects(const QRegion &region)
{
    std::vector<RECT> rects;
    rects.reserve(static_cast<size_t>(region.rectCount()));
    for (const QRect &r : region)
        rects.push_back(ToRECT(r));
    return rects;
}

namespace {

QList<qreal> DashLengths(UINT style)
{
    switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

} // namespace

QPen RealisePen(const LOGPEN &logPen, int deviceWidth)
{
    if (logPen.lopnStyle == static_cast<UINT>(PS_NULL))
        return QPen(Qt::NoPen);
    QPen pen(ToQColor(logPen.lopnColor));
    if (deviceWidth > 1) {
        pen.setWidth(deviceWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transformation; flat caps keep the
    // dashes at their listed lengths.
    pen.setWidth(0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    const QList<qreal> dashes = DashLengths(logPen.lopnStyle);
    if (!dashes.isEmpty())
        pen.setDashPattern(dashes);
    return pen;
}

QBrush RealiseBrush(const LOGBRUSH &logBrush)
{
    static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                             Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    switch (logBrush.lbStyle) {
    case BS_NULL: return QBrush(Qt::NoBrush);
    case BS_HATCHED:
        // The hatch value indexes the table, so one past its end gets a solid brush instead.
        if (logBrush.lbHatch <= static_cast<uintptr_t>(HS_DIAGCROSS))
            return QBrush(ToQColor(logBrush.lbColor), hatches[logBrush.lbHatch]);
        return QBrush(ToQColor(logBrush.lbColor));
    default: return QBrush(ToQColor(logBrush.lbColor));
    }
}
