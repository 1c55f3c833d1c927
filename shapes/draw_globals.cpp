/*
 * Defines the shared drawing state: screen output, layer 0, no library yet.
 */
#include "draw_globals.h"

int g_drawTarget = DRAW_SCREEN;
int g_drawLayer = 0;
SHAPE_LIBRARY *g_shapeLibrary = nullptr;
