// A device context that notes every call made on it, with its arguments,
// for tests of code that draws. It keeps the context state as any context
// does (so selections, mapping and text measuring answer normally) and can
// also draw on another context's surface. Calls that a call makes on the
// context itself (DrawText's lines, FillSolidRect's ExtTextOut) are not
// noted separately.
#pragma once
#include "call_recorder.h"
#include <string>
#include <vector>

class RecordingDC : public CallRecorder {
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
    bool Note(Op op, std::vector<int> args, std::string text = {});

    std::vector<Call> calls;
};
