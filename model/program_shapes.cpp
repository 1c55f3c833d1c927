/*
 * Owns the one shape library and publishes it through g_shapeLibrary. Loading again frees the
 * library before it, so pointers returned earlier stop being valid; callers never delete the
 * result.
 */
#include "program_shapes.h"
#include "shapes/draw_globals.h"
#include "platform/folders.h"
#include "shapes/shape_library.h"
#include <memory>

namespace {

std::unique_ptr<SHAPE_LIBRARY> programShapes;

} // namespace

SHAPE_LIBRARY *LoadProgramShapes(const std::string &shapesFolder)
{
    return LoadProgramShapes(shapesFolder, shapesFolder);
}

SHAPE_LIBRARY *LoadProgramShapes(const std::string &boxShapesFolder, const std::string &shapesFolder)
{
    FreeProgramShapes();
    programShapes = std::make_unique<SHAPE_LIBRARY>();
    g_shapeLibrary = programShapes.get();
    programShapes->LoadShapes(JoinPath(boxShapesFolder, BOX_SHAPES_FILE));
    programShapes->LoadArrows(JoinPath(shapesFolder, ARROWHEADS_FILE));
    programShapes->LoadConnectors(JoinPath(shapesFolder, CONNECTORS_FILE));
    return programShapes.get();
}

void FreeProgramShapes()
{
    // The global is cleared only while it points at this library; one set elsewhere is left alone.
    if (g_shapeLibrary == programShapes.get())
        g_shapeLibrary = nullptr;
    programShapes.reset();
}
