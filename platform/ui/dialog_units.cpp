/*
 * Measures a dialog's font and scales template coordinates to pixels with the result. A template's
 * font fields become a LOGFONT, that font is selected into a device context and measured, and the
 * two base units found there scale rectangles. Nothing is kept between calls, so each request for
 * units creates and measures the font again.
 */
#include "dialog_units.h"
#include "dialog_template.h"
#include "../gdi/device_context.h"
#include "../gdi/font.h"
#include "../win_math.h"
#include <cstring>
#include <strings.h>

namespace {

constexpr int DEFAULT_POINT_SIZE = 8;

// Other names come back as the caller's own pointer, so the result lives no longer than the
// argument.
const char *Face(const char *face)
{
    static const char *const systemFaces[] = {"MS Sans Serif", "MS Shell Dlg", "MS Shell Dlg 2", "Microsoft Sans Serif",
                                              "Tahoma", "System", "Helv", "Segoe UI"};
    if (!face || !*face)
        return "Arial";
    for (const char *known : systemFaces)
        if (strcasecmp(face, known) == 0)
            return "Arial";
    return face;
}

} // namespace

LOGFONT DialogLogFont(const char *face, int pointSize, int weight, BOOL italic)
{
    LOGFONT font;
    // A negative height asks for character height, not cell height: 8 points give -MulDiv(8, 96,
    // 72) = -11.
    font.lfHeight = -MulDiv(pointSize > 0 ? pointSize : DEFAULT_POINT_SIZE, 96, 72);
    font.lfWeight = weight ? weight : FW_NORMAL;
    font.lfItalic = italic ? 1 : 0;
    font.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(font.lfFaceName, Face(face), LF_FACESIZE - 1);
    return font;
}

DialogBaseUnits ComputeDialogBaseUnits(const LOGFONT &logFont)
{
    DeviceContext dc;
    Font font;
    font.CreateFontIndirect(&logFont);
    dc.SelectObject(&font);
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent;
    dc.GetTextExtentPoint32(letters, 52, &extent);
    TEXTMETRIC metrics;
    dc.GetTextMetrics(&metrics);
    // 338 pixels for the 52 letters give 338 / 26 = 13, twice the average width, then 14 / 2 = 7:
    // the half is rounded up.
    return DialogBaseUnits{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
}

LOGFONT DialogFontOf(const DialogTemplate &dialog)
{
    if (dialog.pointSize == 0)
        return DialogLogFont(nullptr, DEFAULT_POINT_SIZE);
    return DialogLogFont(dialog.face.c_str(), dialog.pointSize, dialog.weight, dialog.italic);
}

DialogBaseUnits DialogBaseUnitsOf(const DialogTemplate &dialog)
{
    return ComputeDialogBaseUnits(DialogFontOf(dialog));
}

RECT DialogUnitsToPixels(const RECT &units, DialogBaseUnits base)
{
    // With base.x 6, 50 units become MulDiv(50, 6, 4) = 75 pixels.
    return RECT{MulDiv(units.left, base.x, 4), MulDiv(units.top, base.y, 8), MulDiv(units.right, base.x, 4),
                MulDiv(units.bottom, base.y, 8)};
}

LONG GetDialogBaseUnits()
{
    const DialogBaseUnits units = ComputeDialogBaseUnits(DialogLogFont(nullptr, DEFAULT_POINT_SIZE));
    return MAKELONG(static_cast<WORD>(units.x), static_cast<WORD>(units.y));
}
