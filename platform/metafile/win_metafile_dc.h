// A device context that records its drawing calls as a Windows metafile,
// in logical units as the calls give them (16-bit, clamped). It keeps its
// state as any context does and draws nothing; GetDeviceCaps reports a
// metafile. Regions given to SelectClipRgn are recorded in the same logical
// units as everything else, so that the picture scales as a whole.
#pragma once
#include "wmf_writer.h"
#include "win_metafile.h"
#include "../gdi/device_context.h"
#include <string>

class MetaFileDC : public DeviceContext {
public:
    // path: the file Close writes as well (null: memory only).
    explicit MetaFileDC(const char *path = nullptr);

    // Ends the recording and hands over the metafile (the caller deletes it);
    // null when called again or when the file could not be written.
    HMETAFILE Close();

    Pen *SelectObject(Pen *pen) override;
    Brush *SelectObject(Brush *brush) override;
    Font *SelectObject(Font *font) override;
    Bitmap *SelectObject(Bitmap *bitmap) override { return DeviceContext::SelectObject(bitmap); }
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
    COLORREF SetPixel(int x, int y, COLORREF color) override;
    BOOL FillRgn(const Region *region, const Brush *brush) override;
    BOOL PaintRgn(const Region *region) override;
    BOOL FrameRgn(const Region *region, const Brush *brush, int width, int height) override;
    BOOL InvertRgn(const Region *region) override;

    BOOL ExtTextOut(int x, int y, UINT options, const RECT *rect, const char *text, UINT count,
                    const INT *dx) override;
    BOOL BitBlt(int x, int y, int width, int height, DeviceContext *source, int xSource, int ySource,
                DWORD rop) override;
    BOOL StretchBlt(int x, int y, int width, int height, DeviceContext *source, int xSource, int ySource,
                    int sourceWidth, int sourceHeight, DWORD rop) override;

private:
    void Select(WORD createFunction, const std::vector<uint8_t> &body);
    WORD BrushSlot(const LOGBRUSH &brush);
    void Figure(WORD function, std::initializer_list<int32_t> reversed);
    void PatBlt(const RECT &r, DWORD rop);
    void WithBrush(const Brush *brush, const std::vector<RECT> &rects, DWORD rop);
    void RegionRecord(WORD function, const Region *region, const Brush *brush, int width, int height);
    std::vector<POINT> Flattened(const POINT *points, int count) const;

    WmfWriter writer;
    std::string path;
    bool closed = false;
    int depth = 0;
};

MetaFileDC *CreateMetaFile(const char *path);
// Closes the context and deletes it.
HMETAFILE CloseMetaFile(MetaFileDC *dc);
