// A font as its LOGFONT: the device context realises it when text is drawn
// or measured, so reading it back gives exactly what was created.
#pragma once
#include "gdi_object.h"
#include "object_life.h"
#include "../win_types.h"

class Font : public GdiObject {
public:
    Font() = default;
    GdiKind Kind() const override { return GdiKind::Font; }
    bool IsValid() const override { return valid; }

    BOOL CreateFontIndirect(const LOGFONT *logFont);
    // Bytes written (sizeof(LOGFONT)), 0 for an empty font.
    int GetLogFont(LOGFONT *logFont) const;
    BOOL DeleteObject();

    const LOGFONT &Value() const { return value; }
    const ObjectLife &Life() const { return life; }

private:
    LOGFONT value;
    bool valid = false;
    ObjectLife life;
};
