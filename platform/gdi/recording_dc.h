// A device context that notes every call made on it, with its arguments,
// for tests of code that draws. It keeps the context state as any context
// does (so selections, mapping and text measuring answer normally) and can
// also draw on another context's surface. Calls that a call makes on the
// context itself (DrawText's lines, FillSolidRect's ExtTextOut) are not
// noted separately.
#pragma once
#include "device_context.h"
#include <string>
#include <vector>

class RecordingDC : public DeviceContext {
public:
    // op: the call's name; args: its integers, points as x, y pairs, colours
    // as COLORREF values; text: its text bytes or a face name.
    struct Call {
        std::string op;
        std::vector<int> args;
        std::string text;
    };

    RecordingDC() = default;
    // Also draws on the surface of drawOn (with this context's own state).
    explicit RecordingDC(const DeviceContext &drawOn) { ShareSurfaceOf(drawOn); }

    const std::vector<Call> &Calls() const { return calls; }
    std::vector<Call> CallsNamed(const std::string &op) const;
    void Clear() { calls.clear(); }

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

private:
    // Notes the call unless it comes from inside another noted call, then runs it.
    template <class Run>
    auto Note(Call call, Run run);

    std::vector<Call> calls;
    int depth = 0;
};
