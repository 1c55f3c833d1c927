// The base of the device contexts that record the drawing calls made on
// them: the test context that notes each call (recording_dc.h) and the
// enhanced- and Windows-metafile contexts. Each drawing call is handed to a
// hook of the derived class before it runs (the hooks grouped by the shape
// of the calls' arguments) and then runs as on any context, which keeps the
// state. A call that a recorded call makes on the context itself is part of
// it and is not handed on; a call left unrecorded (a metafile has no record
// for DrawText) lets the calls it makes be recorded instead.
//
// A recorder that draws hands on every call, refused ones too, and answers
// as any context does. A recorder of a picture has no surface: it hands on
// only the calls that draw something, does not run the calls that only
// draw, and answers those by whether they were recorded (SetPixel by the
// colour given).
#pragma once
#include "device_context.h"
#include <initializer_list>
#include <string_view>

class Region;

class CallRecorder : public DeviceContext {
public:
    // The calls, as the hooks see them.
    enum class Op {
        SELECT_PEN, SELECT_BRUSH, SELECT_FONT, SELECT_BITMAP,
        SET_BK_MODE, SET_BK_COLOR, SET_TEXT_COLOR, SET_TEXT_ALIGN, SET_ROP2, SET_POLY_FILL_MODE,
        SET_MAP_MODE, SET_WINDOW_ORG, SET_WINDOW_EXT, SET_VIEWPORT_ORG, SET_VIEWPORT_EXT,
        SELECT_CLIP_RGN, INTERSECT_CLIP_RECT, EXCLUDE_CLIP_RECT, SAVE_DC, RESTORE_DC,
        MOVE_TO, LINE_TO, POLYLINE, POLYLINE_TO, POLYGON, POLY_POLYGON, POLY_BEZIER, POLY_BEZIER_TO,
        RECTANGLE, ROUND_RECT, ELLIPSE, ARC, CHORD, PIE,
        FILL_RECT, FRAME_RECT, INVERT_RECT, DRAW_FOCUS_RECT, FILL_SOLID_RECT, SET_PIXEL,
        FILL_RGN, PAINT_RGN, FRAME_RGN, INVERT_RGN,
        TEXT_OUT, EXT_TEXT_OUT, DRAW_TEXT, BIT_BLT, STRETCH_BLT,
        COUNT
    };

    Pen *SelectObject(Pen *pen) override;
    Brush *SelectObject(Brush *brush) override;
    Font *SelectObject(Font *font) override;
    Bitmap *SelectObject(Bitmap *bitmap) override;
    using DeviceContext::SelectObject;
    int SetBkMode(int mode) override;
    COLORREF SetBkColor(COLORREF color) override;
    COLORREF SetTextColor(COLORREF color) override;
    UINT SetTextAlign(UINT align) override;
    int SetROP2(int rop) override;
    int SetPolyFillMode(int mode) override;
    int SetMapMode(int mode) override;
    POINT SetWindowOrg(int x, int y) override;
    SIZE SetWindowExt(int cx, int cy) override;
    POINT SetViewportOrg(int x, int y) override;
    SIZE SetViewportExt(int cx, int cy) override;
    int SelectClipRgn(const Region *region) override;
    int IntersectClipRect(int left, int top, int right, int bottom) override;
    using DeviceContext::IntersectClipRect;
    int ExcludeClipRect(int left, int top, int right, int bottom) override;
    using DeviceContext::ExcludeClipRect;
    int SaveDC() override;
    BOOL RestoreDC(int saved) override;

    POINT MoveTo(int x, int y) override;
    using DeviceContext::MoveTo;
    BOOL LineTo(int x, int y) override;
    using DeviceContext::LineTo;
    BOOL Polyline(const POINT *points, int count) override;
    BOOL PolylineTo(const POINT *points, int count) override;
    BOOL Polygon(const POINT *points, int count) override;
    BOOL PolyPolygon(const POINT *points, const INT *counts, int polygons) override;
    BOOL PolyBezier(const POINT *points, int count) override;
    BOOL PolyBezierTo(const POINT *points, int count) override;
    BOOL Rectangle(int left, int top, int right, int bottom) override;
    using DeviceContext::Rectangle;
    BOOL RoundRect(int left, int top, int right, int bottom, int width, int height) override;
    BOOL Ellipse(int left, int top, int right, int bottom) override;
    using DeviceContext::Ellipse;
    BOOL Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) override;
    BOOL Chord(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) override;
    BOOL Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) override;

    void FillRect(const RECT *rect, const Brush *brush) override;
    void FrameRect(const RECT *rect, const Brush *brush) override;
    void InvertRect(const RECT *rect) override;
    void DrawFocusRect(const RECT *rect) override;
    void FillSolidRect(const RECT *rect, COLORREF color) override;
    using DeviceContext::FillSolidRect;
    COLORREF SetPixel(int x, int y, COLORREF color) override;
    BOOL FillRgn(const Region *region, const Brush *brush) override;
    BOOL PaintRgn(const Region *region) override;
    BOOL FrameRgn(const Region *region, const Brush *brush, int width, int height) override;
    BOOL InvertRgn(const Region *region) override;

    BOOL TextOut(int x, int y, const char *text, int count) override;
    using DeviceContext::TextOut;
    BOOL ExtTextOut(int x, int y, UINT options, const RECT *rect, const char *text, UINT count,
                    const INT *dx) override;
    int DrawText(const char *text, int count, RECT *rect, UINT format) override;
    using DeviceContext::DrawText;
    BOOL BitBlt(int x, int y, int width, int height, DeviceContext *source, int xSource, int ySource,
                DWORD rop) override;
    BOOL StretchBlt(int x, int y, int width, int height, DeviceContext *source, int xSource, int ySource,
                    int sourceWidth, int sourceHeight, DWORD rop) override;

