// One line of a box's or title's fitted text, as the box-text fitter lays it
// out and the painting draws it. Positions are relative to the top-left
// corner of the rectangle the shape is drawn in (for a square shape the
// square in the middle of the box).
#pragma once
#include <string>

struct BOX_TEXT_LINE {
    std::string text;
    int x = 0;          // where the text starts, after alignment
    int y = 0;          // top of the line
    int spanX = 0;      // where the line's span starts
    int spanWidth = 0;  // the width the span allows
};
