// Plays metafile records into any device context. The record decoders
// (emf_player.cpp, wmf_player.cpp) read and check each record and call this
// player, which keeps the metafile's own state (objects, mapping, world
// transform, clip, saved levels, path) and draws into the context.
//
// Every coordinate goes from the metafile's logical units through its world
// transform and mapping to the picture's place in the target. The target is
// the context's device pixels (its mapping is set to identity while the
// picture plays, for full precision), or, for a metafile recording context,
// its logical units. Pens and fonts are scaled
// when they are used, so a change of mapping after a selection still holds.
// Figures under a rotating transform, and paths, become polygons.
#pragma once
#include "affine.h"
#include "../gdi/device_context.h"
#include "../gdi/region.h"
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QImage;

class MetafilePlayer {
public:
    // An object of the metafile's object table.
    struct Object {
        enum Kind { PEN, BRUSH, FONT, REGION, OTHER } kind = OTHER;
        LOGPEN pen;
        LOGBRUSH brush;
        LOGFONT font;
        std::vector<RECT> region; // logical units
    };
    enum ArcKind { ARC, CHORD, PIE, ARC_TO };
    enum RegionOp { FILL, FRAME, INVERT, PAINT };

    // Plays into rect (logical units of dc); restores dc's state when done.
    MetafilePlayer(DeviceContext &dc, const RECT &rect);
    ~MetafilePlayer();
    MetafilePlayer(const MetafilePlayer &) = delete;
    MetafilePlayer &operator=(const MetafilePlayer &) = delete;

    // Enhanced metafiles: the frame, in the metafile's device pixels, that
    // the rectangle shows, and the reference device's size for the fixed
    // mapping modes.
    void PlaceFrame(double left, double top, double right, double bottom, SIZE devicePixels, SIZE millimetres);
    // Windows metafiles: the window set by the records maps onto the
    // rectangle; window extents apply whatever the mapping mode.
    void PlaceWindow(POINT origin, SIZE extent);

    // Objects. Indices are the metafile's; stock objects come by index.
    void SetObject(uint32_t index, Object object);
    void DeleteObject(uint32_t index);
    const Object *FindObject(uint32_t index) const;
    void SelectObject(uint32_t index);
    void SelectStockObject(int index);

    // Attributes.
    void SetBkMode(int mode) { dc.SetBkMode(mode); }
    void SetBkColor(COLORREF color) { dc.SetBkColor(color); }
    void SetTextColor(COLORREF color) { dc.SetTextColor(color); }
    void SetTextAlign(UINT align) { dc.SetTextAlign(align); }
    void SetROP2(int rop) { dc.SetROP2(rop); }
    void SetPolyFillMode(int mode);
    void SetArcDirection(int direction);

    // Mapping and world transform.
    void SetMapMode(int mode);
    void SetWindowOrg(POINT p);
    void SetWindowExt(SIZE s);
    void SetViewportOrg(POINT p);
    void SetViewportExt(SIZE s);
    void OffsetWindowOrg(int dx, int dy);
    void ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    void ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    void SetWorldTransform(const Affine &world);
    void ModifyWorldTransform(const Affine &world, DWORD mode);

    // Clipping: rectangles in logical units, regions in the metafile's
    // device units (enhanced) or logical units (Windows).
    void IntersectClipRect(RECT r);
    void ExcludeClipRect(RECT r);
    void SelectClipRegion(const std::vector<RECT> *rects, int mode); // null with RGN_COPY removes the clip
    void OffsetClip(int dx, int dy);

    void SaveDC();
    void RestoreDC(int relative); // negative: levels back from the latest
    int SavedLevels() const { return saved.empty() ? 0 : static_cast<int>(saved.size()) - 1; }

