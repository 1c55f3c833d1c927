/*
 * Starting values: unit scale, a black frame, no region window.
 */
#include "shape_globals.h"

double g_scaleX = 1.0;
double g_scaleY = 1.0;
COLORREF g_frameColor = RGB(0, 0, 0);
BYTE g_frameWidth = 1;
bool g_shapeEditor = false;
const RECT *g_regionWindow = nullptr;
