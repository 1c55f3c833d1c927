// Base of the drawing objects a device context selects (pens, brushes,
// fonts, bitmaps, regions). Selecting one returns the one it replaces.
#pragma once

enum class GdiKind { Pen, Brush, Font, Bitmap, Region, Palette };

class GdiObject {
public:
    virtual ~GdiObject() = default;
    virtual GdiKind Kind() const = 0;
    // False until a Create... call succeeded.
    virtual bool IsValid() const = 0;
};
