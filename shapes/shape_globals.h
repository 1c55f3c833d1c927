// Program-wide state of shape drawing. The scales are set by
// SHAPE_LIST::DrawShape, SHAPE_LIST::DrawShapeTransformed and
// AREA_OBJECT::FitIntoRect and read by every area's ScaleIntoRect within
// the same call, so shape drawing is not reentrant.
#pragma once
#include "platform/win_types.h"

// The doubles nearest to 1/96 and 1/48. Scales are products with these,
// never quotients: scaled coordinates are truncated, and the product can
// land one unit lower (a 7-unit-wide rectangle maps design x 96 to 6).
constexpr double k96 = 1.0 / 96;
constexpr double k48 = 1.0 / 48;

extern double g_scaleX;
extern double g_scaleY;

// Set by SHAPE_LIST::DrawShape for the main program's framing of joined
// areas on screen.
extern COLORREF g_frameColor;
extern BYTE g_frameWidth;

// The same shape code serves the main program, the viewer and the shape
// editor, which differ in a few places (joins that come out empty, when
// joins are traced, pictures drawn with their frame). The shape editor
// sets this once at start; the other programs leave it false.
extern bool g_shapeEditor;

// While a shape scaled into a rectangle is drawn on a surface, the logical
// rectangle that drawing can reach, widened by a margin: joins build their
// ellipse and rounded-rectangle operands only there, so that a shape far
// larger than the device costs what is visible. Null otherwise.
extern const RECT *g_regionWindow;
