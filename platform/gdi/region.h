// A region as a list of banded rectangles (y-x sorted, right and bottom
// exclusive), with the creation and combine calls of the drawing API.
// Ellipse and rounded-rectangle regions come from our own scan conversion,
// symmetric about both axes.
#pragma once
#include "gdi_object.h"
#include "../win_types.h"
#include <vector>

// Header of region data, followed by the rectangles (32 + 16 * n bytes).
struct RGNDATAHEADER {
    DWORD dwSize = 32;
    DWORD iType = 1; // RDH_RECTANGLES
    DWORD nCount = 0;
    DWORD nRgnSize = 0;
    RECT rcBound;
};
struct RGNDATA {
    RGNDATAHEADER rdh;
    char Buffer[1];
};

class Region : public GdiObject {
public:
    Region() = default;
    GdiKind Kind() const override { return GdiKind::Region; }
    bool IsValid() const override { return valid; }

    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(const RECT *rect);
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
    BOOL CreateEllipticRgnIndirect(const RECT *rect);
    // width and height are the corner ellipse's diameters.
    BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
    // The same regions within a window: only their part inside it is made,
    // so that a figure far larger than what is drawn costs what lies inside.
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom, const RECT &within);
    BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height, const RECT &within);
    BOOL CreatePolygonRgn(const POINT *points, int count, int fillMode);
    // The polygon's region within a window, its points cut to the window
    // first: a polygon far larger than the window costs what lies inside.
    BOOL CreatePolygonRgn(const POINT *points, int count, int fillMode, const RECT &within);
    BOOL CreatePolyPolygonRgn(const POINT *points, const INT *counts, int polygons, int fillMode);
    void SetRectRgn(int left, int top, int right, int bottom);

    // This region becomes a <mode> b (b unused for RGN_COPY); returns
    // NULLREGION, SIMPLEREGION, COMPLEXREGION or ERROR.
    int CombineRgn(const Region *a, const Region *b, int mode);
    int CopyRgn(const Region *src);
    int OffsetRgn(int dx, int dy);
    int GetRgnBox(RECT *box) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL RectInRegion(const RECT *rect) const;
    BOOL EqualRgn(const Region *other) const;
    // With data null: the bytes needed. Otherwise 0 when size is too small
    // (nothing written), else size after writing header and rectangles.
    DWORD GetRegionData(DWORD size, RGNDATA *data) const;
    int Complexity() const; // NULLREGION, SIMPLEREGION or COMPLEXREGION

    const std::vector<RECT> &Rects() const { return rects; }
    // Replaces the contents with already banded rectangles.
    void SetRects(std::vector<RECT> banded);

private:
    BOOL MakeRoundRect(int left, int top, int right, int bottom, int width, int height, const RECT *within);

    std::vector<RECT> rects;
    bool valid = false;
};

// Free-function forms, for code written against the flat API.
int CombineRgn(Region *dst, const Region *a, const Region *b, int mode);
BOOL PtInRegion(const Region *rgn, int x, int y);
int OffsetRgn(Region *rgn, int dx, int dy);
int GetRgnBox(const Region *rgn, RECT *box);
BOOL EqualRgn(const Region *a, const Region *b);

// The border of a region that FrameRgn paints: the pixels of the region
// within w columns or h rows of its edge. Empty for an invalid region.
Region FrameRegion(const Region &rgn, int w, int h);
