// Shape palette files (.shp): the input is read as the box shapes with
// their palettes, as the arrowheads and as the connector shapes, written
// back and read again. Every shape is drawn into rectangles of several
// sizes (arrowheads turned), and the library stands in for the program's
// while a small diagram of boxes in its shapes, with their texts fitted
// into the shapes' text areas and lines ending in its arrowheads, is
// painted.
#include "diagram_drawing.h"
#include "fuzz_support.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/connection_line.h"
#include "platform/archive.h"
#include "platform/mem_file.h"
#include "shapes/draw_globals.h"
#include "shapes/shape_file.h"
#include "shapes/shape_library.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int MAX_SHAPES_DRAWN = 24;

void DrawEachShape(SHAPE_LIST &list, bool turned)
{
    const RECT rects[] = {{0, 0, 96, 48}, {10, 20, 250, 30000}, {0, 0, 1, 1}, {40, 40, 0, 0}, {-5000, 0, 5000, 80}};
    kvfuzz::Canvas canvas;
    DeviceContext &dc = canvas.DC();
    const int count = std::min(list.GetArrayCount(), MAX_SHAPES_DRAWN);
    for (int n = 0; n < count; ++n)
        for (const RECT &rect : rects) {
            if (turned)
                list.DrawShapeTransformed(dc, rect, n, 150, 100, 10, 190, 150, 100);
            else
                list.DrawShape(dc, rect, n, RGB(0, 0, 0), 1);
        }
}

// What the program writes of a library, it reads again.
void CheckRewrite(SHAPE_LIBRARY &library)
{
    MemFile file;
    {
        Archive ar(file, Archive::store);
        WriteShapeFile(ar, library);
        ar.Close();
    }
    SHAPE_LIBRARY again;
    file.SeekToBegin();
    try {
        Archive ar(file, Archive::load);
        if (ReadShapeFile(ar, again) && again.shapes.GetCount() == library.shapes.GetCount())
            return;
    } catch (const std::exception &) {
    }
    std::fprintf(stderr, "a shape file the program wrote does not read back\n");
    std::abort();
}

void PaintDiagramWith(SHAPE_LIBRARY &library)
{
    SHAPE_LIBRARY *programs = g_shapeLibrary;
    g_shapeLibrary = &library;
    {
        VANTO_DOC document;
        DIAGRAM_MODEL &model = document.model;
        model.fonts.AddDefaultFonts();
        const int count = std::min(library.shapes.GetArrayCount(), 8);
        BOX *previous = nullptr;
        for (int n = 0; n < count; ++n) {
            BOX *box = new BOX("Some words of text that must wrap into the shape");
            box->attributes.shape = uint16_t(n);
            box->x = 100 + 150 * n;
            box->y = 100 + 60 * (n % 3);
            box->width = n % 2 ? 48 : 200;
            box->height = n % 3 ? 24 : 400;
            model.AddBox(box);
            if (previous) {
                CONNECTION_LINE *line = model.flowConnections.AddLine(previous, box);
                line->points = {{previous->x, previous->y}, {box->x, box->y}};
                line->attrs.startWord = uint16_t(0x8000 | (n + 1));
                line->attrs.endWord = uint16_t(0x0100 | (n + 2));
                line->attrs.SetArrowSize(n % 3);
            }
            previous = box;
        }
        kvfuzz::DrawDiagram(model);
    }
    g_shapeLibrary = programs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kvfuzz::LoadProgramShapesOnce();
    const std::string path = kvfuzz::WriteFile("input.shp", data, size);
    SHAPE_LIBRARY library;
    library.LoadShapes(path);
    if (library.status == 0)
        CheckRewrite(library);
    library.LoadArrows(path);
    library.LoadConnectors(path);
    DrawEachShape(library.shapes, false);
    DrawEachShape(library.arrows, true);
    DrawEachShape(library.connectors, false);
    PaintDiagramWith(library);
    kvfuzz::ResetDiagramState();
    return 0;
}