    // Drawing, in logical units.
    void MoveTo(POINT p);
    void LineTo(POINT p);
    void Polyline(const std::vector<POINT> &points);
    void PolylineTo(const std::vector<POINT> &points);
    void PolyBezier(const std::vector<POINT> &points);
    void PolyBezierTo(const std::vector<POINT> &points);
    void PolyPolygon(const std::vector<POINT> &points, const std::vector<INT> &counts);
    void PolyPolyline(const std::vector<POINT> &points, const std::vector<INT> &counts);
    void Rectangle(RECT r);
    void RoundRect(RECT r, SIZE corner);
    void Ellipse(RECT r);
    void ArcFigure(ArcKind kind, RECT r, POINT start, POINT end);
    void SetPixel(POINT p, COLORREF color);
    void PaintRegion(RegionOp op, const std::vector<RECT> &rects, const Object *brush, SIZE stroke);
    // text: Windows-1252 bytes; dx: one advance per byte, or empty.
    void Text(POINT at, UINT options, const RECT *rect, const std::string &text, const std::vector<INT> &dx);
    // A bitmap (null for raster operations without a source) from src
    // (its pixels) into dest (x, y, width, height in logical units).
    void Blit(const RECT &dest, const QImage *image, const RECT &src, DWORD rop);

    // Paths.
    void BeginPath();
    void EndPath() { inPath = false; }
    void AbortPath();
    void CloseFigure();
    void FillPath() { DrawPath(true, false); }
    void StrokePath() { DrawPath(false, true); }
    void StrokeAndFillPath() { DrawPath(true, true); }
    void SelectClipPath(int mode);

    // The player's limit on nested saved levels, points in a path and segments.
    static constexpr int MAX_SAVED = 1000;
    static constexpr size_t MAX_PATH_POINTS = 1u << 22;

private:
    struct State {
        LOGPEN pen;
        LOGBRUSH brush;
        LOGFONT font;
        int mapMode = MM_TEXT;
        POINT windowOrg, viewportOrg;
        SIZE windowExt{1, 1}, viewportExt{1, 1};
        Affine world;
        int arcDirection = 1; // AD_COUNTERCLOCKWISE
        int fillMode = ALTERNATE;
        std::optional<Region> clip; // target units; none: the context's own clip
        double penScale = -1, fontScale = -1; // what the context's pen and font were made for
        bool brushSet = false;
    };
    using Figure = std::vector<POINT>; // target units

    // The transform from logical units to the target, and its parts.
    const Affine &Transform();
    Affine Page() const;
    void Changed() { transformValid = false; }
    POINT ToTarget(double x, double y);
    POINT ToTarget(POINT p) { return ToTarget(p.x, p.y); }
    Figure ToTarget(const std::vector<POINT> &points);
    bool Direct(); // figures can be drawn as they are: no rotation, no path
    // Makes the context's pen, brush and font those of the state, scaled.
    void Realise();
    void ApplyClip();
    Region TargetRegion(const std::vector<RECT> &rects, const Affine &transform);
    void CombineClip(const Region &region, int mode);

    // Figures as target-unit outlines, for paths and rotated transforms.
    Figure ArcOutline(RECT r, POINT start, POINT end, ArcKind kind, bool whole);
    Figure RoundRectOutline(RECT r, SIZE corner);
    Figure BezierOutline(const Figure &controls);
    void DrawFigure(Figure figure, bool closed);
    void DrawPath(bool fill, bool stroke);
    void AddToPath(Figure figure, bool closed, bool continues);
    POINT position; // logical, for paths and arcs

    DeviceContext &dc;
    bool logicalTarget = false;
    bool recordsEnhanced = false; // the context records an enhanced metafile
    bool windowMapping = false; // Windows metafiles
    RECT targetRect;            // the rectangle, in target units
    Affine frameToTarget;       // metafile device units -> target
    SIZE referencePixels{1024, 768}, referenceMillimetres{271, 203};
    State state;
    std::vector<State> saved;
    std::optional<Region> initialClip;
    Affine transform;
    bool transformValid = false;
    std::map<uint32_t, Object> objects;
    std::unique_ptr<Pen> pen;
    std::unique_ptr<Brush> brush;
    std::unique_ptr<Font> font;
    bool inPath = false;
    std::vector<Figure> path;
    std::vector<bool> pathClosed;
    size_t pathPoints = 0;
};