protected:
    // A recorder that draws as well, with no surface of its own.
    CallRecorder() = default;
    // A recorder of a picture for a device with these capabilities.
    explicit CallRecorder(const DeviceCaps &caps);

    // The hooks: each records a call about to run and answers whether it did.
    // Values are integers as the call gives them, colours as COLORREF values.
    // Attributes, mapping, clip rectangles, saved levels, MoveTo, LineTo,
    // the figures and SetPixel:
    virtual bool Record(Op op, std::initializer_list<int> values) = 0;
    // The pen, brush, font or bitmap selected:
    virtual bool RecordSelect(Op op, const GdiObject *object) = 0;
    // Polylines, polygons and curves; for POLY_POLYGON, count is the total
    // of the polygons' counts (counts may then be null), else counts is null.
    virtual bool RecordPoints(Op op, const POINT *points, int count, const INT *counts, int polygons) = 0;
    // The rectangle calls: brush for FILL_RECT and FRAME_RECT, color for FILL_SOLID_RECT.
    virtual bool RecordRect(Op op, const RECT *rect, const Brush *brush, COLORREF color) = 0;
    // The region calls: brush for FILL_RGN and FRAME_RGN, width and height for FRAME_RGN.
    virtual bool RecordRegion(Op op, const Region *region, const Brush *brush, int width, int height) = 0;
    // TextOut (x, y), ExtTextOut (x, y, options, rect, dx) and DrawText
    // (rect, its format as options); the text is never null.
    virtual bool RecordText(Op op, int x, int y, UINT options, const RECT *rect, std::string_view text,
                            const INT *dx) = 0;
    // BitBlt gives its width and height as the source's too.
    virtual bool RecordBlit(Op op, int x, int y, int width, int height, DeviceContext *source, int xSource,
                            int ySource, int sourceWidth, int sourceHeight, DWORD rop) = 0;

    // The saved levels that RestoreDC(saved) goes back from the latest save
    // (negative for every restore that happens).
    int LevelsBack(int saved) const { return saved < 0 ? saved : saved - levels - 1; }
    // The source's pixels that a blit copies, into a new bitmap; false when there are none.
    static bool SourcePixels(DeviceContext *source, int xSource, int ySource, int sourceWidth, int sourceHeight,
                             Bitmap &pixels);
    // Cuts a blit to the pixels its source has, the destination in
    // proportion (blit_crop.h), so that only those are recorded; false when
    // none lie in the source rectangle.
    static bool CropToSource(DeviceContext *source, int &x, int &y, int &width, int &height, int &xSource,
                             int &ySource, int &sourceWidth, int &sourceHeight);
    // a + b, kept within the int range (a coordinate plus a stored size).
    static int ClampedSum(int a, int b);

private:
    // Hands a call to its hook unless it runs inside a recorded call or a
    // picture refuses it (draws: the call draws something); true when it
    // was recorded.
    template <class Hook>
    bool Hand(bool draws, Hook hook);
    // Runs a call on the context, the calls it makes hidden when it was recorded.
    template <class Run>
    auto Pass(bool recorded, Run run);
    // A call that only draws: a picture answers it by whether it was recorded.
    template <class Run>
    BOOL Draw(bool recorded, Run run);
    // A call of values, recorded and run; a figure, recorded and drawn.
    template <class Run>
    auto Values(Op op, std::initializer_list<int> values, Run run);
    template <class Run>
    BOOL Figure(Op op, std::initializer_list<int> values, Run run);

    bool picture = false;
    int nesting = 0; // calls running inside a recorded call
    int levels = 0; // SaveDC levels
};
