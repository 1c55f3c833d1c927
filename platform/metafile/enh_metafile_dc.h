// A device context that records its drawing calls as an enhanced metafile.
// Coordinates are recorded as the calls give them (logical units); the
// context keeps its state as any context does, measuring text at the
// reference device's resolution, and draws nothing itself. The picture's
// bounds are gathered in the reference device's pixels; its frame is the one
// given, or those bounds in 0.01 mm.
#pragma once
#include "emf_writer.h"
#include "enh_metafile.h"
#include "../gdi/call_recorder.h"
#include <string>
#include <string_view>

class EnhMetaFileDC : public CallRecorder {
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
    // Selects an object by stock index (when it is one) or by its value.
    void SelectRecord(int stockIndex, DWORD createType, const std::vector<uint8_t> &body);
    DWORD BrushObject(const Brush *brush);
    // Device-unit bounds (inclusive) of points or of a figure's rectangle,
    // widened by half the pen; each also widens the picture's bounds.
    RECT PointBounds(const POINT *points, int count);
    RECT FigureBounds(int left, int top, int right, int bottom);
    RECT Touch(RECT bounds);
    int PenHalfWidth() const;
    void RegionRecord(DWORD type, const Region *region, const Brush *brush, SIZE stroke);
    void ClipRecord(const Region *region);
    std::vector<INT> Advances(std::string_view text) const;

    EmfWriter writer;
    ENHMETAHEADER header;
    std::string path;
    std::string description;
    bool frameGiven = false;
    bool hasBounds = false;
    bool closed = false;
};

// The flat forms: CloseEnhMetaFile closes the context and deletes it.
EnhMetaFileDC *CreateEnhMetaFile(DeviceContext *reference, const char *path, const RECT *frame,
                                 std::string_view description);
HENHMETAFILE CloseEnhMetaFile(EnhMetaFileDC *dc);
