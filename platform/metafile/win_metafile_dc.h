// A device context that records its drawing calls as a Windows metafile,
// in logical units as the calls give them (16-bit, clamped). It keeps its
// state as any context does and draws nothing; GetDeviceCaps reports a
// metafile. Regions given to SelectClipRgn are recorded in the same logical
// units as everything else, so that the picture scales as a whole.
#pragma once
#include "wmf_writer.h"
#include "win_metafile.h"
#include "../gdi/call_recorder.h"
#include <string>

class MetaFileDC : public CallRecorder {
public:
    // path: the file Close writes as well (null: memory only).
    explicit MetaFileDC(const char *path = nullptr);

    // Ends the recording and hands over the metafile (the caller deletes it);
    // null when called again or when the file could not be written.
    HMETAFILE Close();

    // The record holds at most 0x7FFF characters; the rest are left out.
    BOOL ExtTextOut(int x, int y, UINT options, const RECT *rect, const char *text, UINT count,
                    const INT *dx) override;

protected:
    bool Record(Op op, std::initializer_list<int> values) override;
    bool RecordSelect(Op op, const GdiObject *object) override;
    bool RecordPoints(Op op, const POINT *points, int count, const INT *counts, int polygons) override;
    bool RecordRect(Op op, const RECT *rect, const Brush *brush, COLORREF color) override;
    bool RecordRegion(Op op, const Region *region, const Brush *brush, int width, int height) override;
    bool RecordText(Op op, int x, int y, UINT options, const RECT *rect, std::string_view text,
                    const INT *dx) override;
    bool RecordBlit(Op op, int x, int y, int width, int height, DeviceContext *source, int xSource, int ySource,
                    int sourceWidth, int sourceHeight, DWORD rop) override;

private:
    WORD BrushSlot(const LOGBRUSH &brush);
    void Poly(WORD function, const POINT *points, int count);
    void PolylineFrom(const std::vector<POINT> &line);
    void PatBlt(const RECT &r, DWORD rop);
    void WithBrush(const Brush *brush, const std::vector<RECT> &rects, DWORD rop);
    void ClipRecord(const Region *region);
    std::vector<POINT> Flattened(const POINT *points, int count) const;

    WmfWriter writer;
    std::string path;
    bool closed = false;
};

MetaFileDC *CreateMetaFile(const char *path);
// Closes the context and deletes it.
HMETAFILE CloseMetaFile(MetaFileDC *dc);
