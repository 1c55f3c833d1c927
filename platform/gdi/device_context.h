// The device context the drawing code talks to, with the calls, values and
// pixel rules of the Windows drawing API: selected objects, attributes,
// mapping modes, clipping, a state stack, figures, text and blits.
//
// Coordinates are logical and go through the mapping to device pixels,
// where the figures are drawn with the Windows rules (right and bottom edges
// left out, lines without their last pixel, hatches anchored at the device
// origin). The drawing calls are virtual so that recording contexts can see
// every call. A default-constructed context has no surface: it keeps state
// and measures text as a 96 dpi screen would; CreateCompatibleDC turns it
// into a memory context. Contexts over Qt surfaces come from qt_device.h.
#pragma once
#include "bitmap.h"
#include "brush.h"
#include "font.h"
#include "pen.h"
#include "../win_types.h"
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class Region;
class PaintBackend;

// A print job's document as StartDoc takes it.
struct DOCINFO {
    int cbSize = sizeof(DOCINFO);
    const char *lpszDocName = nullptr; // the job's name
    const char *lpszOutput = nullptr;  // a file to print into, or null
    const char *lpszDatatype = nullptr;
    DWORD fwType = 0;
};
constexpr int SP_ERROR = -1;
struct BitmapData;
struct TextCache;

// What the device behind a context reports through GetDeviceCaps.
struct DeviceCaps {
    int pixelsX = 1024, pixelsY = 768; // HORZRES, VERTRES
    int millimetresX = 271, millimetresY = 203; // HORZSIZE, VERTSIZE
    int dpiX = 96, dpiY = 96; // LOGPIXELSX, LOGPIXELSY
    int bitsPixel = 32;
    int technology = DT_RASDISPLAY;
    int physicalWidth = 0, physicalHeight = 0; // printers: the whole sheet
    int offsetX = 0, offsetY = 0; // printers: the printable area's corner
};

class DeviceContext {
public:
    DeviceContext();
    virtual ~DeviceContext();
    DeviceContext(const DeviceContext &) = delete;
    DeviceContext &operator=(const DeviceContext &) = delete;

    // --- The device
    // A memory context with the reference's capabilities (null: the screen),
    // holding a 1 by 1 bitmap until one is selected.
    BOOL CreateCompatibleDC(DeviceContext *reference);
    BOOL IsPrinting() const { return printing; }
    int GetDeviceCaps(int index) const;
    // Lines and figures anti-aliased, as text on the screen is: for contexts
    // that show on the screen. It applies where the context copies onto
    // pixels with a solid pen or none; other raster operations (XOR
    // feedback), styled one-pixel pens, rectangles, regions, printers and
    // metafiles keep their exact pixels. Off unless set.
    void SetSmoothing(BOOL smooth) { smoothing = smooth != FALSE; }
    BOOL GetSmoothing() const { return smoothing; }

    // --- Print jobs. A printer context (platform/ui/print_dc.h) prints a
    // document page by page between StartDoc and EndDoc; every other
    // context answers SP_ERROR. StartDoc answers the job's number (> 0).
    virtual int StartDoc(const DOCINFO *info);
    virtual int StartPage();
    virtual int EndPage();
    virtual int EndDoc();
    virtual int AbortDoc();

    // --- Selected objects. Each returns the object it replaces (null on
    // failure); the context keeps the values, so a destroyed object leaves no
    // dangling selection. A bitmap can be selected into a memory context only.
    virtual Pen *SelectObject(Pen *pen);
    virtual Brush *SelectObject(Brush *brush);
    virtual Font *SelectObject(Font *font);
    virtual Bitmap *SelectObject(Bitmap *bitmap);
    GdiObject *SelectObject(GdiObject *object);
    GdiObject *SelectStockObject(int index);
    Pen *GetCurrentPen();
    Brush *GetCurrentBrush();
    Font *GetCurrentFont();
    Bitmap *GetCurrentBitmap();
    const LOGPEN &CurrentLogPen() const { return state.pen.value; }
    const LOGBRUSH &CurrentLogBrush() const { return state.brush.value; }
    const LOGFONT &CurrentLogFont() const { return state.font.value; }

