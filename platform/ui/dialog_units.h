// Dialog units: a template's coordinates are quarters of the dialog font's
// average character width across and eighths of its height down. The
// average width is that of the 52 letters A-Z a-z, halved and rounded as
// Windows does ((width / 26 + 1) / 2); the height is the font's cell height.
// The fonts of the old system dialogs (MS Sans Serif, MS Shell Dlg, ...)
// are drawn with Arial here.
#pragma once
#include "../win_types.h"

struct DialogTemplate;

struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};

// The dialog font: the face mapped as above, the point size at 96 dpi.
LOGFONT DialogLogFont(const char *face, int pointSize, int weight = FW_NORMAL, BOOL italic = FALSE);
DialogBaseUnits ComputeDialogBaseUnits(const LOGFONT &font);
// A template's units: its own font, else the default dialog font (8 point).
DialogBaseUnits DialogBaseUnitsOf(const DialogTemplate &dialog);
LOGFONT DialogFontOf(const DialogTemplate &dialog);
RECT DialogUnitsToPixels(const RECT &units, DialogBaseUnits base);
// The default dialog font's units, MAKELONG(x, y).
LONG GetDialogBaseUnits();
