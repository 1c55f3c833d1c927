/*
 * Sets the two program globals for the life of a scope and puts the previous values back, so
 * scopes can nest.
 */
#include "shape_fixtures.h"
#include "shapes/shape_globals.h"
#include "shapes/draw_globals.h"

namespace kvtest {

ProgramScope::ProgramScope(bool editor, int target) : savedEditor(g_shapeEditor), savedTarget(g_drawTarget)
{
    g_shapeEditor = editor;
    g_drawTarget = target;
}

ProgramScope::~ProgramScope()
{
    g_shapeEditor = savedEditor;
    g_drawTarget = savedTarget;
}

} // namespace kvtest
