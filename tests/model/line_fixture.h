// Small fixtures for tests of connection lines: a diagram with boxes placed
// by their centres, a canvas that only answers its zoom and notes what it
// was asked to repaint, and a program-wide shape library for one scope.
#pragma once
#include "model/diagram_model.h"
#include "model/canvas_link.h"
#include "model/connection_line.h"
#include "shapes/draw_globals.h"
#include "shapes/shape_library.h"
#include <vector>

namespace kvtest {

class FakeCanvas : public CanvasLink {
public:
    explicit FakeCanvas(int percent = 100) : zoom(percent) {}
    int GetZoom() const override { return zoom; }
    RECT RectToDevice(const RECT &r) const override
    {
        auto scale = [this](int v) { return (v * zoom + 50) / 100; };
        return {scale(r.left), scale(r.top), scale(r.right), scale(r.bottom)};
    }
    POINT GetScrollPosition() const override { return {}; }
    void InvalidateRect(const RECT *r, BOOL) override { invalidated.push_back(r ? *r : RECT{-1, -1, -1, -1}); }
    void UpdateWindow() override {}
    DeviceContext *GetDC() override { return nullptr; }
    void ReleaseDC(DeviceContext *) override {}

    int zoom;
    std::vector<RECT> invalidated;
};

// A diagram whose boxes (96 by 48) stand at the given centres.
struct LineDiagram {
    explicit LineDiagram(std::vector<POINT> centres)
    {
        for (POINT c : centres) {
            auto *box = new BOX("box");
            box->x = c.x;
            box->y = c.y;
            model.AddBox(box);
            boxes.push_back(box);
        }
        model.Renumber();
    }
    // A flow line between boxes a and b through the points.
    CONNECTION_LINE *Flow(int a, int b, std::vector<POINT> points = {})
    {
        CONNECTION_LINE *line = model.flowConnections.AddLine(boxes[size_t(a)], boxes[size_t(b)]);
        line->points = std::move(points);
        return line;
    }

    DIAGRAM_MODEL model;
    std::vector<BOX *> boxes;
};

// Makes the library the program's for one scope.
struct LibraryScope {
    explicit LibraryScope(SHAPE_LIBRARY *library) : saved(g_shapeLibrary) { g_shapeLibrary = library; }
    ~LibraryScope() { g_shapeLibrary = saved; }
    SHAPE_LIBRARY *saved;
};

} // namespace kvtest
