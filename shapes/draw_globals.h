// Program-wide drawing state that every item's drawing reads: where the
// output goes and which layer the canvas is painting. The canvas, printing
// and metafile output set them around their drawing.
#pragma once

class SHAPE_LIBRARY;

enum DRAW_TARGET {
    DRAW_SCREEN = 0,
    DRAW_PRINT = 1,    // from the start to the end of printing or print preview
    DRAW_METAFILE = 2, // while the diagram is drawn into a metafile
};

extern int g_drawTarget;
extern int g_drawLayer; // 0 to 10, the pass being painted
// The program's shape library (box shapes, arrowheads, connector shapes),
// made and loaded at start; null until then, and items then draw no shapes.
extern SHAPE_LIBRARY *g_shapeLibrary;
