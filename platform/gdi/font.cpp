/*
 * Keeps a font as a plain LOGFONT value with a flag that creation sets and deletion clears.
 */
#include "font.h"

BOOL Font::CreateFontIndirect(const LOGFONT *logFont)
{
    if (!logFont)
        return FALSE;
    value = *logFont;
    // Ends the name even when the caller filled the whole array.
    value.lfFaceName[LF_FACESIZE - 1] = 0;
    valid = true;
    return TRUE;
}

int Font::GetLogFont(LOGFONT *logFont) const
{
    if (!valid || !logFont)
        return 0;
    *logFont = value;
    return static_cast<int>(sizeof(LOGFONT));
}

BOOL Font::DeleteObject()
{
    if (!valid)
        return FALSE;
    value = LOGFONT();
    valid = false;
    return TRUE;
}
