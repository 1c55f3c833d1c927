/*
 * Validates a brush description and keeps a copy of it. The solid and hatch creators fill a
 * LOGBRUSH and go through CreateBrushIndirect, which stores value and sets valid after its checks,
 * so a refused call leaves the earlier brush usable.
 */
#include "brush.h"

BOOL Brush::CreateSolidBrush(COLORREF color)
{
    LOGBRUSH logBrush;
    logBrush.lbStyle = BS_SOLID;
    logBrush.lbColor = color;
    return CreateBrushIndirect(&logBrush);
}

BOOL Brush::CreateHatchBrush(int hatch, COLORREF color)
{
    LOGBRUSH logBrush;
    logBrush.lbStyle = BS_HATCHED;
    logBrush.lbColor = color;
    // A negative hatch turns into a huge unsigned number here, which the HS_DIAGCROSS limit then
    // refuses.
    logBrush.lbHatch = static_cast<uintptr_t>(hatch);
    return CreateBrushIndirect(&logBrush);
}

BOOL Brush::CreateBrushIndirect(const LOGBRUSH *logBrush)
{
    if (!logBrush || logBrush->lbStyle > BS_HATCHED)
        return FALSE;
    if (logBrush->lbStyle == BS_HATCHED && logBrush->lbHatch > static_cast<uintptr_t>(HS_DIAGCROSS))
        return FALSE;
    value = *logBrush;
    valid = true;
    return TRUE;
}

int Brush::GetLogBrush(LOGBRUSH *logBrush) const
{
    if (!valid || !logBrush)
        return 0;
    *logBrush = value;
    return static_cast<int>(sizeof(LOGBRUSH));
}

BOOL Brush::DeleteObject()
{
    if (!valid)
        return FALSE;
    value = LOGBRUSH();
    valid = false;
    return TRUE;
}