    // --- Attributes; each setter returns the previous value.
    virtual int SetBkMode(int mode);
    int GetBkMode() const { return state.bkMode; }
    virtual COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return state.bkColor; }
    virtual COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return state.textColor; }
    virtual UINT SetTextAlign(UINT align);
    UINT GetTextAlign() const { return state.textAlign; }
    virtual int SetROP2(int rop);
    int GetROP2() const { return state.rop2; }
    virtual int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return state.fillMode; }

    // --- Mapping (window = logical, viewport = device)
    virtual int SetMapMode(int mode);
    int GetMapMode() const { return state.mapMode; }
    virtual POINT SetWindowOrg(int x, int y);
    virtual SIZE SetWindowExt(int cx, int cy);
    virtual POINT SetViewportOrg(int x, int y);
    virtual SIZE SetViewportExt(int cx, int cy);
    POINT GetWindowOrg() const { return state.windowOrg; }
    SIZE GetWindowExt() const { return state.windowExt; }
    POINT GetViewportOrg() const { return state.viewportOrg; }
    SIZE GetViewportExt() const { return state.viewportExt; }
    // Integer conversions, rounded half away from zero as MulDiv does.
    void LPtoDP(POINT *points, int count = 1) const;
    void LPtoDP(RECT *rect) const;
    void LPtoDP(SIZE *size) const; // lengths: extents only, signs kept positive
    void DPtoLP(POINT *points, int count = 1) const;
    void DPtoLP(RECT *rect) const;
    void DPtoLP(SIZE *size) const;

    // --- Clipping. Regions are in device units, rectangles logical. The
    // results are NULLREGION, SIMPLEREGION, COMPLEXREGION or ERROR.
    virtual int SelectClipRgn(const Region *region); // null removes the clip
    virtual int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const RECT *rect);
    virtual int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(const RECT *rect);
    int GetClipBox(RECT *rect) const; // logical
    // The logical rectangle that drawing on this context can reach: the clip
    // box of a context that draws on a surface (a window, an image, a
    // bitmap, a printer). FALSE for one that draws on none, as a metafile
    // recorder: everything drawn there counts.
    BOOL GetVisibleBox(RECT *rect) const;
    // The logical rectangle of the surface's pixels, whatever the clip; FALSE
    // for a context that draws on none.
    BOOL GetSurfaceBox(RECT *rect) const;
    // 1 and the clip (device units) in region when there is one, 0 when there is none.
    int GetClipRgn(Region *region) const;
    BOOL RectVisible(const RECT *rect) const;
    BOOL PtVisible(int x, int y) const;

    // --- State stack: SaveDC returns the new depth; RestoreDC takes a depth
    // or, when negative, a count back from the latest save.
    virtual int SaveDC();
    virtual BOOL RestoreDC(int saved);

    // --- Lines and figures
    POINT GetCurrentPosition() const { return state.position; }
    virtual POINT MoveTo(int x, int y); // returns the previous position
    POINT MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    virtual BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    virtual BOOL Polyline(const POINT *points, int count);
    virtual BOOL PolylineTo(const POINT *points, int count);
    virtual BOOL Polygon(const POINT *points, int count);
    virtual BOOL PolyPolygon(const POINT *points, const INT *counts, int polygons);
    // 3k + 1 points (3k for PolyBezierTo); other counts draw nothing.
    virtual BOOL PolyBezier(const POINT *points, int count);
    virtual BOOL PolyBezierTo(const POINT *points, int count);
    virtual BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const RECT *rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    // width and height are the corner ellipse's diameters.
    virtual BOOL RoundRect(int left, int top, int right, int bottom, int width, int height);
    virtual BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(const RECT *rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    // Counter-clockwise from the radial through (x1, y1) to the radial
    // through (x2, y2); equal radials give the whole ellipse.
    virtual BOOL Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    virtual BOOL Chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    virtual BOOL Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);

    // --- Rectangles and pixels
    virtual void FillRect(const RECT *rect, const Brush *brush);
    virtual void FrameRect(const RECT *rect, const Brush *brush);
    virtual void InvertRect(const RECT *rect);
    // Dotted, drawn by exclusive-or: drawing it twice removes it.
    virtual void DrawFocusRect(const RECT *rect);
    // Sets the background colour and fills, as the class library does.
    virtual void FillSolidRect(const RECT *rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    virtual COLORREF SetPixel(int x, int y, COLORREF color);
    // CLR_INVALID outside the surface or the clip, and on surfaces without pixels.
    COLORREF GetPixel(int x, int y) const;

    // --- Regions, in logical units here
    virtual BOOL FillRgn(const Region *region, const Brush *brush);
    virtual BOOL PaintRgn(const Region *region); // with the selected brush
    // A frame inside the region, width wide at its sides and height at top and bottom.
    virtual BOOL FrameRgn(const Region *region, const Brush *brush, int width, int height);
    virtual BOOL InvertRgn(const Region *region);

    // --- Text (Windows-1252 bytes)
    virtual BOOL TextOut(int x, int y, const char *text, int count);
    BOOL TextOut(int x, int y, std::string_view text);
    // dx: distances between character origins, logical; may be null.
    virtual BOOL ExtTextOut(int x, int y, UINT options, const RECT *rect, const char *text, UINT count,
                            const INT *dx);
    // count -1: up to the terminating zero. Returns the text's height.
    virtual int DrawText(const char *text, int count, RECT *rect, UINT format);
    int DrawText(std::string_view text, RECT *rect, UINT format);
    BOOL GetTextExtentPoint32(const char *text, int count, SIZE *size) const;
    SIZE GetTextExtent(std::string_view text) const;
    BOOL GetTextMetrics(TEXTMETRIC *metrics) const;
    // Copies the face name; returns the characters copied.
    int GetTextFace(int count, char *face) const;

    // --- Bitmaps. Pattern and constant operations need no source.
    virtual BOOL BitBlt(int x, int y, int width, int height, DeviceContext *source, int xSource, int ySource,
                        DWORD rop);
    // Negative widths or heights mirror.
    virtual BOOL StretchBlt(int x, int y, int width, int height, DeviceContext *source, int xSource,
                            int ySource, int sourceWidth, int sourceHeight, DWORD rop);

protected:
    // A context drawing on a Qt surface (qt_device.h) or on another context's surface.
    DeviceContext(std::shared_ptr<PaintBackend> surface, const DeviceCaps &caps, bool printing);
    void ShareSurfaceOf(const DeviceContext &other);
    // Printer contexts: draw on another surface of the given device from
    // now on (null: none), keeping the selected objects and mapping.
    void SetSurface(std::shared_ptr<PaintBackend> newSurface, const DeviceCaps &newCaps);

private:
    friend class PaintScope;

    // A selected object: its value, and the object while it lives.
    template <class T, class V>
    struct Selection {
        V value;
        T *object = nullptr;
        std::weak_ptr<const char> life;
    };
    struct State {
        Selection<Pen, LOGPEN> pen;
        Selection<Brush, LOGBRUSH> brush;
        Selection<Font, LOGFONT> font;
        Selection<Bitmap, std::shared_ptr<BitmapData>> bitmap;
        int bkMode = OPAQUE;
        COLORREF bkColor = RGB(255, 255, 255);
        COLORREF textColor = RGB(0, 0, 0);
        UINT textAlign = TA_LEFT | TA_TOP;
        int rop2 = R2_COPYPEN;
        int fillMode = ALTERNATE;
        POINT position;
        int mapMode = MM_TEXT;
        POINT windowOrg, viewportOrg;
        SIZE windowExt{1, 1}, viewportExt{1, 1};
        bool clipped = false;
        std::vector<RECT> clip; // device units, banded
        uint64_t clipSerial = 0; // changes whenever the clip does
    };

    void SelectDefaults();
    // Logical to device conversions used by the drawing calls.
    POINT ToDevice(int x, int y) const;
    RECT ToDeviceRect(int left, int top, int right, int bottom) const; // normalised
    int WidthToDevice(int width) const; // lengths, absolute
    int HeightToDevice(int height) const;
    int WidthToLogical(int width) const;
    int HeightToLogical(int height) const;
    int PenDeviceWidth() const; // 0 for a one-pixel pen
    bool VectorSurface() const; // printers and PDF
    bool SmoothText() const; // text is antialiased: raster screen devices and their bitmaps
    // Ellipses and arcs come from span_shape.h: a one-pixel solid pen on pixels.
    bool OutlineRows() const;
    const TextCache &RealisedFont() const;
    void AdvanceTextPosition(UINT align, int deviceWidth);
    enum { ARC_OPEN, ARC_CHORD, ARC_PIE };
    BOOL ArcFigure(int kind, int left, int top, int right, int bottom, POINT start, POINT end);
    BOOL Blit(int x, int y, int width, int height, DeviceContext *source, int xSource, int ySource,
              int sourceWidth, int sourceHeight, DWORD rop);
    BOOL BlitSource(const RECT &dest, bool flipX, bool flipY, DeviceContext *source, int xSource,
                    int ySource, int sourceWidth, int sourceHeight, DWORD rop);
    void SetClip(bool clipped, std::vector<RECT> rects);
    void RetargetBitmap(const std::shared_ptr<BitmapData> &previous);
    void FixIsotropicExtents();
    RECT SurfaceRect() const; // device units

    State state;
    std::vector<State> saved;
    std::shared_ptr<PaintBackend> surface;
    DeviceCaps caps;
    bool printing = false;
    bool memory = false;
    bool smoothing = false;
    mutable std::unique_ptr<TextCache> textCache;
    // Stand-ins returned for selected objects that no longer exist.
    Pen orphanPen;
    Brush orphanBrush;
    Font orphanFont;
    Bitmap orphanBitmap;
};
