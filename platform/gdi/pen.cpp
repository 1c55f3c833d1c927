/*
 * Keeps a pen's description as plain values; CreatePen goes through CreatePenIndirect, so both
 * share its checks.
 */
#include "pen.h"

BOOL Pen::CreatePen(int style, int width, COLORREF color)
{
    LOGPEN logPen;
    logPen.lopnStyle = static_cast<UINT>(style);
    logPen.lopnWidth = {width, 0};
    logPen.lopnColor = color;
    return CreatePenIndirect(&logPen);
}

BOOL Pen::CreatePenIndirect(const LOGPEN *logPen)
{
    // A negative style from CreatePen has become a huge UINT and fails here too; a refused call
    // leaves the earlier pen untouched.
    if (!logPen || logPen->lopnStyle > static_cast<UINT>(PS_INSIDEFRAME))
        return FALSE;
    value = *logPen;
    if (value.lopnWidth.x < 0)
        value.lopnWidth.x = 0;
    valid = true;
    return TRUE;
}

int Pen::GetLogPen(LOGPEN *logPen) const
{
    if (!valid || !logPen)
        return 0;
    *logPen = value;
    return static_cast<int>(sizeof(LOGPEN));
}

BOOL Pen::DeleteObject()
{
    if (!valid)
        return FALSE;
    value = LOGPEN();
    valid = false;
    return TRUE;
}
