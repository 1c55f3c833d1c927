// A typed diagram laid out with the delivered box shapes and drawn as the
// canvas draws it (lines with their labels, then the boxes over them), so
// that what a user would see can be checked: If heads are diamonds and
// Case heads hexagons, as a new diagram gives them.
#pragma once
#include "layout_fixture.h"
#include "model/line_label.h"
#include "platform/folders.h"
#include "platform/gdi/qt_device.h"
#include "shapes/draw_globals.h"
#include "shapes/shape_library.h"
#include <QImage>
#include <string>
#include <vector>

namespace kvtest {

class DrawnChart : public LayoutFixture {
public:
    enum { SHAPE_DIAMOND = 1, SHAPE_HEXAGON = 6 };

    explicit DrawnChart(const std::string &text) : LayoutFixture(text)
    {
        library.LoadShapes(JoinPath(KV_PALETTE_DIR, "shape001.shp"));
        saved = g_shapeLibrary;
        g_shapeLibrary = &library;
        for (BOX *box : model.Boxes()) {
            const int type = box->attributes.constructType;
            if (type == BOX_IF || type == BOX_CASE)
                box->attributes.shape = uint16_t(type == BOX_IF ? SHAPE_DIAMOND : SHAPE_HEXAGON);
        }
    }
    ~DrawnChart() { g_shapeLibrary = saved; }
    DrawnChart(const DrawnChart &) = delete;
    DrawnChart &operator=(const DrawnChart &) = delete;

    // Lays the diagram out and draws it; the labels are measured on the way.
    void LayOutAndDraw()
    {
        Layout();
        image = QImage(extent.cx + 200, extent.cy + 200, QImage::Format_RGB32);
        image.fill(0xFFFFFFFF);
        SurfaceDC dc(&image);
        g_drawLayer = 0;
        model.flowConnections.DrawLayer(dc);
        model.gotoConnections.DrawLayer(dc);
        model.DrawBoxes(dc);
    }

    // The shown labels with their texts and rectangles.
    struct SHOWN_LABEL {
        std::string text;
        RECT rect;
        const CONNECTION_LINE *line;
    };
    std::vector<SHOWN_LABEL> Labels() const
    {
        std::vector<SHOWN_LABEL> shown;
        for (const CONNECTION_LIST *list : {&model.flowConnections, &model.gotoConnections})
            for (const CONNECTION_LINE *line : Elements<CONNECTION_LINE>(*list)) {
                const LINE_LABEL *label = line->GetLabel();
                if (label && line->attrs.IsVisible() && label->GetText() && label->IsMeasured())
                    shown.push_back({label->GetText(), label->GetRect(), line});
            }
        return shown;
    }

    QImage image;

private:
    SHAPE_LIBRARY library;
    SHAPE_LIBRARY *saved = nullptr;
};

} // namespace kvtest
