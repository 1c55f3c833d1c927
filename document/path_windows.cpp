/*
 * Keeps one unowned, program-wide pointer, null until SetCurrent stores one.
 */
#include "path_windows.h"

namespace {

PathWindows *g_pathWindows = nullptr;

} // namespace

PathWindows *PathWindows::Current()
{
    return g_pathWindows;
}

void PathWindows::SetCurrent(PathWindows *windows)
{
    g_pathWindows = windows;
}
