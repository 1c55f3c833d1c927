// The canvas's picture of its diagram: the pixels its screen paints drew,
// kept in scrolled device coordinates (client coordinates plus the scroll
// position) for the drawing state they were drawn in, so that a paint of a
// part that did not change is a copy rather than a drawing of the diagram.
//
// A part goes stale when the diagram says it changed there: the canvas
// link's invalidation names a rectangle or the whole window, and a document
// update stales everything. Another drawing state (zoom, extents, page
// grid, grid and page-break switches, analysis mode) starts a new picture.
// An invalidation of the window alone (the toolkit, a scroll, a window
// uncovered, feedback taken away) repaints from the picture. Printing and
// metafiles never go through it.
//
// The picture covers the window and a quarter of it on each side, so that
// scrolling back and forth a little costs only copies; when the window
// leaves it, it moves along and keeps what the two have in common.
#pragma once
#include "platform/gdi/bitmap.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/region.h"
#include "platform/win_types.h"
#include <cstdint>

class CANVAS_PICTURE {
public:
    // What the pixels depend on besides the diagram's items.
    struct STATE {
        int zoom = 0;
        SIZE windowExtent{}, viewportExtent{};
        int columns = 0, rows = 0, pageWidth = 0, pageHeight = 0;
        int32_t showGrid = 0, showPageBreaks = 0, analysisMode = 0;
        bool operator==(const STATE &) const = default;
    };

    CANVAS_PICTURE();

    // The diagram changed in the area (scrolled device coordinates), or
    // everywhere.
    void MarkStale(const RECT &area);
    void MarkAllStale();
    // Forgets the pixels (the next paint draws everything it shows).
    void Discard();

    // Makes the picture cover the shown part of the canvas (scrolled device
    // coordinates) in the state; answers the part of the region to paint
    // (scrolled device coordinates) that must be drawn, the rest being
    // copied by CopyTo.
    Region Prepare(const STATE &state, const RECT &shown, const Region &paint);
    // Copies the region (scrolled device coordinates) from the picture to a
    // window context whose client is at the scroll position.
    void CopyTo(DeviceContext &dc, const Region &region, POINT scroll);
    // Takes the region just drawn on the window context into the picture.
    void TakeFrom(DeviceContext &dc, const Region &region, POINT scroll);

    // The area covered, in scrolled device coordinates (empty before the
    // first paint).
    const RECT &GetExtent() const { return extent; }

private:
    // A new extent around the shown part: the common pixels and their
    // validity move along.
    void Cover(const RECT &shown);

    DeviceContext memory; // holds the picture's bitmap
    Bitmap pixels;
    STATE drawnIn;
    bool hasState = false;
    RECT extent{};  // what the bitmap covers, scrolled device coordinates
    Region valid;   // the parts drawn and not stale since, scrolled device coordinates
};
