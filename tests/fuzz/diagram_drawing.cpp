/*
 * Puts a diagram through screen painting, printing, undo, saving and a fresh layout on behalf of
 * the fuzz targets. Screen and print passes each set up a canvas and mapping of their own, then
 * meet in Paint, which hands the target and layer to the drawing code through globals. Painting
 * also changes the model, since fitted texts, the paint rectangle and the current page stay in it.
 * The targets load the shapes before the first diagram and reset the shared state after each one,
 * so that no input inherits the last one's settings.
 */
#include "diagram_drawing.h"
#include "fuzz_support.h"
#include "document/vanto_doc.h"
#include "layout/layout_engine.h"
#include "model/box_text_fitter.h"
#include "model/command_flags.h"
#include "model/deploy_table_settings.h"
#include "model/doc_file_version.h"
#include "model/program_shapes.h"
#include "platform/gdi/color_palette.h"
#include "shapes/draw_globals.h"
#include "shapes/shape_globals.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kvfuzz {

namespace {

constexpr int EXTENT_LIMIT = 32000; // the canvas never maps more

// Boxes that already have text lines are skipped, so later passes over the same model reuse what
// the first one fitted.
void FitBoxTexts(DIAGRAM_MODEL &model, DeviceContext &dc)
{
    for (BOX *box : model.Boxes())
        if (box->textLines.empty())
            BOX_TEXT_FITTER(dc, *box).Fit();
}

// The canvas's order: border, fill, background, the layers, decorations.
void Paint(DIAGRAM_MODEL &model, DeviceContext &dc, int target)
{
    g_drawTarget = target;
    model.Renumber();
    PAGE_LAYOUT &layout = model.pageLayout;
    g_drawLayer = 0;
    layout.DrawBorder(target, dc);
    layout.DrawPageFill(target, dc);
    layout.DrawBackground(target, dc);
    // The layer calls take no layer argument, so g_drawLayer must be set before them.
    for (int layer = 0; layer <= 10; ++layer) {
        g_drawLayer = layer;
        model.deployTables.DrawLayer(dc);
        model.titles.DrawLayer(dc);
        model.flowConnections.DrawLayer(dc);
        model.gotoConnections.DrawLayer(dc);
        model.DrawMarkFrames(dc);
        model.DrawBoxes(dc);
        model.freeObjects.DrawLayer(dc);
        model.drawingLines.DrawLayer(dc);
        model.freeObjects2.DrawLayer(dc);
    }
    g_drawLayer = 0;
    layout.DrawDecorations(target, dc);
    g_drawTarget = DRAW_SCREEN;
}

// The screen mapping of the canvas: window extent in canvas units onto a
// viewport in pixels, painting what lies in the visible rectangle.
void PaintOnScreen(DIAGRAM_MODEL &model, SIZE window, SIZE viewport, RECT visible)
{
    Canvas canvas;
    DeviceContext &dc = canvas.DC();
    FitBoxTexts(model, dc);
    dc.SetMapMode(MM_ISOTROPIC);
    // The extents count only once the mapping mode is set, and the window extent goes before the
    // viewport's under MM_ISOTROPIC. A zero extent would be refused, hence the floor of 1.
    dc.SetWindowExt(std::max(1, int(window.cx)), std::max(1, int(window.cy)));
    dc.SetViewportExt(std::max(1, int(viewport.cx)), std::max(1, int(viewport.cy)));
    model.paintRect = visible;
    Paint(model, dc, DRAW_SCREEN);
}

void PrintPage(DIAGRAM_MODEL &model, int page, POINT origin)
{
    Canvas canvas(true);
    DeviceContext &dc = canvas.DC();
    g_drawTarget = DRAW_PRINT;
    FitBoxTexts(model, dc);
    model.pageLayout.SetCurrentPage(page, origin);
    dc.SetMapMode(MM_ISOTROPIC);
    model.pageLayout.PreparePrintDC(dc);
    Paint(model, dc, DRAW_PRINT);
}

} // namespace

void LoadProgramShapesOnce()
{
    // The static's initializer runs once per process, so a failed load is not tried again.
    static const bool loaded = [] {
        InstallLayoutEngine();
        return LoadProgramShapes(ProgramFolder() + "/shapes") != nullptr;
    }();
    (void)loaded;
}

void ResetDiagramState()
{
    g_drawTarget = DRAW_SCREEN;
    g_drawLayer = 0;
    g_scaleX = g_scaleY = 1.0;
    g_frameColor = RGB(0, 0, 0);
    g_frameWidth = 1;
    g_wrapByLetter = false;
    g_disableVerticalFont = false;
    g_readingVersion = DOC_FILE_VERSION;
    for (int i = FIRST_CUSTOM_COLOR; i < COLOR_COUNT; ++i)
        COLOR_PALETTE[i] = RGB(255, 255, 255);
    COMMAND_FLAGS::SetValid(1);
    DIAGRAM_MODEL::SetRebuildOnOff(true);
}

void DrawDiagram(DIAGRAM_MODEL &model)
{
    const SIZE whole{EXTENT_LIMIT, EXTENT_LIMIT};
    PaintOnScreen(model, whole, SIZE{300, 300}, RECT{0, 0, EXTENT_LIMIT, EXTENT_LIMIT});
    // The lower bound keeps the divisions below from dividing by zero. At zoom 50, 100 units cover
    // 50 pixels, so the 300 by 200 pixel canvas shows 600 by 400 units.
    const int zoom = std::clamp<int>(model.settings.zoom, 1, 200);
    PaintOnScreen(model, SIZE{100, 100}, SIZE{zoom, zoom}, RECT{0, 0, 300 * 100 / zoom, 200 * 100 / zoom});

    int across = 1, down = 1;
    model.pageLayout.GetPageGrid(across, down);
    SIZE cell = model.pageLayout.GetPageSize();
    if (model.pageLayout.settings.scaling.flags & 1)
        model.pageLayout.ComputeScaledPageSize(cell);
    PrintPage(model, 1, POINT{0, 0});
    // The product is taken in 64 bits because the grid comes from the input and could overflow an
    // int. A grid of 3 across and 2 down gives page 6, with its origin at two cell widths and one
    // cell height, each held to EXTENT_LIMIT.
    const int last = int(std::min<int64_t>(int64_t(across) * down, 1 << 20));
    if (last > 1)
        PrintPage(model, last, POINT{int(std::min<int64_t>(int64_t(across - 1) * cell.cx, EXTENT_LIMIT)),
                                     int(std::min<int64_t>(int64_t(down - 1) * cell.cy, EXTENT_LIMIT))});
    g_drawTarget = DRAW_SCREEN;
}

void UndoSnapshots(VANTO_DOC &document)
{
    document.SaveUndoFull();
    document.SaveUndoCanvas();
    document.SaveUndoDeployment();
    // Runs until nothing is left to undo, so steps recorded before the call are undone too.
    while (document.CanUndo())
        document.OnEditUndo();
}

void SaveAndReopen(VANTO_DOC &document)
{
    const std::string path = PrivateFolder() + "/again.kvm";
    if (!document.OnSaveDocument(path.c_str())) {
        std::fprintf(stderr, "a diagram that was read could not be saved\n");
        std::abort();
    }
    VANTO_DOC again;
    if (!again.OnOpenDocument(path.c_str())) {
        std::fprintf(stderr, "a diagram that was saved does not open again\n");
        std::abort();
    }
}

void RebuildAndDraw(DIAGRAM_MODEL &model)
{
    model.Rebuild(0);
    DrawDiagram(model);
}

} // namespace kvfuzz
