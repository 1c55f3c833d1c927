// A device context that records its drawing calls as an enhanced metafile.
// Coordinates are recorded as the calls give them (logical units); the
// context keeps its state as any context does, measuring text at the
// reference device's resolution, and draws nothing itself. The picture's
// bounds are gathered in the reference device's pixels; its frame is the one
// given, or those bounds in 0.01 mm.
#pragma once
#include "emf_writer.h"
#include "enh_metafile.h"
#include "../gdi/device_context.h"
#include <string>
#include <string_view>

class EnhMetaFileDC : public DeviceContext {
public:
    // reference: the device the picture is made for (null: the screen).
    // path: the file Close writes as well (null: memory only). frame: the
    // picture's frame in 0.01 mm (null: its bounds). description: the
    // application and the picture's name, zero-separated (may be empty).
    explicit EnhMetaFileDC(DeviceContext *reference = nullptr, const char *path = nullptr,
                           const RECT *frame = nullptr, std::string_view description = {});

    // Ends the recording and hands over the metafile (the caller deletes it);
    // null when called again or when the file could not be written.
    HENHMETAFILE Close();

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
    // Selects an object by stock index (when it is one) or by its value.
    void SelectRecord(int stockIndex, DWORD createType, const std::vector<uint8_t> &body);
    DWORD BrushObject(const Brush *brush);
    // Device-unit bounds (inclusive) of points or of a figure's rectangle,
    // widened by half the pen; each also widens the picture's bounds.
    RECT PointBounds(const POINT *points, int count);
    RECT FigureBounds(int left, int top, int right, int bottom);
    RECT Touch(RECT bounds);
    int PenHalfWidth() const;
    void Figure(DWORD type, int left, int top, int right, int bottom, std::initializer_list<int32_t> extra);
    void RegionRecord(DWORD type, const Region *region, const Brush *brush, SIZE stroke);
    std::vector<INT> Advances(const char *text, UINT count) const;

    EmfWriter writer;
    ENHMETAHEADER header;
    std::string path;
    std::string description;
    bool frameGiven = false;
    bool hasBounds = false;
    bool closed = false;
    int depth = 0; // SaveDC levels
};

// The flat forms: CloseEnhMetaFile closes the context and deletes it.
EnhMetaFileDC *CreateEnhMetaFile(DeviceContext *reference, const char *path, const RECT *frame,
                                 std::string_view description);
HENHMETAFILE CloseEnhMetaFile(EnhMetaFileDC *dc);
